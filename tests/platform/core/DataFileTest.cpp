/*
 * Checks how JSON data files and the asset folder are found, how files are read, and what is said
 * when that goes wrong. Failures are turned into text by MessageOf and compared with the expected
 * wording, so changing a message means changing these tests too. The files and folders are real
 * ones in the system's temporary directory. Those a test creates carry the process id in their
 * names, which keeps runs side by side apart, and are removed at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/DataFile.h"

using platform::DataError;
using platform::DataReader;

namespace {

// A read that succeeds gives "no error", which matches none of the expected messages and so fails
// the comparison. Exceptions of other types are not caught and fail the test through GoogleTest.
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone gets its path.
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
    // Each step down adds to the path in the message: Child("hole"), then "speeds", then the
    // zero-based index of "x" give hole.speeds[2]. An index past the end is reported against the
    // list itself.
    const Case cases[] = {
        {[&] { r.Child("hole").FloatList("speeds"); }, "levels.json: hole.speeds[2]: must be a number, not a text"},
        {[&] { r.Child("hole").Float("size"); }, "levels.json: hole.size: must be a number, not a text"},
        {[&] { r.Int("n"); }, "levels.json: n: must be a whole number, not a number"},
        {[&] { r.String("missing"); }, "levels.json: missing: is missing"},
        {[&] { r.Child("hole").Child("speeds").At(5); }, "levels.json: hole.speeds: has no element 5"},
        {[&] { r.Bool("n", true); }, "levels.json: n: must be true or false, not a number"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.read), c.message);
    // The fallback stands in only for an absent field; Bool("n", true) above still fails, because
    // n is there with the wrong type.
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

TEST(DataFileTest, LoadNamesAFolderAsUnreadable) {
    auto folder = std::filesystem::temp_directory_path() / ("gobble-datafile-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // On Linux a folder can be opened like a file and fails only when read, so it needs a message
    // of its own.
    EXPECT_EQ(MessageOf([&] { DataReader::Load(folder); }), folder.string() + ": cannot be read (it is a folder)");
    std::filesystem::remove_all(folder);
}

// One asset root: the environment's, else beside the executable, else under
// its install prefix; never a compiled-in path.
TEST(DataFileTest, TheAssetRootComesFromTheEnvironmentOrBesideTheExecutable) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::temp_directory_path() / ("gobble-prefix-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left; a stale assets folder
    // would spoil the first check.
    fs::remove_all(prefix);
    const fs::path bin = prefix / "bin";
    fs::create_directories(bin);
    using platform::Assets;
    // The checks go from the weakest candidate to the strongest, and the weaker ones stay in
    // place, so each result also proves which one wins.
    EXPECT_EQ(Assets::Locate(nullptr, bin), fs::path());  // nothing there: no root at all
    fs::create_directories(prefix / "share" / "gobble" / "assets");
    EXPECT_EQ(Assets::Locate(nullptr, bin), prefix / "share" / "gobble" / "assets");
    fs::create_directories(bin / "assets");
    EXPECT_EQ(Assets::Locate(nullptr, bin), bin / "assets");
    EXPECT_EQ(Assets::Locate("", bin), bin / "assets");  // an empty variable is not set
    // The test makes no such folder, yet the path comes back as given: a set variable wins without
    // falling back to bin/assets.
    EXPECT_EQ(Assets::Locate("/chosen", bin), fs::path("/chosen"));
    fs::remove_all(prefix);
}

// A FIFO would block start-up for ever and a link to /dev/zero would read
// until memory runs out: only regular files are read, and only up to the cap.
TEST(DataFileTest, OnlyRegularFilesUpToTheCapAreRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gobble-special-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The owner may read and write it, so a refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    // A relative target is resolved from the link's own folder, so this points at the FIFO made
    // above.
    fs::create_symlink("fifo.json", dir / "to-fifo.json");
    fs::create_symlink("nowhere.json", dir / "dangling.json");
    std::ofstream(dir / "big.json") << std::string(platform::MaxDataFileBytes + 1, ' ');
    // The spaces and the two braces add up to exactly the cap, and since JSON allows leading
    // blanks the file still parses as an empty object.
    std::ofstream(dir / "cap.json") << std::string(platform::MaxDataFileBytes - 2, ' ') << "{}";
    fs::create_symlink("cap.json", dir / "to-cap.json");

    // For links, the expected text names the link that was asked for and not its target.
    const struct {
        const char* file;
        const char* message;
    } refused[] = {
        {"fifo.json", "fifo.json: cannot be read (it is a FIFO, not a regular file)"},
        {"to-fifo.json", "to-fifo.json: cannot be read (it is a FIFO, not a regular file)"},
        {"zero.json", "zero.json: cannot be read (it is a device, not a regular file)"},
        {"dangling.json", "dangling.json: is missing"},
        {"big.json", "big.json: is larger than 16 MB, the most a data file may be"},
    };
    for (const auto& c : refused) {
        const std::string message = MessageOf([&] { DataReader::Load(dir / c.file); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Both ways in must refuse with the same words.
        EXPECT_EQ(MessageOf([&] { platform::ReadDataFile(dir / c.file); }), message);
    }
    // A file of exactly the cap, also through a link to it, is read whole.
    EXPECT_EQ(platform::ReadDataFile(dir / "to-cap.json").size(), platform::MaxDataFileBytes);
    EXPECT_TRUE(DataReader::Load(dir / "cap.json").Json().is_object());
    // /proc's files say they are empty; what they hold is read all the same.
    EXPECT_FALSE(platform::ReadDataFile("/proc/self/status").empty());
    // Removes the links themselves without following them, so /dev/zero is not touched.
    fs::remove_all(dir);
}
