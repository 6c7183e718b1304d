#include "game/bot/BotBrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

bool BotBrain::IsBanned(glm::vec2 at, float radius, float now) const {
    for (const Ban& b : _bans)
        if (b.until > now && glm::distance(b.at, at) < radius) return true;
    return false;
}

void BotBrain::GiveUpGoal(float now) {
    if (_hasGoal) _bans.push_back({_goal, now + _settings.banSeconds});
    _hasGoal = false;
}

void BotBrain::Reset() {
    _hasGoal = false;
    _bans.clear();
}

glm::vec2 BotBrain::Aim(glm::vec2 hole, float holeSize, const std::vector<BotFigure>& figures, float now) {
    std::erase_if(_bans, [now](const Ban& b) { return b.until <= now; });
    const float size = std::max(holeSize, 0.1f);
    // Figures too big for the hole are chased only when nothing else is left.
    bool anySwallowable = false;
    for (const BotFigure& f : figures) anySwallowable |= f.size <= size * _settings.swallowRatio;

    // Crowds by cells about the hole's width: a cell is worth its figures and
    // half of its neighbours', over the way there. The cells are walked in key
    // order and each sums its figures in their order, so the same figures
    // always give the same choice.
    const float cellSize = 2.0f * size;
    _keyed.clear();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const BotFigure& f = figures[i];
        if (anySwallowable && f.size > size * _settings.swallowRatio) continue;
        _keyed.push_back({{static_cast<int>(std::floor(f.at.x / cellSize)), static_cast<int>(std::floor(f.at.y / cellSize))},
                          static_cast<std::uint32_t>(i)});
    }
    std::sort(_keyed.begin(), _keyed.end());
    _cells.clear();
    for (const auto& [key, i] : _keyed) {
        if (_cells.empty() || _cells.back().key != key) _cells.push_back({key});
        _cells.back().count += 1.0f;
        _cells.back().sum += figures[i].at;
    }
    const std::vector<Cell>& cells = _cells;
    if (cells.empty()) {
        _hasGoal = false;
        return glm::vec2(0.0f);
    }

    // A cell's neighbours lie in three columns of the sorted cells, each a run
    // from (column, z - 1) to (column, z + 1). As the cells are walked in
    // key order, where each column's run starts only moves forward: one
    // cursor per column finds them all with no search.
    std::size_t columnStart[3] = {0, 0, 0};
    const std::size_t n = cells.size();
    float bestWorth = -1.0f, goalWorth = -1.0f;
    glm::vec2 best{0.0f};
    for (std::size_t ci = 0; ci < n; ++ci) {
        const Cell& c = cells[ci];
        float around = 0.0f;
        for (int dx = -1; dx <= 1; ++dx) {
            const std::pair<int, int> from{c.key.first + dx, c.key.second - 1};
            std::size_t& j = columnStart[dx + 1];
            while (j < n && cells[j].key < from) ++j;
            for (std::size_t m = j; m < n && cells[m].key.first == from.first && cells[m].key.second <= c.key.second + 1; ++m)
                if (m != ci) around += cells[m].count;
        }
        const glm::vec2 centre = c.sum / c.count;
        const float w = (c.count + 0.5f * around) / (glm::distance(centre, hole) + 2.0f * size);
        // The goal's crowd moves as it flees: the nearest cell to it stands for it.
        if (_hasGoal && glm::distance(centre, _goal) < cellSize && w > goalWorth) goalWorth = w;
        if (IsBanned(centre, cellSize, now)) continue;
        if (w > bestWorth) bestWorth = w, best = centre;
    }
    if (bestWorth < 0.0f) {  // everything is banned: take the nearest crowd anyway
        _bans.clear();
        return Aim(hole, holeSize, figures, now);
    }
    if (!_hasGoal || goalWorth < 0.0f || bestWorth > goalWorth * _settings.stickiness) {
        _goal = best;
        _hasGoal = true;
    } else {
        // Follow the goal's crowd where it went.
        float nearest = 1e30f;
        glm::vec2 moved = _goal;
        for (const Cell& c : cells) {
            const glm::vec2 centre = c.sum / c.count;
            const float d = glm::distance(centre, _goal);
            if (d < nearest) nearest = d, moved = centre;
        }
        _goal = moved;
    }

    // Steer at the figure of the goal's crowd nearest to the hole, so the
    // crowd is swept from its near side; at the crowd, at its middle.
    glm::vec2 aim = _goal;
    float nearest = 1e30f;
    for (const BotFigure& f : figures) {
        if (anySwallowable && f.size > size * _settings.swallowRatio) continue;
        if (glm::distance(f.at, _goal) > cellSize) continue;
        const float d = glm::distance(f.at, hole);
        if (d < nearest) nearest = d, aim = f.at;
    }
    const glm::vec2 way = aim - hole;
    const float length = glm::length(way);
    if (length < 0.05f) {
        const glm::vec2 toGoal = _goal - hole;
        return glm::length(toGoal) < 0.05f ? glm::vec2(0.0f) : glm::normalize(toGoal);
    }
    return way / length;
}
