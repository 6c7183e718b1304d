#pragma once
#include <sys/types.h>

#include <filesystem>

namespace platform {

// One process at a time writes a data folder: an advisory lock (flock) on
// gobble.lock in it, held for the object's life. The kernel lets go of it when
// the holder ends, however it ends (a kill -9 leaves no stale lock), and the
// file keeps the holder's process id so a second process can name it.
//
// A folder whose lock file cannot be made (read-only, a file in its place) or
// a file system without locks is not held by anyone we could know of: the
// outcome is Unavailable and the caller carries on as if alone. In a browser
// there is no second process on the folder: the lock is always held there.
class DataFolderLock {
public:
    enum class Outcome { Held, HeldElsewhere, Unavailable };
    static constexpr const char* FileName = "gobble.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Outcome Result() const { return _outcome; }
    bool HeldElsewhere() const { return _outcome == Outcome::HeldElsewhere; }
    // The process that holds the folder, when it is held elsewhere and the file
    // names one; 0 otherwise.
    pid_t Holder() const { return _holder; }

private:
    int _fd = -1;
    Outcome _outcome = Outcome::Unavailable;
    pid_t _holder = 0;
};

}  // namespace platform
