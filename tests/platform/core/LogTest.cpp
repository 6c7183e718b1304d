/*
 * Checks the process-wide log: which messages reach an installed sink as the switch goes off and
 * on, and the text printed to stderr when there is no sink.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using platform::Log;
using platform::LogLevel;

namespace {

TEST(LogTest, TheSwitchSilencesEveryLevel) {
    std::vector<std::pair<LogLevel, std::string>> written;
    Log::SetSink([&](LogLevel level, std::string_view message) { written.emplace_back(level, message); });
    Log::SetEnabled(true);
    Log::Info("a");
    Log::Warning("b");
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    Log::Info("c");
    Log::Error("d");
    Log::SetEnabled(true);
    Log::Error("e");
    // An empty sink detaches the lambda, which holds a reference to the local vector and must not
    // outlive it.
    Log::SetSink({});

    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], std::make_pair(LogLevel::Info, std::string("a")));
    EXPECT_EQ(written[1], std::make_pair(LogLevel::Warning, std::string("b")));
    EXPECT_EQ(written[2], std::make_pair(LogLevel::Error, std::string("e")));
}

TEST(LogTest, WritesToStderrWithoutASink) {
    testing::internal::CaptureStderr();
    Log::Warning("disk almost full");
    Log::SetEnabled(false);
    Log::Info("hidden");
    // The switch outlives the test, so it goes back on for whatever runs next.
    Log::SetEnabled(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: disk almost full\n");
}

}  // namespace
