#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/TypicalRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// A run that only notes when each of its frames starts.
struct NotedRun : ScriptedRun {
    std::vector<Clock::time_point>* starts;
    explicit NotedRun(std::vector<Clock::time_point>& s) : starts(&s) {}
    void Frame() override { starts->push_back(Clock::now()); }
    int Swallowed() const override { return 7; }
};

}  // namespace

// Back-to-back and paced turns alternate until each kind has its timed frames; only
// the paced frames wait for a tick, and the line names both kinds' figures.
TEST(MeasureTest, TurnsOfBackToBackAndPacedFramesEachReachTheirCount) {
    struct Case {
        int timed, turn;
        std::vector<std::size_t> waited;  // the frames after a wait: the paced ones
        std::size_t frames;               // those, the warm two, each back-to-back turn's first and its timed ones
    };
    const Case cases[] = {
        {4, 2, {5, 6, 10, 11}, 12},
        {3, 2, {5, 6, 9}, 10},  // the last turns stop at the count
        {3, 5, {6, 7, 8}, 9},   // one turn holds them all
    };
    constexpr double TickMs = 20.0;
    for (const Case& c : cases) {
        std::vector<Clock::time_point> starts;
        testing::internal::CaptureStdout();
        EXPECT_EQ(MeasureAndPrint(std::make_unique<NotedRun>(starts),
                                  MeasurePlan{.warmFrames = 2, .timedFrames = c.timed, .turnFrames = c.turn, .tickMs = TickMs}),
                  0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(starts.size(), c.frames) << c.timed << "/" << c.turn;
        std::vector<std::size_t> waited;
        for (std::size_t i = 1; i < starts.size(); ++i)
            if (std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count() > TickMs * 0.75) waited.push_back(i);
        EXPECT_EQ(waited, c.waited) << c.timed << "/" << c.turn;
        EXPECT_EQ(out.rfind("bench frame_ms_median=", 0), 0u) << out;
        EXPECT_NE(out.find(" frames=" + std::to_string(c.timed) + " swallowed=7 paced_ms_median="), std::string::npos) << out;
        EXPECT_NE(out.find(" paced_ms_p99="), std::string::npos) << out;
        EXPECT_EQ(out.back(), '\n');
    }
}
