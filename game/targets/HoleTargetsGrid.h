#pragma once
#include <vector>

#include "framework/utilities/FloatRange.h"
#include "framework/utilities/Singleton.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

struct LevelData;
namespace platform {
class GameObject;
struct Prefab;
}

// Fills each level with targets: a grid of cells from the level's data, a
// square block of identical targets per cell, and the rectangle in which the
// hole may move and targets may flee (the targets' extent plus Margin).
class HoleTargetsGrid : public KeldoGames::Singleton<HoleTargetsGrid> {
public:
    static constexpr float Margin = 4.0f;
    // Frames after a load at which the memory the old level left is given back.
    static constexpr int ReleaseMemoryAfterFrames = 30;

    // Rebuilds everything for LevelManager's current level.
    void Generate();
    // The same for a given level (tests, tools).
    void Generate(const LevelData& level);

    // The living targets, in creation order.
    const std::vector<platform::Ref<HoleTarget>>& Targets() const { return _targets; }
    int TargetsPointsSum() const;
    KeldoGames::FloatRange GridHorizontalBorders() const { return _gridHorizontalBorders; }
    KeldoGames::FloatRange GridVerticalBorders() const { return _gridVerticalBorders; }
    // Cell anchors [row][column] of the current level.
    const std::vector<std::vector<platform::Ref<platform::GameObject>>>& GridElements() const { return _gridElements; }

private:
    void ClearTargets(const LevelData& next);
    // The template of `next` that can renew this figure of the old crowd, if any.
    static const platform::Prefab* RenewalFor(const LevelData& next, const platform::GameObject& figure);
    // A copy of the template: a figure of the old crowd renewed (inactive
    // until it is activated), or a new one.
    platform::GameObject& NewFigure(const platform::Prefab& figureTemplate);
    // The old crowd's figures the new one did not take.
    void DestroyUnused();
    void RemoveGrid();
    void CreateGrid(const LevelData& level);
    void PopulateGrid(const LevelData& level);
    void ComputeBorders();
    void RemoveTarget(const HoleTarget* target);
    platform::Routine ReleaseMemorySoon();

    std::vector<std::vector<platform::Ref<platform::GameObject>>> _gridElements;
    std::vector<platform::Ref<HoleTarget>> _targets;
    // Figures of the old crowd kept for the new one during Generate, and
    // how far the new one has taken them.
    // Each with what its last target worked out of it, for the next one.
    struct Spare {
        platform::Ref<platform::GameObject> figure;
        HoleTarget::Anatomy anatomy;
    };
    std::vector<Spare> _spare;
    std::size_t _spareTaken = 0;
    platform::RoutineHandle _releaseMemory;
    KeldoGames::FloatRange _gridHorizontalBorders{-Margin, Margin};
    KeldoGames::FloatRange _gridVerticalBorders{-Margin, Margin};
};
