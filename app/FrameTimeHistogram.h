#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Frame times in milliseconds as a histogram of 0.01 ms bins up to 1 s
// (longer frames share the last bin), so a run of any length holds the same
// memory: a list of every frame grew by half a megabyte an hour of play.
class FrameTimeHistogram {
public:
    void Add(double ms);
    std::uint64_t Count() const { return _count; }
    // The q-quantile (0..1), nearest rank, to the bin's middle; 0 when empty.
    double Quantile(double q) const;

    static constexpr double BinMs = 0.01;
    static constexpr std::size_t Bins = 100'000;

private:
    std::vector<std::uint32_t> _bins;  // allocated at the first frame
    std::uint64_t _count = 0;
};
