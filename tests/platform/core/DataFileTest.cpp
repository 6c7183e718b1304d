#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/DataFile.h"

using platform::DataError;
using platform::DataReader;

namespace {

std::string MessageOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("gobble-datafile-" + std::to_string(::getpid()) + name);
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(DataFileTest, ErrorsNameTheFileAndTheField) {
    nlohmann::json doc = nlohmann::json::parse(R"({"hole": {"speeds": [1, 2, "x"], "size": "big"}, "n": 1.5})");
    DataReader r(doc, "levels.json");
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    const Case cases[] = {
        {[&] { r.Child("hole").FloatList("speeds"); }, "levels.json: hole.speeds[2]: must be a number, not a text"},
        {[&] { r.Child("hole").Float("size"); }, "levels.json: hole.size: must be a number, not a text"},
        {[&] { r.Int("n"); }, "levels.json: n: must be a whole number, not a number"},
        {[&] { r.String("missing"); }, "levels.json: missing: is missing"},
        {[&] { r.Child("hole").Child("speeds").At(5); }, "levels.json: hole.speeds: has no element 5"},
        {[&] { r.Bool("n", true); }, "levels.json: n: must be true or false, not a number"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.read), c.message);
    EXPECT_EQ(r.Float("absent", 3.0f), 3.0f);
    EXPECT_EQ(r.Child("hole").Child("speeds").At(1).Json().get<int>(), 2);
}

TEST(DataFileTest, LoadReportsMissingAndMalformedFilesWithPosition) {
    auto missing = std::filesystem::temp_directory_path() / "gobble-no-such-file.json";
    EXPECT_EQ(MessageOf([&] { DataReader::Load(missing); }), missing.string() + ": is missing");
    auto broken = WriteTemp("broken.json", "{\n  \"a\": 1,\n  \"b\": \n}\n");
    std::string message = MessageOf([&] { DataReader::Load(broken); });
    EXPECT_NE(message.find("is not valid JSON (line 4"), std::string::npos) << message;
    auto good = WriteTemp("good.json", R"({"a": [1, 2]})");
    DataReader reader = DataReader::Load(good);
    EXPECT_EQ(reader.IntList("a"), (std::vector<int>{1, 2}));
    std::filesystem::remove(broken);
    std::filesystem::remove(good);
}
