/*
 * Claims a data folder for one process through an flock on a file inside it, held as long as the
 * descriptor stays open. The attempt never waits: it ends as held, held elsewhere or unavailable.
 * The holder writes its process id into the file so that a process turned away can tell who has
 * it.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace platform {

#ifdef __EMSCRIPTEN__

DataFolderLock::DataFolderLock(const std::filesystem::path&) : _outcome(Outcome::Held) {}

#else

namespace {

// Parsing stops at the newline, so "1234\n" gives 1234. Returns 0 when the holder is unknown: an
// empty file, a failed read or no positive number.
pid_t ReadHolder(int fd) {
    char text[32];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(text, text + n, pid);
    return error == std::errc() && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    // An error here is not checked, since a missing folder makes the open below fail.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FileName;
    // Close-on-exec keeps a launched program from inheriting the descriptor, which would hold the
    // lock after this process ends.
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) return;
    int locked;
    do {
        locked = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // errno is read before any other call can overwrite it.
        _outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        if (_outcome == Outcome::HeldElsewhere) _holder = ReadHolder(_fd);
        ::close(_fd);
        _fd = -1;
        return;
    }
    _outcome = Outcome::Held;
    // Only informative: the lock is the flock, not the text.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held, so a losing process cannot wipe the holder's id.
    if (::ftruncate(_fd, 0) == 0) (void)!::pwrite(_fd, pid.data(), pid.size(), 0);
}

#endif

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor lets go of the lock
}

}  // namespace platform
