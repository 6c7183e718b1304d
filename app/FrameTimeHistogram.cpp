/*
 * Counts frame times in fixed bins and answers quantiles by walking them.
 */
#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

void FrameTimeHistogram::Add(double ms) {
    if (_bins.empty()) _bins.assign(Bins, 0);
    const double bin = std::floor(std::max(ms, 0.0) / BinMs);
    // Compared as a double before the cast, so a huge time can't overflow the index; 16.708 ms
    // lands in bin 1670.
    ++_bins[bin >= static_cast<double>(Bins - 1) ? Bins - 1 : static_cast<std::size_t>(bin)];
    ++_count;
}

double FrameTimeHistogram::Quantile(double q) const {
    if (_count == 0) return 0.0;
    const double wanted = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(_count));
    // At least 1, so q = 0 finds the shortest frame's bin.
    const std::uint64_t rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(wanted));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < _bins.size(); ++i) {
        seen += _bins[i];
        if (seen >= rank) return (static_cast<double>(i) + 0.5) * BinMs;
    }
    return (static_cast<double>(Bins) - 0.5) * BinMs;
}
