#include "platform/core/DataFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {

namespace {
std::filesystem::path g_assetsRoot = "assets";

std::string KindOf(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a bool";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}
}  // namespace

DataError::DataError(std::string file, std::string field, std::string problem)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
      _file(std::move(file)),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

void Assets::SetRoot(std::filesystem::path root) { g_assetsRoot = std::move(root); }
const std::filesystem::path& Assets::Root() { return g_assetsRoot; }
std::filesystem::path Assets::Path(const std::filesystem::path& relative) { return g_assetsRoot / relative; }

DataReader DataReader::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        throw DataError(name, "", std::filesystem::exists(file, ec) ? "cannot be read" : "is missing");
    }
    std::stringstream text;
    text << in.rdbuf();
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann gives a byte offset; designers want a line and column.
        std::string s = text.str();
        std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, s.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw DataError(name, "", "is not valid JSON (line " + std::to_string(line) + ", column " +
                                      std::to_string(column) + ")");
    }
    DataReader reader(*document, name);
    reader._owner = std::move(document);
    return reader;
}

DataReader::DataReader(const nlohmann::json& value, std::string file, std::string path)
    : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

std::string DataReader::Field(const std::string& key) const {
    if (key.empty()) return _path;
    return _path.empty() ? key : _path + "." + key;
}

void DataReader::Fail(const std::string& key, const std::string& problem) const {
    throw DataError(_file, Field(key), problem);
}

bool DataReader::Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }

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
    child._owner = _owner;
    return child;
}

DataReader DataReader::At(std::size_t index) const {
    if (!_value->is_array()) Fail("", "must be a list, not " + KindOf(*_value));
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
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "is out of range");
    return static_cast<float>(d);
}

int DataReader::Int(const std::string& key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_number_integer()) Fail(key, "must be a whole number, not " + KindOf(v));
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<std::int64_t>() > std::numeric_limits<int>::max())) {
        Fail(key, "is out of range");
    }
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
    DataReader list = Child(key);
    std::vector<float> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const nlohmann::json& v = (*list._value)[i];
        if (!v.is_number()) Fail(key + "[" + std::to_string(i) + "]", "must be a number, not " + KindOf(v));
        out.push_back(v.get<float>());
    }
    return out;
}

std::vector<int> DataReader::IntList(const std::string& key) const {
    DataReader list = Child(key);
    std::vector<int> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const nlohmann::json& v = (*list._value)[i];
        if (!v.is_number_integer()) {
            Fail(key + "[" + std::to_string(i) + "]", "must be a whole number, not " + KindOf(v));
        }
        out.push_back(v.get<int>());
    }
    return out;
}

float DataReader::Float(const std::string& key, float fallback) const { return Has(key) ? Float(key) : fallback; }
int DataReader::Int(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }
bool DataReader::Bool(const std::string& key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }
std::string DataReader::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

}  // namespace platform
