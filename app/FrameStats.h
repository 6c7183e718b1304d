#pragma once
#include <chrono>
#include <string>

#include "app/FrameTimeHistogram.h"

// Wall-clock time of each frame a run plays, for --stats.
class FrameStats {
public:
    void Begin() { _start = Clock::now(); }
    // Ends the frame begun last; returns its length.
    std::chrono::duration<double> End();

    int Frames() const { return static_cast<int>(_frameMs.Count()); }
    double MedianMs() const { return _frameMs.Quantile(0.5); }
    // "frames=N frame_ms_median=X", the figures every run has.
    std::string Line() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start;
    FrameTimeHistogram _frameMs;
};
