#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

// The player's key-value preference store: 32-bit integers and texts under
// string keys, kept in one JSON object in the data folder (prefs.json).
//
// Contract:
// - The file is read once, at construction. A missing file is a first run. A file
//   that cannot be read or parsed is moved aside (prefs.json.damaged-<time>),
//   reported in one line on stderr, and the store starts empty. A file that parses
//   but holds values the store cannot take (a fraction, a boolean, a number beyond
//   32 bits) keeps every value that reads; only those are left out, reported in
//   one line, and a copy of the whole file is kept beside it under the same kind
//   of name. A number with no fraction (5.0) reads as the integer it is. When the
//   damaged file can be neither moved nor copied aside, the store never writes for
//   this run, so it is never overwritten silently.
// - Setters change memory only. Save() writes the whole store to disk at once;
//   WriteOut() (run at quit and by the destructor) writes when something changed
//   since the last write.
// - Writes are atomic: a temporary file in the same folder is written and synced,
//   renamed over prefs.json, and the folder is synced; a crash leaves either the
//   old or the new file, never a mix. A failed write is reported on stderr (once
//   while it keeps failing the same way), keeps the values in memory and returns
//   false. Temporaries left by a writer that died (prefs.json.tmp-<pid> of a
//   process that is gone, or of this one) are removed at construction.
// - Texts and keys are stored as UTF-8. Invalid UTF-8 is replaced by U+FFFD when it
//   is set (reported on stderr), so what a reader sees now is what the next run reads.
// - A read-only store reads the file as above but leaves the folder as it is:
//   nothing is moved, copied, cleaned up or written; its values live in memory.
//   A second process on a data folder that another one holds runs on one.
// Main thread only.
class Prefs {
public:
    enum class Access { ReadWrite, ReadOnly };

    // A store that lives in memory only (tests, tools): Save() keeps nothing.
    Prefs();
    // The store of prefs.json in `folder` (created at the first write if missing).
    explicit Prefs(std::filesystem::path folder, Access access = Access::ReadWrite);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A text that is a whole decimal number in range ("5", "-2") reads as it; any
    // other text reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // A key that holds an integer reads as the default, as a missing key does.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Flush: writes every value to disk now. True when the disk holds them.
    bool Save();
    // Writes only when something changed since the last write (quit, destruction).
    bool WriteOut();

    // Keeps the store as it stands now, in the file's form, beside the file
    // (prefs.json.damaged-<time>), before a damaged value in it is replaced;
    // `reason` goes into the one line on stderr. Returns the copy's path; empty
    // for a store that keeps nothing on disk. When no copy can be made the store
    // stops writing for this run.
    std::filesystem::path KeepDamagedCopy(const std::string& reason);

    const std::filesystem::path& FilePath() const { return _file; }
    bool IsPersistent() const { return !_file.empty() && !_readOnly; }
    bool IsReadOnly() const { return _readOnly; }
    bool HasUnsavedChanges() const { return _dirty; }
    // How many times Save() was asked for (flushes), whatever their outcome.
    int FlushCount() const { return _flushCount; }
    // False after a damaged file could not be moved aside: nothing is written.
    bool CanWrite() const { return !_writeBlocked; }

    static constexpr const char* FileName = "prefs.json";

    // Runs after every write that reached the disk, whichever store made it.
    // The web build copies its data folder into the browser's storage there.
    static void SetAfterWrite(std::function<void()> hook);

private:
    using Value = std::variant<int, std::string>;

    static std::function<void()>& AfterWriteHook();
    void RemoveStaleTemporaries();
    void ReadFile();
    void MoveAside(const std::string& reason);
    std::filesystem::path FreeAsideName() const;
    bool WriteAside(const std::string& text, std::filesystem::path& aside) const;
    std::string Document() const;
    bool WriteFile();
    std::string Clean(const std::string& text, const char* what, const std::string& key) const;

    std::filesystem::path _folder;
    std::filesystem::path _file;
    std::map<std::string, Value> _values;
    bool _dirty = false;
    bool _writeBlocked = false;
    bool _readOnly = false;
    int _flushCount = 0;
    std::string _lastWriteFailure;  // the reason last reported, until a write succeeds
};

}  // namespace platform
