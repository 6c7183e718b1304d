#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

// What the bot sees of one figure on the ground: where it stands (x, z) and
// how big it looks.
struct BotFigure {
    glm::vec2 at{0.0f};
    float size = 1.0f;
};

// Picks where to steer the hole: toward the best reachable cluster of figures
// it can swallow at its size, kept for a while so the hole does not dither
// between two crowds of the same worth. Plain maths, no scene: the player
// component feeds it what is on the screen.
class BotBrain {
public:
    struct Settings {
        // A figure is worth chasing up to this many times the hole's size.
        float swallowRatio = 1.25f;
        // A new cluster must beat the one chased by this factor to take over.
        float stickiness = 1.3f;
        // Seconds a cluster the hole could not get nearer to is left alone.
        float banSeconds = 4.0f;
    };

    BotBrain() = default;
    explicit BotBrain(Settings settings) : _settings(settings) {}

    // The unit direction (x, z) to steer at time `now`, or zero when nothing
    // is left to chase.
    glm::vec2 Aim(glm::vec2 hole, float holeSize, const std::vector<BotFigure>& figures, float now);

    // The hole made no headway toward the cluster chased: leave it alone for a while.
    void GiveUpGoal(float now);
    // A new level: forget the goal and every ban.
    void Reset();

    bool HasGoal() const { return _hasGoal; }
    glm::vec2 Goal() const { return _goal; }

private:
    struct Ban {
        glm::vec2 at;
        float until;
    };
    // A cell of the crowd map: figures about the hole's width apart share one.
    struct Cell {
        std::pair<int, int> key;
        float count = 0.0f;
        glm::vec2 sum{0.0f};
    };
    bool IsBanned(glm::vec2 at, float radius, float now) const;

    Settings _settings;
    bool _hasGoal = false;
    glm::vec2 _goal{0.0f};
    std::vector<Ban> _bans;
    // Kept from frame to frame, so a frame's aim allocates nothing.
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> _keyed;  // cell, figure
    std::vector<Cell> _cells;                                            // in key order
};
