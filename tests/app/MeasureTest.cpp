#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/TypicalRun.h"

namespace {

// A run that only counts its frames.
struct CountedRun : ScriptedRun {
    std::size_t* frames;
    explicit CountedRun(std::size_t& n) : frames(&n) {}
    void Frame() override { ++*frames; }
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
    for (const Case& c : cases) {
        std::size_t frames = 0;
        std::vector<std::size_t> waited;  // the waits are noted, not timed, so a busy machine cannot blur them
        MeasurePlan plan{.warmFrames = 2, .timedFrames = c.timed, .turnFrames = c.turn, .tickMs = 20.0};
        plan.sleepUntil = [&](std::chrono::steady_clock::time_point) { waited.push_back(frames); };
        testing::internal::CaptureStdout();
        EXPECT_EQ(MeasureAndPrint(std::make_unique<CountedRun>(frames), std::move(plan)), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(frames, c.frames) << c.timed << "/" << c.turn;
        EXPECT_EQ(waited, c.waited) << c.timed << "/" << c.turn;
        EXPECT_EQ(out.rfind("bench frame_ms_median=", 0), 0u) << out;
        EXPECT_NE(out.find(" frames=" + std::to_string(c.timed) + " swallowed=7 paced_ms_median="), std::string::npos) << out;
        EXPECT_NE(out.find(" paced_ms_p99="), std::string::npos) << out;
        EXPECT_EQ(out.back(), '\n');
    }
}
