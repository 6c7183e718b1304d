/*
 * Runs the analytics client inside a real engine with a temporary data folder and compares what it
 * wrote with what it was asked to send. Each call takes a time from a settable clock and comes out
 * in two places, the line sink and the file, so one can be checked against the other. An engine's
 * scope stands for one run, and a second engine on the same folder carries on with the same file.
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

// Only text closed by a newline becomes a line. For "a\nb\n" the breaks are at 1 and 3, so start
// ends at 4, the text's size; an unfinished tail leaves start short of it and fails the check
// below.
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with a newline";
    return lines;
}

// What the client sent, as its sink saw it.
struct SentLines {
    explicit SentLines(Analytics& client) {
        // The sink keeps a pointer to this object, so it must stay where it was built and outlive
        // the last call on the client.
        client.SetLineSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    std::vector<std::string> lines;
};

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
    // Each reading moves the clock by one, so the seven lines carry 1000 to 1006; a second reading
    // for one line would show as a gap.
    client.SetClock([&ms] { return ms++; });
    SentLines sent(client);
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
    EXPECT_EQ(sent.lines, expected);
    // Flushed per call: the file holds them before the client closes.
    EXPECT_EQ(client.FilePath(), folder.File(Analytics::FileName));
    EXPECT_EQ(FileLines(folder.Read(Analytics::FileName)), expected);
}

TEST(Analytics, ALaterRunAppendsToTheFile) {
    TempDataFolder folder;
    for (int run = 0; run < 2; ++run) {
        Engine engine(EngineConfig{.dataDir = folder.Path()});
        Analytics::Of(engine).LevelStarted(run);
    }
    const std::vector<std::string> lines = FileLines(folder.Read(Analytics::FileName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["args"], nlohmann::json::array({1}));
    EXPECT_GT(nlohmann::json::parse(lines[0])["time"].get<std::int64_t>(), 1'600'000'000'000)
        << "real time in milliseconds by default";
}

TEST(Analytics, ReportsInitialisedAtTheFirstFrameStartAfterItWasAdded) {
    TempDataFolder folder;
    Engine engine(EngineConfig{.dataDir = folder.Path()});
    EXPECT_FALSE(Analytics::IsInitialised()) << "no client yet";
    // Creating the client is not enough: the flag and the file both wait for the first frame.
    Analytics::Of(engine);
    EXPECT_FALSE(Analytics::IsInitialised());
    EXPECT_FALSE(std::filesystem::exists(folder.File(Analytics::FileName)));
    engine.RunFrame();
    EXPECT_TRUE(Analytics::IsInitialised());
    EXPECT_EQ(folder.Read(Analytics::FileName), "");
}

TEST(Analytics, WithoutAFolderOfItsOwnWritesNothing) {
    TempDataFolder folder;
    // No data folder at all, and one that another process holds.
    for (const EngineConfig& config : {EngineConfig{}, EngineConfig{.dataDir = folder.Path(), .dataReadOnly = true}}) {
        Engine engine(config);
        Analytics& client = Analytics::Of(engine);
        SentLines sent(client);
        engine.RunFrame();
        EXPECT_TRUE(Analytics::IsInitialised());
        client.LevelFailed();
        EXPECT_TRUE(client.FilePath().empty());
        EXPECT_EQ(sent.lines.size(), 1u) << "the calls go on";
    }
    // The read-only run was given this folder, so an empty listing shows that neither its frame
    // nor its call left a file there.
    EXPECT_EQ(folder.Listing(), "");
}

TEST(Analytics, AFileThatCannotBeOpenedIsOneLineOnStderrAndStillCountsAsInitialised) {
    TempDataFolder folder;
    // A plain file cannot hold other files, so opening anything below this path fails.
    folder.Write("blocked", "a file where the data folder should be");
    Engine engine(EngineConfig{.dataDir = folder.File("blocked")});
    Analytics& client = Analytics::Of(engine);
    SentLines sent(client);
    // Captured from before the frame until after the call, so one newline in total means the
    // failure is told once and not again with the next line.
    testing::internal::CaptureStderr();
    engine.RunFrame();
    client.MainMenuLoaded();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Analytics::IsInitialised());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("analytics.jsonl"), std::string::npos) << err;
    EXPECT_TRUE(client.FilePath().empty());
    EXPECT_EQ(sent.lines.size(), 1u) << "the calls go on";
}

TEST(Analytics, ANewRunNeverGluesItsFirstLineOntoATornOne) {
    const std::string whole = R"({"name":"level_failed","args":[],"time":1})";
    struct Case {
        const char* name;
        std::string before;
        std::string kept;  // what stays ahead of the new run's line
    };
    // Only the torn case gains a newline: the half line is kept and closed, not cut away, while
    // whole lines and an empty file get nothing extra.
    const Case cases[] = {
        {"torn by a full disk", whole + "\n" + R"({"name":"level_sta)", whole + "\n" + R"({"name":"level_sta)" + "\n"},
        {"whole lines", whole + "\n", whole + "\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        folder.Write(Analytics::FileName, c.before);
        {
            Engine engine(EngineConfig{.dataDir = folder.Path()});
            Analytics& client = Analytics::Of(engine);
            client.SetClock([] { return 2; });
            client.LevelStarted(3);
        }
        EXPECT_EQ(folder.Read(Analytics::FileName), c.kept + R"({"name":"level_started","args":[3],"time":2})" + "\n");
    }
}

TEST(Analytics, TheFileRotatesKeepingItsLatestPartAndWholeLines) {
    TempDataFolder folder;
    // A line with a 13-digit time takes 57 to 59 bytes with its newline, so five fit in 300 and a
    // sixth does not. Twenty calls per run therefore rotate the file several times.
    constexpr std::int64_t Max = 300;
    // An older build's file far past the bound, which the first call moves on.
    folder.Write(Analytics::FileName, std::string(5000, 'x') + "\n");
    std::vector<std::string> sent;
    for (int run = 0; run < 2; ++run) {
        Engine engine(EngineConfig{.dataDir = folder.Path()});
        Analytics& client = Analytics::Of(engine);
        client.SetMaxFileBytes(Max);
        client.SetLineSink([&sent](std::string_view line) { sent.emplace_back(line); });
        // The numbers 0 to 19 and 100 to 119 make each line distinct, so the comparison of tails
        // below cannot match by chance.
        for (int i = 0; i < 20; ++i) client.LevelStarted(run * 100 + i);
    }
    const std::vector<std::string> older = FileLines(folder.Read(Analytics::OlderFileName));
    const std::vector<std::string> latest = FileLines(folder.Read(Analytics::FileName));
    // The old 5001-byte line alone would break this bound, so a later rotation has to replace the
    // older part.
    EXPECT_LE(folder.Read(Analytics::OlderFileName).size(), static_cast<std::size_t>(Max));
    EXPECT_LE(folder.Read(Analytics::FileName).size(), static_cast<std::size_t>(Max));
    EXPECT_EQ(folder.Listing(), "analytics.1.jsonl\nanalytics.jsonl\n") << "two parts at most";
    // Together the two files are the tail of what was sent, in order.
    std::vector<std::string> kept = older;
    kept.insert(kept.end(), latest.begin(), latest.end());
    ASSERT_FALSE(latest.empty());
    ASSERT_LE(kept.size(), sent.size());
    EXPECT_GT(older.size(), 0u);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), sent.end() - static_cast<std::ptrdiff_t>(kept.size())));
}
