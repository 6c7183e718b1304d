/*
 * Checks how many points each upgrade costs, and how the numbers behind that cost are read from
 * JSON. The loader returns a result that holds either data or a one-line error, so a test looks at
 * the result before it touches the data. NeedAfter then turns a count of upgrades into a need,
 * with a step that itself grows. The shipped file, hand-made values and deliberately broken files
 * are each put through that path.
 */
#include "game/upgrades/UpgradeBarData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "platform/prefs/TempDataFolder.h"

// The shipped needs: 10 for the first pick, and each step one point longer than the
// one before, so that late picks stay rare enough to matter.
TEST(UpgradeBarData, TheShippedFileGivesTenThenAGrowingStep) {
    // This reads the real asset, so retuning the game's numbers means changing the expectations
    // below as well.
    UpgradeBarDataResult result =
        LoadUpgradeBarData(std::filesystem::path(GOBBLE_ASSETS_DIR) / "upgrades" / "upgrade_bar.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.data->NeedAfter(0), 10);
    EXPECT_EQ(result.data->NeedAfter(3), 25);   // 10 + 4 x 3 + 3
    EXPECT_EQ(result.data->NeedAfter(40), 950);  // 10 + 4 x 40 + 780
}

TEST(UpgradeBarData, AGrowingStepClimbsFasterAndNeverWrapsPastTheIntRange) {
    // With n upgrades taken the need is 10 + 5n + 2 * n(n - 1) / 2, so n = 3 gives 10 + 15 + 6 =
    // 31.
    UpgradeBarData data{10, 5, 2};
    // Steps of 5, 7, 9: 10, 15, 22, 31.
    EXPECT_EQ(data.NeedAfter(0), 10);
    EXPECT_EQ(data.NeedAfter(1), 15);
    EXPECT_EQ(data.NeedAfter(2), 22);
    EXPECT_EQ(data.NeedAfter(3), 31);
    UpgradeBarData steep{UpgradeBarData::MaxPoints, UpgradeBarData::MaxPoints, UpgradeBarData::MaxPoints};
    // The true sum is far beyond an int here, so the result has to stop at the largest int instead
    // of wrapping to a negative need.
    EXPECT_EQ(steep.NeedAfter(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(steep.NeedAfter(-3), UpgradeBarData::MaxPoints);  // no negative count of upgrades
}

TEST(UpgradeBarData, AFaultNamesFileAndFieldInOneLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The range cases end their expected text at "to" or "outside", so the upper limit can change
    // without touching them. The misspelt "_pointsUpgradeSteps" must be refused by name rather
    // than skipped.
    const Case cases[] = {
        {R"({"_pointsUpgradeStep": 5})", "_initialTargetPointsCount: is missing"},
        {R"({"_initialTargetPointsCount": 10})", "_pointsUpgradeStep: is missing"},
        {R"({"_initialTargetPointsCount": 0, "_pointsUpgradeStep": 5})", "_initialTargetPointsCount: 0 is outside 1 to"},
        {R"({"_initialTargetPointsCount": 10, "_pointsUpgradeStep": -1})", "_pointsUpgradeStep: -1 is outside 0 to"},
        {R"({"_initialTargetPointsCount": 1000000, "_pointsUpgradeStep": 5})", "_initialTargetPointsCount: 1000000 is outside"},
        {R"({"_initialTargetPointsCount": 10, "_pointsUpgradeStep": 5, "_pointsUpgradeStepGrowth": -2})",
         "_pointsUpgradeStepGrowth: -2 is outside 0 to"},
        {R"({"_initialTargetPointsCount": 10.5, "_pointsUpgradeStep": 5})", "_initialTargetPointsCount: must be a whole number"},
        {R"({"_initialTargetPointsCount": 10, "_pointsUpgradeStep": "5"})", "_pointsUpgradeStep: must be a whole number"},
        {R"({"_initialTargetPointsCount": 10, "_pointsUpgradeStep": 5, "_pointsUpgradeSteps": 2})",
         "_pointsUpgradeSteps"},
        {R"([10, 5])", "must be an object"},
        {R"({"_initialTargetPointsCount": 10,)", "is not valid JSON"},
    };
    TempDataFolder folder;
    const std::filesystem::path file = folder.Path() / "upgrade_bar.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load, and opening it again discards the previous case.
        std::ofstream(file) << c.text;
        UpgradeBarDataResult result = LoadUpgradeBarData(file);
        ASSERT_FALSE(result);
        // Position 0 means that the message begins with the path, not merely that it contains it.
        EXPECT_EQ(result.error.find(file.string() + ": "), 0u) << result.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
    EXPECT_FALSE(LoadUpgradeBarData(folder.Path() / "absent.json"));
}
