/*
 * Finds the assets folder, reads files under a size cap and turns JSON into typed values whose
 * faults name the file and the field. ReadDataFile fetches the bytes, DataReader::Load parses
 * them, and Child and At walk down from there, each passing on the file name, a longer field path
 * and a share in the document. The typed getters look a key up through Member, and a missing key
 * or a wrong kind ends in Fail, which throws DataError. The asset root is one value for the whole
 * process, so Path answers by whatever SetRoot stored last.
 */
#include "platform/core/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Function-local, so a static initializer elsewhere (the benchmarks') may set it.
std::filesystem::path& RootPath() {
    // Until SetRoot is called the root is relative, so it resolves against the working directory
    // at the moment a file is opened.
    static std::filesystem::path root = "assets";
    return root;
}

// Worded to follow "not " in a message, as in "must be a number, not a text".
std::string KindOf(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a bool";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}

// Gives the reason that ReadDataFile puts in brackets after "cannot be read". A link does not show
// up here, because the mode comes from the opened target.
std::string KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

// Closes the descriptor on every way out of ReadDataFile.
struct Descriptor {
    // Negative when open failed, and then there is nothing to close. A copy of this struct would
    // close the same descriptor twice.
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The caller has already checked that v is an integer. Unsigned values are compared as unsigned:
// 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass the range test.
bool FitsInt(const nlohmann::json& v) {
    return v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : (v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                     v.get<std::int64_t>() <= std::numeric_limits<int>::max());
}
}  // namespace

// The base class is built before the members, so the message is put together while file, field and
// problem still hold their text; the moves come after. An empty field drops out along with its
// colon: "a.json: is missing".
DataError::DataError(std::string file, std::string field, std::string problem)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
      _file(std::move(file)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

// The order is the order of preference in Locate. For /opt/g/bin this gives /opt/g/bin/assets,
// then /opt/g/share/gobble/assets.
std::vector<std::filesystem::path> Assets::Candidates(const std::filesystem::path& executableDir) {
    return {executableDir / "assets", executableDir.parent_path() / "share" / "gobble" / "assets"};
}

std::filesystem::path Assets::Locate(const char* fromEnvironment, const std::filesystem::path& executableDir) {
    // Taken as given, without a look at the disk: a wrong folder shows up when a file is opened
    // and does not fall back to a candidate.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    for (const auto& candidate : Candidates(executableDir)) {
        // With an error code, a folder that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

void Assets::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Assets::Root() { return RootPath(); }
// An absolute `relative` replaces the root, as operator/ does for paths.
std::filesystem::path Assets::Path(const std::filesystem::path& relative) { return RootPath() / relative; }

std::string ReadDataFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Non-blocking, so that opening a FIFO returns at once instead of waiting
    // for a writer; the kind of file is then told from the open descriptor,
    // which is what a link resolves to.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        // Copied at once, because building the strings below may change errno.
        const int error = errno;
        // ENOTDIR means that a folder part of the path is really a file, so nothing can exist
        // under that name.
        if (error == ENOENT || error == ENOTDIR) throw DataError(name, "", "is missing");
        throw DataError(name, "", std::string("cannot be read (") + std::strerror(error) + ")");
    }
    // Asked of the descriptor and not of the path, so the answer is about the very file read
    // below, even if the name is pointed elsewhere meanwhile.
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) throw DataError(name, "", std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) throw DataError(name, "", "cannot be read (" + KindOfFile(info.st_mode) + ")");
    const std::string tooLarge = "is larger than " + std::to_string(MaxDataFileBytes / (1024 * 1024)) +
                                 " MB, the most a data file may be";
    // Turns away a file known to be too large before any buffer is allocated for it.
    if (static_cast<std::uintmax_t>(info.st_size) > MaxDataFileBytes) throw DataError(name, "", tooLarge);
    // The size may be wrong (a file still being written, or one of /proc's):
    // read up to one byte past the cap, whatever the size said.
    std::string bytes;
    // The spare byte lets a file of the stated size finish without growing: for 100 bytes the
    // buffer is 101, the first read brings 100 and the second returns 0. A stated size of 0 starts
    // with one byte and doubles from there.
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), MaxDataFileBytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer stops growing at one byte over the cap, so filling it at that size proves
            // the file too large.
            if (bytes.size() > MaxDataFileBytes) throw DataError(name, "", tooLarge);
            bytes.resize(std::min(bytes.size() * 2, MaxDataFileBytes + 1));
        }
        const ssize_t got = ::read(in.fd, bytes.data() + used, bytes.size() - used);
        // A signal interrupted the read before any data came; nothing is lost, so try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw DataError(name, "", std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

