/*
 * Works out how many points each fill of the bar needs, and reads those figures from a data file.
 * Loading goes from parsing to Validate, and either can end it with an error text in place of
 * data. The ranges Validate enforces are what keep NeedAfter at 1 or more and never falling as
 * upgrades are done.
 */
#include "game/upgrades/UpgradeBarData.h"

#include <algorithm>
#include <limits>

#include "platform/core/DataFile.h"

// A negative count is treated as 0. With 10 initial points, a step of 5 and a growth of 2, three
// upgrades need 10 + 15 + 2 x 3 = 31. The growth term is 0 for the first upgrade, which adds just
// the plain step.
int UpgradeBarData::NeedAfter(int doneCount) const {
    const double n = std::max(0, doneCount);
    // In doubles: exact wherever the result fits an int, and no overflow before the cap.
    const double need = static_cast<double>(_initialTargetPointsCount) + static_cast<double>(_pointsUpgradeStep) * n +
                        static_cast<double>(_pointsUpgradeStepGrowth) * (n * (n - 1.0) / 2.0);
    return static_cast<int>(std::min(need, static_cast<double>(std::numeric_limits<int>::max())));
}

std::optional<std::string> UpgradeBarData::Validate(const std::string& fileName) const {
    struct Field {
        const char* name;
        int value;
        int lowest;
    };
    // Checked in this order, and the first field out of range is the one reported. Only the
    // initial count must be at least 1; a step or growth of 0 gives a flat or linear climb.
    for (const Field& f : {Field{"_initialTargetPointsCount", _initialTargetPointsCount, 1},
                           Field{"_pointsUpgradeStep", _pointsUpgradeStep, 0},
                           Field{"_pointsUpgradeStepGrowth", _pointsUpgradeStepGrowth, 0}}) {
        if (f.value < f.lowest || f.value > MaxPoints)
            return fileName + ": " + f.name + ": " + std::to_string(f.value) + " is outside " +
                   std::to_string(f.lowest) + " to " + std::to_string(MaxPoints) + " points";
    }
    return std::nullopt;
}

UpgradeBarDataResult LoadUpgradeBarData(const std::filesystem::path& file) {
    UpgradeBarDataResult result;
    UpgradeBarData data;
    try {
        const platform::DataReader document = platform::DataReader::Load(file);
        if (!document.Json().is_object()) document.Fail("", "must be an object of named values");
        // A misspelt field would otherwise be read as absent and its default used.
        document.OnlyKeys({"_initialTargetPointsCount", "_pointsUpgradeStep", "_pointsUpgradeStepGrowth"});
        data._initialTargetPointsCount = document.Int("_initialTargetPointsCount");
        data._pointsUpgradeStep = document.Int("_pointsUpgradeStep");
        // The 0 passed here is the default that makes this key optional.
        data._pointsUpgradeStepGrowth = document.Int("_pointsUpgradeStepGrowth", 0);
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    if (auto error = data.Validate(file.string())) {
        result.error = *error;
        return result;
    }
    // Set only after both checks have passed, so a result that tests true holds validated data and
    // an empty error.
    result.data = data;
    return result;
}
