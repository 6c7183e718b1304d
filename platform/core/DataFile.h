#pragma once
#include <filesystem>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// A problem in a designer's data file. The message names the file and the
// field, in one line: "assets/upgrades/speed.json: _speeds[2]: must not fall (1.2 after 1.5)".
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, std::string problem);
    const std::string& File() const { return _file; }
    const std::string& Field() const { return _field; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file, _field, _problem;
};

// Every file of designer data, sound and font is read through this: it opens
// regular files only (a FIFO would block start-up for ever, a link to a device
// such as /dev/zero would read until memory runs out) and reads at most
// MaxDataFileBytes. Faults are DataErrors about the file: "is missing",
// "cannot be read (it is a folder)", "cannot be read (it is a FIFO, not a
// regular file)", "is larger than 16 MB, the most a data file may be".
inline constexpr std::size_t MaxDataFileBytes = 16u * 1024u * 1024u;
std::string ReadDataFile(const std::filesystem::path& file);

// Where designer data lives. The app points it at the assets folder; tests may
// point it at fixtures.
class Assets {
public:
    // The asset root of a run: `fromEnvironment` (GOBBLE_ASSETS) when it is set
    // and not empty, else the first folder of Candidates(executableDir) that
    // exists. Never a path compiled into the binary, so a copied binary reads
    // no build tree. Empty when there is none.
    static std::filesystem::path Locate(const char* fromEnvironment, const std::filesystem::path& executableDir);
    // <executable dir>/assets (a build tree links it there), then
    // <executable dir>/../share/gobble/assets (an installed prefix).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executableDir);

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Root() / relative.
    static std::filesystem::path Path(const std::filesystem::path& relative);
};

// Reads one JSON value of a data file, with field paths kept for messages.
// Every reader throws DataError on a missing or mistyped field; the boundary
// that loads the data (start-up) catches it, prints it and stops.
class DataReader {
public:
    // Parses a file. Every fault is a DataError in one family of wording:
    // "is missing", "cannot be read (<why>)", "is not valid JSON (line L,
    // column C)" (also for a number beyond the double range, such as 1e999).
    static DataReader Load(const std::filesystem::path& file);
    DataReader(const nlohmann::json& value, std::string file, std::string path = "");

    const nlohmann::json& Json() const { return *_value; }
    const std::string& FileName() const { return _file; }
    const std::string& FieldPath() const { return _path; }

    bool Has(const std::string& key) const;
    DataReader Child(const std::string& key) const;  // required object or array member
    DataReader At(std::size_t index) const;          // array element
    std::size_t Size() const;                        // array length (DataError if not an array)

    // Required values. Numbers must be numbers, texts texts, and so on.
    float Float(const std::string& key) const;
    int Int(const std::string& key) const;
    bool Bool(const std::string& key) const;
    std::string String(const std::string& key) const;
    std::vector<float> FloatList(const std::string& key) const;
    std::vector<int> IntList(const std::string& key) const;

    // Optional values: the default when the key is absent, a DataError when it
    // is present with the wrong kind.
    float Float(const std::string& key, float fallback) const;
    int Int(const std::string& key, int fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key, const std::string& fallback) const;

    // Refuses any member not in `keys` ("<key>: is not a known field (known:
    // ...)"), so that a misspelt optional field is caught instead of ignored;
    // also a DataError when this is not an object.
    void OnlyKeys(std::initializer_list<std::string_view> keys) const;
    void OnlyKeys(std::span<const std::string_view> keys) const;

    // Raises a DataError about `key` (or about this value when key is empty).
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;

private:
    std::string Field(const std::string& key) const;
    const nlohmann::json& Member(const std::string& key) const;

    std::shared_ptr<const nlohmann::json> _owner;  // keeps a loaded document alive
    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

}  // namespace platform
