/*
 * Follows analytics calls from the client to its in-memory lines and to a JSON-lines file in the
 * engine's data folder. The client belongs to an engine, so each test builds its own engine,
 * mostly over a temporary folder, and gets the client through it. Between them the tests fix when
 * the file is opened, what each line holds, and that calls are still kept in memory when there is
 * no file to write to.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/prefs/TempDataFolder.h"

using platform::Analytics;
using platform::Engine;
using platform::EngineConfig;

namespace {

// Splits at newlines and checks that nothing is left over: for "a\nb\n" start moves 0, 2, 4 and
// ends at the size, 4. An unfinished last line is left out of the result and fails the check.
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with a newline";
    return lines;
}

// The order and the arguments 0 and 4 must match the expected lines of the test that calls this.
void SendEveryOperation(Analytics& client) {
    client.MainMenuLoaded();
    client.TutorialStepStarted(0);
    client.TutorialStepCompleted();
    client.GameplayStarted();
    client.LevelStarted(4);
    client.LevelCompleted();
    client.LevelFailed();
}

}  // namespace

TEST(Analytics, WritesOneJsonLinePerCallInOrderToTheDataFolder) {
    TempDataFolder folder;
    Engine engine(EngineConfig{.dataDir = folder.Path()});
    Analytics& client = Analytics::Of(engine);
    EXPECT_EQ(&client, &Analytics::Current()) << "one client per engine";
    std::int64_t ms = 1000;
    // The clock returns the value before adding one, so the first call is stamped 1000 and the
    // seventh 1006. Reading the clock twice for one event would shift every later time.
    client.SetClock([&ms] { return ms++; });
    SendEveryOperation(client);

    const std::vector<std::string> expected = {
        R"({"name":"main_menu_loaded","args":[],"time":1000})",
        R"({"name":"tutorial_step_started","args":[0],"time":1001})",
        R"({"name":"tutorial_step_completed","args":[],"time":1002})",
        R"({"name":"gameplay_started","args":[],"time":1003})",
        R"({"name":"level_started","args":[4],"time":1004})",
        R"({"name":"level_completed","args":[],"time":1005})",
        R"({"name":"level_failed","args":[],"time":1006})",
    };
    EXPECT_EQ(client.Lines(), expected);
    // Flushed per call: the file holds them before the client closes.
    EXPECT_EQ(client.FilePath(), folder.File(Analytics::FileName));
    EXPECT_EQ(FileLines(folder.Read(Analytics::FileName)), expected);
}

TEST(Analytics, ALaterRunAppendsToTheFile) {
    TempDataFolder folder;
    for (int run = 0; run < 2; ++run) {
        // The engine ends with each pass, so the second run opens a file that already exists. No
        // frame is run: the event alone has to get the line written.
        Engine engine(EngineConfig{.dataDir = folder.Path()});
        Analytics::Of(engine).LevelStarted(run);
    }
    const std::vector<std::string> lines = FileLines(folder.Read(Analytics::FileName));
    ASSERT_EQ(lines.size(), 2u);
    // The second line carries run 1, which shows that it was added after the first run's line.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["args"], nlohmann::json::array({1}));
    // A time in seconds would be about a thousand times smaller and fail here.
    EXPECT_GT(nlohmann::json::parse(lines[0])["time"].get<std::int64_t>(), 1'600'000'000'000)
        << "real time in milliseconds by default";
}

TEST(Analytics, ReportsInitialisedAtTheFirstFrameStartAfterItWasAdded) {
    TempDataFolder folder;
    Engine engine(EngineConfig{.dataDir = folder.Path()});
    EXPECT_FALSE(Analytics::IsInitialised()) << "no client yet";
    Analytics& client = Analytics::Of(engine);
    EXPECT_FALSE(Analytics::IsInitialised());
    // Creating the client doesn't touch the disk; the first frame creates the file, still without
    // any lines.
    EXPECT_FALSE(std::filesystem::exists(folder.File(Analytics::FileName)));
    engine.RunFrame();
    EXPECT_TRUE(Analytics::IsInitialised());
    EXPECT_TRUE(std::filesystem::exists(folder.File(Analytics::FileName)));
    EXPECT_TRUE(client.Lines().empty());
}

TEST(Analytics, WithoutADataFolderKeepsItsLinesInMemory) {
    Engine engine;
    Analytics& client = Analytics::Of(engine);
    engine.RunFrame();
    EXPECT_TRUE(Analytics::IsInitialised());
    client.LevelFailed();
    EXPECT_TRUE(client.FilePath().empty());
    EXPECT_EQ(client.Lines().size(), 1u);
}

TEST(Analytics, AFileThatCannotBeOpenedIsOneLineOnStderrAndStillCountsAsInitialised) {
    TempDataFolder folder;
    // A regular file stands where the folder is expected, so no file can be opened beneath it,
    // whatever the user's permissions.
    folder.Write("blocked", "a file where the data folder should be");
    Engine engine(EngineConfig{.dataDir = folder.File("blocked")});
    Analytics& client = Analytics::Of(engine);
    // Capture spans both the frame and the later call, so a second report from MainMenuLoaded
    // would raise the newline count to 2.
    testing::internal::CaptureStderr();
    engine.RunFrame();
    client.MainMenuLoaded();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Analytics::IsInitialised());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("analytics.jsonl"), std::string::npos) << err;
    EXPECT_TRUE(client.FilePath().empty());
    EXPECT_EQ(client.Lines().size(), 1u) << "the calls go on, in memory";
}
