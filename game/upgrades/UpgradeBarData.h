#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The upgrade bar's needs (assets/upgrades/upgrade_bar.json): the points of
// the first fill and how many more each upgrade done asks for.
struct UpgradeBarData {
    // No level comes near this many points; a bigger figure is a typing slip.
    static constexpr int MaxPoints = 100000;

    int _initialTargetPointsCount = 10;
    int _pointsUpgradeStep = 5;
    // Optional: the step itself grows by this much with every upgrade done, for
    // needs that climb faster than linearly. 0 keeps one fixed step.
    int _pointsUpgradeStepGrowth = 0;

    // Points needed to fill the bar once `doneCount` upgrades are done:
    // initial + step x n + growth x n(n-1)/2; never beyond the int range.
    int NeedAfter(int doneCount) const;

    // Every need positive: the first fill 1 to MaxPoints points, the step and
    // its growth 0 to MaxPoints. The first fault as "<file>: <field>: <problem>".
    std::optional<std::string> Validate(const std::string& fileName) const;
};

struct UpgradeBarDataResult {
    std::optional<UpgradeBarData> data;
    std::string error;  // the one line start-up prints before exiting with status 1
    explicit operator bool() const { return data.has_value(); }
};

// Reads and validates the file. Keys:
//   _initialTargetPointsCount   whole number, points of the first fill
//   _pointsUpgradeStep          whole number, points added per upgrade done
//   _pointsUpgradeStepGrowth    optional whole number, default 0
UpgradeBarDataResult LoadUpgradeBarData(const std::filesystem::path& file);