DataReader DataReader::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::string s = ReadDataFile(file);
    // nlohmann gives a byte offset; designers want a line and column.
    auto position = [&s](std::size_t at) {
        // An error at the end of the input may point past the last byte.
        at = std::min(at, s.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    };
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(s);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1, while position takes an offset from 0; a byte of 0 must
        // not wrap around when one is subtracted.
        throw DataError(name, "", "is not valid JSON (" + position(e.byte == 0 ? 0 : e.byte - 1) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the double range ("1e999") and whatever else the
        // library may raise: the same one line, positioned where we can.
        std::string what = e.what();
        // Cuts the library's tag: "[json.exception.out_of_range.406] number overflow parsing
        // '1e999'" keeps what follows the bracket and space.
        if (auto bracket = what.find("] "); what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
            what.erase(0, bracket + 2);
        std::string where;
        // The library quotes the text it choked on. The first place that text occurs in the file
        // gives the position; with no quotes or no match the message goes without one.
        if (auto open = what.find('\''), close = what.rfind('\'');
            open != std::string::npos && close > open + 1) {
            if (auto at = s.find(what.substr(open + 1, close - open - 1)); at != std::string::npos)
                where = position(at) + ": ";
        }
        throw DataError(name, "", "is not valid JSON (" + where + what + ")");
    }
    // The reader points into the heap document. Moving the shared_ptr into _owner leaves that
    // document where it is, so the pointer holds.
    DataReader reader(*document, name);
    reader._owner = std::move(document);
    return reader;
}

// Leaves _owner empty, so a value passed in here must outlive the reader and every reader taken
// from it.
DataReader::DataReader(const nlohmann::json& value, std::string file, std::string path)
    : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

// With _path "waves[2]", the key "speed" gives "waves[2].speed"; an empty key names this value
// itself.
std::string DataReader::Field(const std::string& key) const {
    if (key.empty()) return _path;
    return _path.empty() ? key : _path + "." + key;
}

void DataReader::Fail(const std::string& key, const std::string& problem) const {
    throw DataError(_file, Field(key), problem);
}

void DataReader::OnlyKeys(std::initializer_list<std::string_view> keys) const {
    OnlyKeys(std::span<const std::string_view>(keys.begin(), keys.size()));
}

void DataReader::OnlyKeys(std::span<const std::string_view> keys) const {
    if (!_value->is_object()) Fail("", "must be an object, not " + KindOf(*_value));
    for (const auto& item : _value->items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) != keys.end()) continue;
        // Built only once an unknown member is found; the first one ends the check, so a message
        // names one at a time.
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        Fail(item.key(), "is not a known field (known: " + list + ")");
    }
}

// A member whose value is null counts as present. On anything but an object the answer is false,
// not an error.
bool DataReader::Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }

// The reference points into the document, so it is good for as long as the document lives.
const nlohmann::json& DataReader::Member(const std::string& key) const {
    if (!_value->is_object()) Fail("", "must be an object, not " + KindOf(*_value));
    auto it = _value->find(key);
    if (it == _value->end()) Fail(key, "is missing");
    return *it;
}

DataReader DataReader::Child(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_object() && !v.is_array()) Fail(key, "must be an object or a list, not " + KindOf(v));
    DataReader child(v, _file, Field(key));
    // Shares the document, so a child may outlive the reader it came from.
    child._owner = _owner;
    return child;
}

DataReader DataReader::At(std::size_t index) const {
    if (!_value->is_array()) Fail("", "must be a list, not " + KindOf(*_value));
    // Checked here because the library's const operator[] does not check an array index.
    if (index >= _value->size()) Fail("", "has no element " + std::to_string(index));
    DataReader child((*_value)[index], _file, _path + "[" + std::to_string(index) + "]");
    child._owner = _owner;
    return child;
}

std::size_t DataReader::Size() const {
    if (!_value->is_array()) Fail("", "must be a list, not " + KindOf(*_value));
    return _value->size();
}

float DataReader::Float(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_number()) Fail(key, "must be a number, not " + KindOf(v));
    double d = v.get<double>();
    // Tested while still a double: 1e39 is finite there but beyond float, and narrowing it would
    // be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "is out of range");
    return static_cast<float>(d);
}

int DataReader::Int(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    // The library stores 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!v.is_number_integer()) Fail(key, "must be a whole number, not " + KindOf(v));
    if (!FitsInt(v)) Fail(key, "is out of range");
    return v.get<int>();
}

bool DataReader::Bool(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_boolean()) Fail(key, "must be true or false, not " + KindOf(v));
    return v.get<bool>();
}

std::string DataReader::String(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_string()) Fail(key, "must be a text, not " + KindOf(v));
    return v.get<std::string>();
}

std::vector<float> DataReader::FloatList(const std::string& key) const {
    const nlohmann::json& list = Member(key);
    if (!list.is_array()) Fail(key, "must be a list of numbers, not " + KindOf(list));
    std::vector<float> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& v = list[i];
        // Names the element in messages, as in "_speeds[2]".
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!v.is_number()) Fail(at, "must be a number, not " + KindOf(v));
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(at, "is out of range");
        out.push_back(static_cast<float>(d));
    }
    return out;
}

std::vector<int> DataReader::IntList(const std::string& key) const {
    const nlohmann::json& list = Member(key);
    if (!list.is_array()) Fail(key, "must be a list of whole numbers, not " + KindOf(list));
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& v = list[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        // Same rule as Int: one 3.0 in the list fails the whole list.
        if (!v.is_number_integer()) Fail(at, "must be a whole number, not " + KindOf(v));
        if (!FitsInt(v)) Fail(at, "is out of range");
        out.push_back(v.get<int>());
    }
    return out;
}

// Because Has counts null as present, a null member goes to the required getter and fails there
// instead of taking the fallback; the three below do the same.
float DataReader::Float(const std::string& key, float fallback) const { return Has(key) ? Float(key) : fallback; }
int DataReader::Int(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }
bool DataReader::Bool(const std::string& key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }
std::string DataReader::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

}  // namespace platform
