#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameTimeHistogram.h"

// What a bot's run played, level by level, and how long its frames took.
// Everything but the timings follows from the seed and the stored progress,
// so two such runs write the same file byte for byte; the timings are written
// only when asked for, in a section of their own.
class PlayReport {
public:
    struct Level {
        int index = 0;  // zero-based, as stored
        std::string name;  // the designed level's file (past the last one, the one drawn)
        int time = 0;      // its countdown, in seconds
        int attempt = 1;   // 1 for the run's first try at this index, 2 after one replay, ...
        bool won = false;
        int points = 0;
        int goal = 0;
        double seconds = 0.0;  // of game time, from the start of play to the outcome
        int swallowed = 0;
        int upgrades = 0;  // upgrades chosen during the level
        // Power-ups at work during the level: magnet activations, ball waves,
        // rockets launched, lightning strikes.
        int magnets = 0;
        int ballWaves = 0;
        int rockets = 0;
        int lightnings = 0;
        // Figures that stood or ran with their root under the ground's
        // surface at some moment of the level; such a figure can never be
        // swallowed, so anything but 0 is a fault.
        int belowGround = 0;
    };

    void Add(const Level& level) { _levels.push_back(level); }
    const std::vector<Level>& Levels() const { return _levels; }
    int Wins() const;

    // Simulation time of one frame, in milliseconds (see FrameTimeHistogram).
    void AddFrameMs(double ms) { _frameTimes.Add(ms); }
    // The q-quantile (0..1) of the frame times, nearest rank, to the bin's
    // middle; 0 without frames.
    double FrameMsQuantile(double q) const { return _frameTimes.Quantile(q); }

    // "level 3 won 130/130 in 41.2 s (52 swallowed)" or "level 4 failed 80/140";
    // levels are counted from one, as the HUD shows them.
    static std::string Line(const Level& level);

    std::string Json(int frames, bool withTimings) const;
    // Writes Json() to `file`; false with a reason when it cannot.
    bool Write(const std::filesystem::path& file, int frames, bool withTimings, std::string& error) const;

private:
    std::vector<Level> _levels;
    FrameTimeHistogram _frameTimes;
};
