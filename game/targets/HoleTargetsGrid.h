#pragma once
#include <vector>

#include "framework/utilities/FloatRange.h"
#include "framework/utilities/Singleton.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

struct LevelData;
namespace platform {
class GameObject;
}

// Fills each level with targets: a grid of cells from the level's data, a
// square block of identical targets per cell, and the rectangle in which the
// hole may move and targets may flee (the targets' extent plus Margin).
class HoleTargetsGrid : public KeldoGames::Singleton<HoleTargetsGrid> {
public:
    static constexpr float Margin = 4.0f;
    // Frames after a load at which the memory the old level left is given back.
    static constexpr int ReleaseMemoryAfterFrames = 30;

    // How many figures a level's draw places: the mean and the variance
    // over its random blocks.
    struct CrowdSpread {
        double mean = 0.0, variance = 0.0;
    };
    static CrowdSpread Spread(const LevelData& level);
    // The crowd a load of the level is kept ready for: all but the rarest
    // draws (three standard deviations above the mean).
    static int LikelyCrowd(const LevelData& level);
    // Figures made ready (built or renewed) for the next load, at most: in
    // each of the frames after a load (but its first ones, which meet the
    // new crowd) until its memory is given back, and in a later frame that
    // collected a target.
    static constexpr int ReadyAfterLoadFrom = 2;
    static constexpr int ReadyPerFrameAfterLoad = 8;
    static constexpr int ReadyPerCollectingFrame = 1;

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
    // Figures held out of play for the next load (inactive), and how many
    // of them are renewed already.
    std::size_t ReadyFigures() const { return _ready.size(); }
    std::size_t RenewedReadyFigures() const;

    void LateUpdate() override;

private:
    void ClearTargets(const LevelData& next);
    // Readies one figure for the next load: a kept one renewed, or a new one
    // built and renewed while the crowd is below the likely one. False when
    // there is nothing to do.
    bool ReadyOne();
    // The template of `next` that can renew this figure of the old crowd, if any.
    static const platform::Prefab* RenewalFor(const LevelData& next, const platform::GameObject& figure);
    // A copy of the template: a figure of the old crowd or a ready one,
    // renewed (inactive until it is activated), or a new one.
    platform::GameObject& NewFigure(const platform::Prefab& figureTemplate);
    // The old crowd's figures the new one did not take: kept ready for the
    // next load up to the likely crowd, the rest destroyed.
    void KeepOrDestroyUnused(const LevelData& level);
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
    // Each with what its last target worked out of it, for the next one,
    // and whether it is renewed already (made ready between loads).
    struct Spare {
        platform::Ref<platform::GameObject> figure;
        HoleTarget::Anatomy anatomy;
        bool renewed = false;
        // The old crowd's target on it, destroyed just before the figure is
        // renewed or put aside: its successor then takes its room, not some
        // other figure's (freed all at once, a crowd's targets came back in
        // another order at every load, each further from its figure).
        platform::Ref<HoleTarget> target;
    };
    // Destroys the old target on a spare, keeping what it worked out.
    static void RetireTarget(Spare& spare);
    std::vector<Spare> _spare;
    std::size_t _spareTaken = 0;
    // Between loads: figures out of play, inactive, for the next load, so
    // that it renews what it needs instead of building it. A frame that
    // collects a target (a frame with work of its own, whose figure goes
    // soon) readies a few of them.
    std::vector<Spare> _ready;
    platform::Prefab _readyTemplate;  // the current level's renewable template, if any
    int _likelyCrowd = 0;
    unsigned _collectionsSeen = 0;
    int _framesSinceLoad = 0;
    // What was collected and destroyed since the load, to tell the crowd
    // that a next load can renew without a walk over it.
    unsigned _collectionsAtLoad = 0;
    int _removedSinceLoad = 0;
    platform::RoutineHandle _releaseMemory;
    KeldoGames::FloatRange _gridHorizontalBorders{-Margin, Margin};
    KeldoGames::FloatRange _gridVerticalBorders{-Margin, Margin};
};
