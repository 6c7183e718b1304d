/*
 * Pins down which argument lists LinkArguments::Refusal lets through, marked by an empty string,
 * and the exact message it gives for the rest. Accepted lists also go through ParseCommandLine, so
 * the two checks cannot drift apart unnoticed. Messages are compared whole, so a change of wording
 * fails here too.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/LinkArguments.h"

TEST(LinkArgumentsTest, TheBotItsLevelsAndSeedAndTheBenchmarkPass) {
    // 4294967295 is the largest 32-bit unsigned value and must pass, while the eleven digits of
    // 12345678901 below must not.
    const std::vector<std::vector<std::string>> accepted = {
        {},
        {"--autoplay"},
        {"--autoplay", "--levels", "5", "--seed", "4294967295"},
        {"--seed", "3", "--autoplay"},
        {"--bench-typical"},
        {"--bench-late"},
    };
    for (const auto& args : accepted) {
        EXPECT_EQ(LinkArguments::Refusal(args), "") << testing::PrintToString(args);
        // What passes here is also a line the command line takes.
        std::vector<std::string> line{"gobble"};
        line.insert(line.end(), args.begin(), args.end());
        EXPECT_TRUE(ParseCommandLine(line).options) << testing::PrintToString(args);
    }
}

// Everything that could write into the store, freeze the page or slip a value past the check.
TEST(LinkArgumentsTest, EverythingElseIsRefusedNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    const std::string only = "the web page takes only --autoplay, --levels N, --seed S, --bench-typical and --bench-late, not ";
    // The message names the argument at fault, not what precedes or follows it: in the second case
    // --autoplay passes and --screenshot is quoted, not x.png. A newline inside an argument is
    // shown as "?", which keeps the message on one line.
    const Case cases[] = {
        {{"--report", "/data/prefs.json"}, only + "\"--report\""},
        {{"--autoplay", "--screenshot", "x.png"}, only + "\"--screenshot\""},
        {{"--headless"}, only + "\"--headless\""},
        {{"--data-dir", "/data"}, only + "\"--data-dir\""},
        {{"--levels=5"}, only + "\"--levels=5\""},
        {{"--autoplay=1"}, only + "\"--autoplay=1\""},
        {{"-h"}, only + "\"-h\""},
        {{"autoplay"}, only + "\"autoplay\""},
        {{"--autoplay\n--report"}, only + "\"--autoplay?--report\""},
        {{"--levels"}, "--levels needs a whole number after it"},
        {{"--levels", "--report", "/data/prefs.json"}, "--levels needs a whole number after it, not \"--report\""},
        {{"--seed", "-1"}, "--seed needs a whole number after it, not \"-1\""},
        {{"--seed", "12345678901"}, "--seed needs a whole number after it, not \"12345678901\""},
        {{"--seed", ""}, "--seed needs a whole number after it, not \"\""},
        {{"--seed", "3", "7"}, only + "\"7\""},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkArguments::Refusal(c.args), c.refusal) << testing::PrintToString(c.args);
}
