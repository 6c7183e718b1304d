/*
 * Times each frame on a steady clock; Begin must precede End, which measures from the start that
 * Begin stored.
 */
#include "app/FrameStats.h"

#include <cstdio>

std::chrono::duration<double> FrameStats::End() {
    const auto length = std::chrono::duration<double>(Clock::now() - _start);
    _frameMs.Add(length.count() * 1000.0);
    return length;
}

std::string FrameStats::Line() const {
    char text[96];
    std::snprintf(text, sizeof text, "frames=%d frame_ms_median=%.2f", Frames(), MedianMs());
    return text;
}
