#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

std::chrono::duration<double> FrameStats::End() {
    const auto length = std::chrono::duration<double>(Clock::now() - _start);
    _frameMs.push_back(length.count() * 1000.0);
    return length;
}

double FrameStats::MedianMs() const {
    if (_frameMs.empty()) return 0.0;
    std::vector<double> v = _frameMs;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string FrameStats::Line() const {
    char text[96];
    std::snprintf(text, sizeof text, "frames=%d frame_ms_median=%.2f", Frames(), MedianMs());
    return text;
}
