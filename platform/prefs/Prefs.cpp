/*
 * Keeps integers and texts in a sorted map in memory and mirrors them to one JSON file.
 * Construction first clears dead temporaries and then parses the file into the map; getters and
 * setters touch the map alone, and changes raise _dirty. Save and WriteOut meet in WriteFile,
 * which serializes the whole map, and the destructor makes a last attempt through WriteOut. Once
 * _writeBlocked is set, nothing here resets it, so a file that could be neither moved nor copied
 * stays as found for the life of the store.
 */
#include "platform/prefs/Prefs.h"

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {

namespace {

using nlohmann::json;

// Reads errno at the moment of the call, so it has to run before any cleanup call that could
// overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// Writes all of `data` to fd, riding over partial writes and interrupts.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // The kernel may take fewer bytes than asked: with 10 left and 4 taken, p moves on by 4
        // and the next round offers the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// UTC, always 16 characters wide, so names built from it sort by time. The resolution is one
// second; FreeAsideName handles two copies that fall into the same one.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// What the store takes from one stored value: a text, or a 32-bit integer, also
// when it is written as a number without a fraction (5.0, 1e2). Nothing else.
std::optional<std::variant<int, std::string>> StoredValue(const json& value) {
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) {
        // Compared as a JSON number before narrowing: 2147483648 is one above Max and gives
        // nullopt instead of wrapping to a negative int.
        if (value >= Min && value <= Max) return value.get<int>();
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is tested before the cast, because converting a double outside int's range is
        // undefined. 1e2 passes as 100; 5.5 differs from its truncation and is refused.
        if (std::isfinite(number) && number == std::trunc(number) && number >= Min && number <= Max)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

// The keys named in one line, a few of them at most.
std::string KeyList(const std::vector<std::string>& keys) {
    // Seven keys give five quoted names and " and 2 more". Dumping a key as JSON escapes line
    // breaks, so the report stays on one line, and the replace handler keeps odd bytes from
    // throwing.
    constexpr std::size_t Shown = 5;
    std::string out;
    for (std::size_t i = 0; i < keys.size() && i < Shown; ++i)
        out += (i ? ", " : "") + json(keys[i]).dump(-1, ' ', false, json::error_handler_t::replace);
    if (keys.size() > Shown) out += " and " + std::to_string(keys.size() - Shown) + " more";
    return out;
}

}  // namespace

// Leaves _file empty, which is what makes IsPersistent false and turns WriteFile into a successful
// no-op.
Prefs::Prefs() = default;

// _folder is declared before _file, so it already holds the moved path when _file is built from
// it.
Prefs::Prefs(std::filesystem::path folder, Access access)
    : _folder(std::move(folder)), _file(_folder / FileName), _readOnly(access == Access::ReadOnly) {
    if (!_readOnly) RemoveStaleTemporaries();
    ReadFile();
}

void Prefs::RemoveStaleTemporaries() {
    // A write killed between creating its temporary and the rename leaves
    // prefs.json.tmp-<pid>. Ours once the writer is gone; a live process's may
    // be mid-write and stays.
    const std::string prefix = std::string(FileName) + ".tmp-";
    std::error_code ec;
    // The error_code forms don't throw: a folder that does not exist yet sets ec and the loop body
    // never runs.
    for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit long and pid_t, so stol cannot throw
        // on a long name.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // To kill, 0 means the caller's whole process group, not one process, so a name ending in
        // 0 alone is left in place.
        if (pid <= 0) continue;
        // This process writes only on this thread, so its own name is never mid-write here.
        const bool gone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack
        // of permission means it does, so ESRCH is the one error that counts as gone.
        if (!gone) continue;
        // A separate error code, so that a failed removal does not end the loop through ec.
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

Prefs::~Prefs() { WriteOut(); }

// Values are collected in a local map and put into _values only after the document has parsed as
// an object, so each path through MoveAside leaves the store empty.
void Prefs::ReadFile() {
    std::error_code ec;
    auto status = std::filesystem::status(_file, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return;  // first run
    if (status.type() != std::filesystem::file_type::regular) {
        MoveAside("it is not a regular file");
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        MoveAside("it cannot be read: " + ErrnoText());
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        MoveAside("it cannot be read: " + ErrnoText());
        return;
    }
    // The false argument turns parse exceptions off; a syntax error, or an empty file, comes back
    // as a discarded value.
    json document = json::parse(buffer.str(), nullptr, false);
    if (document.is_discarded()) {
        MoveAside("it is not valid JSON");
        return;
    }
    if (!document.is_object()) {
        MoveAside("it is not a JSON object");
        return;
    }
    std::map<std::string, Value> values;
    std::vector<std::string> unreadable;
    for (auto& [key, value] : document.items()) {
        if (auto stored = StoredValue(value)) {
            values.emplace(key, std::move(*stored));
        } else {
            unreadable.push_back(key);
        }
    }
    // Taken over before the copy is attempted, so the readable values are in use whether the copy
    // succeeds, fails or is skipped for a read-only store.
    _values = std::move(values);
    if (unreadable.empty()) return;
    // One odd value costs the player nothing else: the rest is kept, and the
    // file as it was is copied aside before any write replaces it.
    const std::string what = _file.string() + " holds values that are neither a 32-bit integer nor a text (" +
                             KeyList(unreadable) + ")";
    if (_readOnly) {
        std::fprintf(stderr, "prefs: %s; playing without them\n", what.c_str());
        return;
    }
    std::filesystem::path aside;
    // The copy is made from the bytes as read, not from the parsed values, so the entries left out
    // of the map survive in it.
    if (!WriteAside(buffer.str(), aside)) {
        // The next write would replace the file and lose the entries that were left out, so
        // writing stops for this store.
        _writeBlocked = true;
        std::fprintf(stderr,
                     "prefs: %s, and no copy of it could be kept (%s); playing without them and leaving the file "
                     "untouched\n",
                     what.c_str(), ErrnoText().c_str());
        return;
    }
    std::fprintf(stderr, "prefs: %s; playing without them, the other values kept, a copy of the file at %s\n",
                 what.c_str(), aside.c_str());
}

// The first name has no number; if it is taken, -2, -3 and so on are tried. An error from exists
// counts as free and ends the loop, leaving the open or rename that follows to report the trouble.
std::filesystem::path Prefs::FreeAsideName() const {
    std::filesystem::path aside = _file;
    aside += ".damaged-" + TimeStamp();
    std::filesystem::path candidate = aside;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = aside;
        candidate += "-";  // two appends: GCC 12 -O3 misreads "-" + to_string() (-Wrestrict)
        candidate += std::to_string(n);
    }
    return candidate;
}

bool Prefs::WriteAside(const std::string& text, std::filesystem::path& aside) const {
    aside = FreeAsideName();
    // O_EXCL: a copy is never written over another one.
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close and unlink may change errno. It matters only when ok is false.
    int error = errno;
    // close runs in either case, but its error is recorded only if nothing failed earlier, so the
    // first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Removes the partial copy, so a failed attempt does not pass for a complete one.
    if (!ok) {
        ::unlink(aside.c_str());
        errno = error;  // the caller reports why
    }
    return ok;
}

std::filesystem::path Prefs::KeepDamagedCopy(const std::string& reason) {
    if (!IsPersistent() || _writeBlocked) return {};
    std::error_code ec;
    // The folder may not exist before the first write. A failure here needs no check of its own,
    // since the open in WriteAside then fails and is reported.
    std::filesystem::create_directories(_folder, ec);
    std::filesystem::path aside;
    // Document comes from memory, so the copy includes changes not yet saved, and _dirty is left
    // as it was.
    if (!WriteAside(Document(), aside)) {
        _writeBlocked = true;
        std::fprintf(stderr, "prefs: %s; no copy of the store could be kept (%s), so this run writes nothing\n",
                     reason.c_str(), ErrnoText().c_str());
        return {};
    }
    std::fprintf(stderr, "prefs: %s; kept a copy of the store at %s\n", reason.c_str(), aside.c_str());
    return aside;
}

void Prefs::MoveAside(const std::string& reason) {
    if (_readOnly) {
        std::fprintf(stderr, "prefs: %s is damaged (%s); playing with defaults and leaving it as it is\n",
                     _file.c_str(), reason.c_str());
        return;
    }
    // The new name lies in the same folder, so the rename stays within one file system and frees
    // prefs.json for the next write.
    const std::filesystem::path candidate = FreeAsideName();
    if (::rename(_file.c_str(), candidate.c_str()) != 0) {
        _writeBlocked = true;
        std::fprintf(stderr,
                     "prefs: %s is damaged (%s) and could not be moved aside (%s); playing with defaults "
                     "and leaving it untouched\n",
                     _file.c_str(), reason.c_str(), ErrnoText().c_str());
        return;
    }
    std::fprintf(stderr, "prefs: %s is damaged (%s); moved it to %s and started with defaults\n", _file.c_str(),
                 reason.c_str(), candidate.c_str());
}

// A strict dump serves as the UTF-8 check: nlohmann throws type_error on a bad sequence. The text
// is then dumped with replacement and parsed back, which turns an a, a stray 0xFF byte and a b
// into a, U+FFFD, b.
std::string Prefs::Clean(const std::string& text, const char* what, const std::string& key) const {
    try {
        (void)json(text).dump();
        return text;
    } catch (const json::type_error&) {
        std::string cleaned =
            json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
        std::fprintf(stderr, "prefs: the %s for key %s is not valid UTF-8; stored with U+FFFD in its place\n",
                     what, json(key).dump(-1, ' ', false, json::error_handler_t::replace).c_str());
        return cleaned;
    }
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    // A hand-edited or foreign file may hold the number as a text.
    const std::string& text = std::get<std::string>(it->second);
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    // The whole text must be consumed: "-2" gives -2, while "12abc" stops early, "+5" is not
    // accepted by from_chars, and a number beyond int reports an error; those three read as the
    // default.
    return error == std::errc() && last == end && !text.empty() ? number : defaultValue;
}

namespace {
// Plain ASCII is valid UTF-8 as it stands: no cleaning, no copy.
bool Ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) {
    if (Ascii(key)) {
        auto it = _values.find(key);
        if (it != _values.end()) it->second = value;
        else _values.emplace(key, value);
    } else {
        _values[Clean(key, "key", key)] = value;
    }
    // Set without comparing, so storing the value already there also makes the next WriteOut
    // write.
    _dirty = true;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (Ascii(key) && Ascii(value)) {
        // Into the room the old text had: an upgrade's save sets the same keys each time.
        auto it = _values.find(key);
        if (it == _values.end()) _values.emplace(key, value);
        else if (std::string* text = std::get_if<std::string>(&it->second)) text->assign(value);
        else it->second = value;
    } else {
        // One non-ASCII half sends both through Clean, which returns valid UTF-8 unchanged.
        _values[Clean(key, "key", key)] = Clean(value, "text", key);
    }
    _dirty = true;
}

bool Prefs::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
    // Deleting a missing key changes nothing and so causes no write.
    if (_values.erase(key) != 0) _dirty = true;
}

void Prefs::DeleteAll() {
    // Tested before the clear, while the map still shows whether there was anything to lose.
    if (!_values.empty()) _dirty = true;
    _values.clear();
}

bool Prefs::Save() {
    ++_flushCount;
    return WriteFile();
}

bool Prefs::WriteOut() {
    if (!_dirty) return true;
    return WriteFile();
}

std::string Prefs::Document() const {
    // Starting from an explicit object makes an empty store write {} and not null, which ReadFile
    // would treat as damaged.
    json document = json::object();
    for (const auto& [key, value] : _values) {
        if (const int* number = std::get_if<int>(&value)) {
            document[key] = *number;
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    // This strict dump throws on invalid UTF-8. It relies on the map holding only parsed, ASCII or
    // cleaned text, so a new way of setting values must go through Clean too.
    return document.dump(2) + "\n";
}

bool Prefs::WriteFile() {
    if (!IsPersistent()) {
        _dirty = false;
        return true;
    }
    if (_writeBlocked) return false;

    const std::string text = Document();

    // The reason arrives as finished text, taken before cleanup can change errno. An empty temp
    // means no temporary was opened.
    auto fail = [&](const std::string& what, const std::filesystem::path& temp) {
        // Said once: the retry at quit that fails the same way adds nothing.
        if (what != _lastWriteFailure) {
            std::fprintf(stderr, "prefs: could not write %s (%s); the values stay in memory\n", _file.c_str(),
                         what.c_str());
            _lastWriteFailure = what;
        }
        if (!temp.empty()) ::unlink(temp.c_str());
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) return fail("cannot create the folder: " + ec.message(), {});

    // A name of our own per process, so two runs never write into one temp file.
    std::filesystem::path temp = _file;
    temp += ".tmp-" + std::to_string(::getpid());
    // O_TRUNC empties a leftover of the same name, so a shorter document has no old bytes after
    // it.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText(), {});
    // The data must be on disk before the rename; otherwise a crash could leave prefs.json naming
    // a file whose contents never arrived.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        std::string why = ErrnoText();
        ::close(fd);
        return fail(why, temp);
    }
    // Some file systems report a delayed write error only at close, so the rename waits for its
    // result.
    if (::close(fd) != 0) return fail(ErrnoText(), temp);
    if (::rename(temp.c_str(), _file.c_str()) != 0) return fail(ErrnoText(), temp);
    // The rename is durable only once the folder itself is synced.
    int dirFd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file already has its final name, so a failure to open or sync the
    // folder does not fail the write.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Reached only after the rename; a failed write leaves _dirty as it was, so pending changes
    // are tried again by the next WriteOut.
    _dirty = false;
    _lastWriteFailure.clear();
    // Calling an empty std::function throws, hence the test. The hook runs last, when the store
    // already counts as saved.
    if (AfterWriteHook()) AfterWriteHook()();
    return true;
}

// One hook shared by all stores, created on first use and handed out by reference so that
// SetAfterWrite can replace it.
std::function<void()>& Prefs::AfterWriteHook() {
    static std::function<void()> hook;
    return hook;
}

void Prefs::SetAfterWrite(std::function<void()> hook) { AfterWriteHook() = std::move(hook); }

}  // namespace platform
