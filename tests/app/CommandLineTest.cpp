/*
 * Checks how a list of arguments becomes either a set of options or a refusal. Each test passes
 * its arguments through one helper and reads the result: accepted input fills the options, while
 * refused input leaves them empty and gives exit code 2 with a single line of text. Tables of
 * cases cover values out of range, options that conflict and options that would have no effect.
 * The last test checks how many frames a headless run may take.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/CommandLine.h"

namespace {

// Takes the list by value, so putting the program name in front changes only this copy and the
// tables of cases stay as written.
CommandLineResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "gobble");
    return ParseCommandLine(args);
}

}  // namespace

TEST(CommandLineTest, LevelFramesAndFiguresAreRead) {
    CommandLineResult r = Parse({"--headless", "--level", "3", "--frames", "0", "--figures", "20", "--stats"});
    // An assertion, not an expectation: the lines below dereference the options, which are empty
    // after a refusal.
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->level, 3);
    EXPECT_EQ(r.options->frames, 0);  // zero frames, not the default
    EXPECT_EQ(r.options->figures, 20);
    EXPECT_TRUE(r.options->stats);

    CommandLineResult none = Parse({});
    ASSERT_TRUE(none.options);
    // Unset and zero are different states here: no argument leaves the field empty, while
    // "--frames 0" above fills it with 0.
    EXPECT_FALSE(none.options->frames);
    EXPECT_FALSE(none.options->level);
}

// A refused value: one short line naming the option and the range, exit 2.
TEST(CommandLineTest, RefusedValuesGiveOneShortLineWithTheRange) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The cases go beyond plain range misses. 1e3 is refused although it would equal 1000, the
    // twenty-digit figure count is too big even for 64 bits, and nan compares false with both
    // limits, so a test for "below or above" alone would let it through.
    const Case cases[] = {
        {{"--frames", "-1"}, "gobble: --frames: must be a whole number from 0 to 100000000, not -1\n"},
        {{"--frames", "1e3"}, "gobble: --frames: must be a whole number from 0 to 100000000, not 1e3\n"},
        {{"--level", "0"}, "gobble: --level: must be a whole number from 1 to 100000, not 0\n"},
        {{"--levels", "x"}, "gobble: --levels: must be a whole number from 1 to 100000, not x\n"},
        {{"--figures", "99999999999999999999"},
         "gobble: --figures: must be a whole number from 0 to 10000, not 99999999999999999999\n"},
        {{"--seed", "-5"}, "gobble: --seed: must be a whole number from 0 to 4294967295, not -5\n"},
        {{"--screen-width", "0"}, "gobble: --screen-width: must be a whole number from 1 to 16384, not 0\n"},
        {{"--render-scale", "0.4"}, "gobble: --render-scale: must be a number from 0.5 to 1, not 0.4\n"},
        {{"--render-scale", "1.5"}, "gobble: --render-scale: must be a number from 0.5 to 1, not 1.5\n"},
        {{"--render-scale", "nan"}, "gobble: --render-scale: must be a number from 0.5 to 1, not nan\n"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        // Compares the whole text, closing newline included, so a change of wording or of a limit
        // must be made here too.
        EXPECT_EQ(r.message, c.expected);
    }
}

TEST(CommandLineTest, AScreenshotNeedsAWindowAndAKnownLastFrame) {
    const std::vector<std::string> refused[] = {
        {"--headless", "--frames", "5", "--screenshot", "a.png"},
        {"--screenshot", "a.png"},  // a window that runs until closed
        {"--frames", "0", "--screenshot", "a.png"},
    };
    for (const auto& args : refused) {
        CommandLineResult r = Parse(args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 2);
        // Exactly one newline means the refusal stays one line.
        EXPECT_EQ(std::count(r.message.begin(), r.message.end(), '\n'), 1) << r.message;
        EXPECT_NE(r.message.find("--screenshot"), std::string::npos) << r.message;
    }
    // The first refused case without "--headless": a window is open and frame 5 is known to be the
    // last.
    EXPECT_TRUE(Parse({"--frames", "5", "--screenshot", "a.png"}).options);
}

TEST(CommandLineTest, TheBotsSkillAndTheLevelItsRunEndsAt) {
    CommandLineResult plain = Parse({"--autoplay"});
    ASSERT_TRUE(plain.options);
    // The skill has a default, but the level to end at stays empty unless given.
    EXPECT_EQ(plain.options->bot, "strong");
    EXPECT_FALSE(plain.options->untilLevel);
    CommandLineResult r = Parse({"--autoplay", "--bot", "casual", "--until-level", "30"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->bot, "casual");
    EXPECT_EQ(r.options->untilLevel, 30);

    const std::vector<std::string> refused[] = {
        {"--bot", "expert"},
        {"--until-level", "0"},
        {"--levels", "3", "--until-level", "5"},  // two ends for one run
    };
    for (const auto& args : refused) {
        CommandLineResult bad = Parse(args);
        EXPECT_FALSE(bad.options) << args[0];
        EXPECT_EQ(bad.exitCode, 2) << args[0];
        EXPECT_EQ(std::count(bad.message.begin(), bad.message.end(), '\n'), 1) << bad.message;
        // The last option stands second from the end, before its value. With four arguments that
        // is index 2, "--until-level", so the message must name the later of the two conflicting
        // options.
        EXPECT_NE(bad.message.find(args[args.size() - 2]), std::string::npos) << bad.message;
    }
}

// Options that would otherwise be ignored without a word: one line naming
// the option, exit 2.
TEST(CommandLineTest, OptionsThatWouldDoNothingAreRefused) {
    struct Case {
        std::vector<std::string> args;
        // Can be longer than one option, as in "--scene kit" or the pair of benches, because it is
        // matched as the start of the message.
        std::string option;  // named in the line
    };
    const Case cases[] = {
        {{"--headless", "--levels", "3"}, "--levels"},
        {{"--levels", "3"}, "--levels"},
        {{"--headless", "--autoplay", "--report-timings"}, "--report-timings"},
        {{"--headless", "--autoplay", "--report", ""}, "--report"},
        {{"--headless", "--bench-typical", "--report", "r.json"}, "--report"},
        {{"--headless", "--bench-late", "--report", "r.json"}, "--report"},
        {{"--bench-typical", "--bench-late"}, "--bench-typical and --bench-late"},
        {{"--headless", "--autoplay", "--figures", "20"}, "--figures"},
        {{"--headless", "--render-scale", "0.7"}, "--render-scale"},
        {{"--autoplay", "--scene", "kit"}, "--scene kit"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.option;
        EXPECT_EQ(r.exitCode, 2) << c.option;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(r.message.rfind("gobble: " + c.option, 0), 0u) << r.message;
        EXPECT_EQ(std::count(r.message.begin(), r.message.end(), '\n'), 1) << r.message;
    }
    // The same options where they do something.
    const std::vector<std::string> accepted[] = {
        {"--headless", "--autoplay", "--levels", "3", "--report", "r.json", "--report-timings"},
        {"--autoplay", "--levels", "2"},
        {"--headless", "--screen-width", "720", "--screen-height", "1280"},
        {"--screen-width", "720"},  // a window opens at that size
        {"--headless", "--figures", "20"},
        {"--scene", "kit"},
        {"--headless", "--autoplay", "--figures", "0"},
    };
    // An explicit "--figures 0" passes with the bot, where 20 was refused above. The second parse
    // only supplies the text for a failure.
    for (const auto& args : accepted) EXPECT_TRUE(Parse(args).options) << Parse(args).message;
    // One dimension alone is enough to set the flag.
    EXPECT_TRUE(Parse({"--autoplay", "--screen-height", "1170"}).options->screenSizeGiven);
    EXPECT_FLOAT_EQ(*Parse({"--render-scale", "0.75"}).options->renderScale, 0.75f);
    EXPECT_FALSE(Parse({}).options->renderScale) << "left to the screen's pixel count";
    EXPECT_FALSE(Parse({"--autoplay"}).options->screenSizeGiven) << "the window keeps its own size";
}

// The headless frame budget holds the documented range of levels: 100 000
// levels of the bot's budget overflowed an int, and the run played no frame.
TEST(CommandLineTest, TheBotsFrameBudgetCoversEveryLevelCount) {
    for (const char* levels : {"1", "74566", "100000"}) {
        CommandLineResult r = Parse({"--headless", "--autoplay", "--levels", levels});
        ASSERT_TRUE(r.options) << r.message;
        // std::stoll makes the product at least 64 bits wide, so the expected value can't overflow
        // an int itself.
        EXPECT_EQ(r.options->HeadlessFrames(), CommandLine::BotFramesPerLevel * std::stoll(levels)) << levels;
    }
    // A level to end at gets the same budget as that number of levels.
    EXPECT_EQ(Parse({"--headless", "--autoplay", "--until-level", "100000"}).options->HeadlessFrames(),
              CommandLine::BotFramesPerLevel * 100000);
    EXPECT_EQ(Parse({"--headless"}).options->HeadlessFrames(), CommandLine::DefaultHeadlessFrames);
    // An explicit frame count wins over the bot's budget.
    EXPECT_EQ(Parse({"--headless", "--autoplay", "--frames", "7"}).options->HeadlessFrames(), 7);
}
