/*
 * Checks upgrade levels from start to finish: they begin at zero, climb one step per Upgrade up to
 * the end of their list, are saved as one text record in the preferences, and are restored when a
 * later run opens the same folder. Small tables made in memory feed most tests, while the shipped
 * JSON asset serves those that need real numbers. A run builds an engine and loads its scene in
 * its constructor, so saved levels are already applied when a test first reads the table.
 * Preferences outlive a run within a folder, so tests that share one either rely on the old record
 * or clear it. The last tests give the loader broken JSON and compare its error text.
 */
#include "game/upgrades/HoleUpgrades.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "framework/serialization/SerializationEventsCaller.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"

using platform::Engine;
using platform::EngineConfig;
using platform::PlayerPrefs;
using T = HoleUpgradeType;

namespace {

// The ".." parts are folded as text, without looking at the disk, so the path names the asset
// directly and reads cleanly in error messages.
const std::filesystem::path kAssetFile =
    (std::filesystem::path(GOBBLE_FIXTURES_DIR) / ".." / ".." / "assets" / "upgrades" / "hole_upgrades.json").lexically_normal();

// Gives all types the same list, then forces the first ball count to 0, the start the loader also
// demands. Uniform({1, 2, 4}) therefore yields ball counts {0, 2, 4}. The list must hold at least
// one entry, because index 0 is written without a check.
HoleUpgradesData Uniform(std::vector<float> values) {
    HoleUpgradesData data;
    for (T type : AllHoleUpgradeTypes) data.Values(type) = values;
    data._ballCounts[0] = 0;
    return data;
}

// One game run: an engine over the data folder and the upgrade table's object,
// loaded at creation as the game scene does it.
struct GameRun {
    // The scene builder keeps a reference to data, and several callers pass a temporary. That
    // works because the scene is built inside this constructor; loading scene 1 again later would
    // need data to be still alive.
    explicit GameRun(const std::filesystem::path& folder, const HoleUpgradesData& data)
        : engine(EngineConfig{.dataDir = folder}) {
        engine.RegisterScene(1, "Game", [&data](platform::Scene& scene) {
            platform::GameObject& object = scene.CreateGameObject("HoleUpgrades");
            object.AddComponent<KeldoGames::Serialization::SerializationEventsCaller>();
            object.AddComponent<HoleUpgrades>().SetData(data);
        });
        engine.LoadSceneImmediate(1);
        engine.RunFrame();
    }
    HoleUpgrades& Table() { return *HoleUpgrades::Instance(); }
    Engine engine;
};

}  // namespace

// The list starts with 0 so that one expected value fits all types, including the ball count,
// whose first entry is forced to 0 anyway.
TEST(HoleUpgrades, AFreshTableStartsAtLevelZeroWithEveryUpgradeOpen) {
    TempDataFolder folder;
    GameRun run(folder.Path(), Uniform({0, 1, 2}));
    HoleUpgrades& table = run.Table();
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.DoneCount(), 0);
    EXPECT_TRUE(table.HasUpgrade());
    for (T type : AllHoleUpgradeTypes) {
        EXPECT_FALSE(table.IsMax(type));
        EXPECT_EQ(table.GetLevel(type), 0);
        EXPECT_EQ(table.GetValue(type), 0);
    }
}

// The third Upgrade finds Speed at the end of {1, 2, 4}: level 2 and value 4 stay, yet the event
// and the save still happen.
TEST(HoleUpgrades, UpgradeAdvancesToTheLastLevelAnnouncesThenSavesWithAFlush) {
    TempDataFolder folder;
    GameRun run(folder.Path(), Uniform({1, 2, 4}));
    HoleUpgrades& table = run.Table();
    std::vector<std::string> heard;
    table.UpgradeEvent.Subscribe([&](T type, float value) {
        // Subscribers run before the save: they see the new level, the store the old one.
        heard.push_back(std::string(HoleUpgradeTypeName(type)) + " " + std::to_string(static_cast<int>(value)) +
                        " level " + std::to_string(run.Table().GetLevel(type)) + " stored " +
                        PlayerPrefs::GetString("HoleUpgrades", "(none)").substr(0, 13));
    });
    // Flushes are counted from here, so whatever start-up wrote does not matter. Three Upgrade
    // calls must add exactly three.
    const int flushes = run.engine.GetPrefs().FlushCount();
    table.Upgrade(T::Speed);
    table.Upgrade(T::Speed);
    EXPECT_TRUE(table.IsMax(T::Speed));
    table.Upgrade(T::Speed);  // at the last level: same value, still announced and saved
    EXPECT_EQ(table.GetLevel(T::Speed), 2);
    EXPECT_EQ(table.GetValue(T::Speed), 4);
    EXPECT_THAT(heard, testing::ElementsAre("Speed 2 level 1 stored (none)", "Speed 4 level 2 stored _speedLevel!1",
                                            "Speed 4 level 2 stored _speedLevel!2"));
    EXPECT_EQ(run.engine.GetPrefs().FlushCount(), flushes + 3);
    // Counts levels gained, not calls made: three calls, but only two moved the level.
    EXPECT_EQ(table.DoneCount(), 2);
    // The record lists all ten levels as name!level; in a fixed order, zeros included. Renaming an
    // entry would make levels already saved under the old name unreadable.
    EXPECT_EQ(PlayerPrefs::GetString("HoleUpgrades"),
              "_speedLevel!2;_sizeLevel!0;_magnetDistanceLevel!0;_ballSizeLevel!0;_ballSpeedLevel!0;"
              "_ballCountLevel!0;_rocketRadiusesLevel!0;_rocketFrequenciesLevel!0;_lightningRadiusLevel!0;"
              "_lightningFrequenciesLevel!0;");
}

// A one-entry list is finished from the start, so only the rocket radius can still grow, and a
// single step on it closes the whole table.
TEST(HoleUpgrades, HasUpgradeEndsWhenEveryListIsAtItsLastLevel) {
    TempDataFolder folder;
    HoleUpgradesData data = Uniform({0});  // one entry: at the last level from the start
    data._rocketRadiuses = {1, 2};
    GameRun run(folder.Path(), data);
    HoleUpgrades& table = run.Table();
    EXPECT_TRUE(table.IsMax(T::Speed));
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::Speed), std::nullopt);
    EXPECT_TRUE(table.HasUpgrade());
    table.Upgrade(T::RocketRadius);
    EXPECT_FALSE(table.HasUpgrade());
}

TEST(HoleUpgrades, ImprovementTextsMeasureTheNextStepAndRoundHalvesToEven) {
    struct Case {
        std::vector<float> values;
        int level;
        const char* percent;
    };
    const Case cases[] = {
        {{7, 8}, 0, "+12%"},       {{5, 8}, 0, "+38%"},      {{10, 12}, 0, "+17%"},  {{4, 8}, 0, "+50%"},
        {{0, 0.2f}, 0, "+100%"},   {{0, 0}, 0, "+0%"},       {{3, 3}, 0, "+0%"},     {{1, 6, 6.5f}, 1, "+8%"},
    };
    TempDataFolder folder;
    for (const Case& c : cases) {
        HoleUpgradesData data = Uniform({0});
        data._magnetDistances = c.values;
        data._ballCounts = {0, 1, 3};
        GameRun run(folder.Path(), data);
        HoleUpgrades& table = run.Table();
        for (int i = 0; i < c.level; ++i) table.Upgrade(T::MagnetDistance);
        EXPECT_EQ(table.GetNextUpgradeImprovement(T::MagnetDistance), c.percent) << c.values[0] << " " << c.values[1];
        // The runs share one folder, so a level saved by this case would otherwise be loaded by
        // the next run.
        PlayerPrefs::DeleteAll();
    }
    HoleUpgradesData data = Uniform({0});
    data._ballCounts = {0, 1, 3};
    data._speeds = {0, 2.5f, 6};  // count form is for BallCount only
    GameRun run(folder.Path(), data);
    HoleUpgrades& table = run.Table();
    // The ball count shows the plain difference to the next level: 1 - 0, then 3 - 1, then no text
    // at the end of the list.
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::BallCount), "+1");
    table.Upgrade(T::BallCount);
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::BallCount), "+2");
    table.Upgrade(T::BallCount);
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::BallCount), std::nullopt);
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::Speed), "+100%");
}

// The 2.5 is the telling half: rounding halves up would give +3 here, while 3.5 becomes +4 under
// either rule.
TEST(HoleUpgrades, TheCountFormRoundsHalvesToEven) {
    HoleUpgradesData data = Uniform({0});
    data._ballCounts = {0, 2.5f, 6};  // gains 2.5 and 3.5
    TempDataFolder folder;
    GameRun run(folder.Path(), data);
    HoleUpgrades& table = run.Table();
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::BallCount), "+2");
    table.Upgrade(T::BallCount);
    EXPECT_EQ(table.GetNextUpgradeImprovement(T::BallCount), "+4");
}

// The values 10 and -1 lie just outside the ten types. Upgrade must throw before it changes or
// saves anything, hence the checks at the end that no level was gained and no record exists.
TEST(HoleUpgrades, UnknownTypesAreRefused) {
    TempDataFolder folder;
    GameRun run(folder.Path(), Uniform({0, 1}));
    HoleUpgrades& table = run.Table();
    for (T bad : {static_cast<T>(10), static_cast<T>(-1)}) {
        // The matcher needs something it can call, so the call is wrapped in a lambda; the message
        // must match in full.
        EXPECT_THAT([&] { table.GetValue(bad); },
                    testing::ThrowsMessage<std::invalid_argument>("Unknown upgrade type"));
        EXPECT_THROW(table.GetLevel(bad), std::invalid_argument);
        EXPECT_THROW(table.IsMax(bad), std::invalid_argument);
        EXPECT_THROW(table.Upgrade(bad), std::invalid_argument);
        EXPECT_THROW(table.GetNextUpgradeImprovement(bad), std::invalid_argument);
    }
    EXPECT_EQ(table.DoneCount(), 0);
    EXPECT_FALSE(table.IsSaved());
}

TEST(HoleUpgrades, LevelsComeBackInTheNextRunAndOutOfRangeOnesAreBroughtIntoTheTable) {
    TempDataFolder folder;
    auto data = LoadHoleUpgradesData(kAssetFile);
    ASSERT_TRUE(data) << data.error;
    {
        // The inner block ends this run before the next one opens the same folder, so the levels
        // can only come back through the saved record.
        GameRun first(folder.Path(), *data.data);
        for (T type : {T::Size, T::Size, T::BallCount, T::LightningFrequency}) first.Table().Upgrade(type);
    }
    {
        GameRun second(folder.Path(), *data.data);
        HoleUpgrades& table = second.Table();
        EXPECT_EQ(table.GetLevel(T::Size), 2);
        EXPECT_EQ(table.GetLevel(T::BallCount), 1);
        EXPECT_EQ(table.GetLevel(T::LightningFrequency), 1);
        EXPECT_EQ(table.DoneCount(), 4);
        EXPECT_EQ(table.GetValue(T::Size), data.data->_sizes[2]);
    }
    // A record missing some names restores the others; levels past a shortened
    // table (or below zero) are brought back into it at load.
    {
        // Replaces the record as a whole, so the lightning level saved earlier is gone and must
        // read 0 again. Of the rest, 99 drops to the last size level, -3 rises to 0, and 4 is
        // within range and stays.
        platform::Prefs prefs(folder.Path());
        prefs.SetString("HoleUpgrades", "_sizeLevel!99;_ballCountLevel!-3;_speedLevel!4;");
    }
    // Capture has to start before the run is built, because loading happens in its constructor.
    testing::internal::CaptureStderr();
    GameRun third(folder.Path(), *data.data);
    std::string err = testing::internal::GetCapturedStderr();
    HoleUpgrades& table = third.Table();
    EXPECT_EQ(table.GetLevel(T::Speed), 4);
    EXPECT_EQ(table.GetLevel(T::Size), static_cast<int>(data.data->_sizes.size()) - 1);
    EXPECT_TRUE(table.IsMax(T::Size));
    EXPECT_EQ(table.GetLevel(T::BallCount), 0);
    EXPECT_EQ(table.GetLevel(T::LightningFrequency), 0);
    // The warning quotes the level as it was stored, not the one it was changed to.
    EXPECT_THAT(err, testing::HasSubstr("_sizeLevel 99"));
    EXPECT_THAT(err, testing::HasSubstr("_ballCountLevel -3"));
}

// Entries are applied from left to right until one fails to parse. Speed keeps its 2, and the
// magnet entry after the bad one is not reached, so it stays at 0. Four entries per list keep
// level 2 in range, so no correction blurs the result.
TEST(HoleUpgrades, AMalformedRecordLeavesTheTableUnloaded) {
    TempDataFolder folder;
    {
        platform::Prefs prefs(folder.Path());
        prefs.SetString("HoleUpgrades", "_speedLevel!2;_sizeLevel!two;_magnetDistanceLevel!1;");
    }
    testing::internal::CaptureStderr();
    GameRun run(folder.Path(), Uniform({0, 1, 2, 3}));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("'two' is not a valid std::int32_t"));
    EXPECT_FALSE(run.Table().IsLoaded());
    EXPECT_EQ(run.Table().GetLevel(T::Speed), 2);  // applied before the bad entry
    EXPECT_EQ(run.Table().GetLevel(T::MagnetDistance), 0);
}

// Walks each list to its end and demands that the text shown to the player never rounds to
// nothing. A step from 100 to 100.4 would fail, as 0.4/100.4 reads +0%.
TEST(HoleUpgradesData, TheDesignedTablesAreValidAndEveryLevelIsARealStep) {
    auto result = LoadHoleUpgradesData(kAssetFile);
    ASSERT_TRUE(result) << result.error;
    const HoleUpgradesData& data = *result.data;
    EXPECT_EQ(data._serializationSettings.Key(), "HoleUpgrades");
    GameRun run({}, data);  // a store in memory: this walks every level, saving each
    HoleUpgrades& table = run.Table();
    for (T type : AllHoleUpgradeTypes) {
        EXPECT_GE(data.Values(type).size(), 7u) << HoleUpgradeTypeName(type);
        while (!table.IsMax(type)) {
            auto text = table.GetNextUpgradeImprovement(type);
            ASSERT_TRUE(text.has_value());
            EXPECT_NE(*text, "+0%") << HoleUpgradeTypeName(type) << " level " << table.GetLevel(type);
            // The ball count uses the form without a percent sign, so it needs its own check.
            EXPECT_NE(*text, "+0") << HoleUpgradeTypeName(type) << " level " << table.GetLevel(type);
            table.Upgrade(type);
        }
    }
    EXPECT_FALSE(table.HasUpgrade());
    // The power-ups start locked.
    for (T lockedAtZero : {T::BallCount, T::RocketFrequency, T::LightningFrequency})
        EXPECT_EQ(data.Values(lockedAtZero)[0], 0) << HoleUpgradeTypeName(lockedAtZero);
    // 1 is also the lowest magnet value the loader accepts.
    EXPECT_EQ(data._magnetDistances[0], 1.0f);
}

// Each bad table differs from a valid one by a single appended field, so its error can come from
// that field alone.
TEST(HoleUpgradesData, BadTablesAreRefusedInOneLineNamingFileAndField) {
    auto tables = [](const std::string& replace) {
        // The object is left open so that a field can be appended before the closing brace. A
        // field named twice takes its later value, which is how a case overrides a list; the added
        // text must begin with a comma.
        std::string text = R"({"_speeds": [1, 2], "_sizes": [1, 2], "_magnetDistances": [1, 2], "_ballSizes": [1],
            "_ballSpeeds": [1], "_ballCounts": [0, 1], "_rocketRadiuses": [1], "_rocketFrequencies": [0, 0.5],
            "_lightningRadiuses": [1], "_lightningFrequencies": [0, 1])";
        return text + replace + "}";
    };
    struct Case {
        std::string text;
        const char* error;
    };
    // The order of the checks shows in the messages. For [0, -0.5] the drop below the previous
    // level is reported before the range, while [-1, -0.5] already fails at index 0. A rate may be
    // 0 only at the first level. 1e39 fits a double but not a float, so the loader reports the
    // field; 1e999 overflows even a double, so the parser rejects the text and gives a position.
    const Case cases[] = {
        {tables(R"(, "_sizes": [])"), ": _sizes: the list is empty"},
        {tables(R"(, "_speeds": [3, 2])"), ": _speeds[1]: 2 is below the level before it (3)"},
        {tables(R"(, "_ballCounts": [1, 2])"), ": _ballCounts[0]: 1 must be 0"},
        {tables(R"(, "_rocketFrequencies": [0, 0])"), ": _rocketFrequencies[1]: 0 is not a positive rate"},
        {tables(R"(, "_lightningFrequencies": [0, -0.5])"),
         ": _lightningFrequencies[1]: -0.5 is below the level before it"},
        {tables(R"(, "_lightningFrequencies": [-1, -0.5])"), ": _lightningFrequencies[0]: must be from 0 to 10, not -1"},
        // Every table within its designer range; a ball count the physics
        // cannot hold (10 000 crashed it), a hole that cannot move, a rate
        // that waits for ever, a magnet that shrinks the pull.
        {tables(R"(, "_ballCounts": [0, 10000])"), ": _ballCounts[1]: must be from 0 to 50, not 10000"},
        {tables(R"(, "_speeds": [0, 1])"), ": _speeds[0]: must be from 0.1 to 50, not 0"},
        {tables(R"(, "_speeds": [1, 51])"), ": _speeds[1]: must be from 0.1 to 50, not 51"},
        {tables(R"(, "_sizes": [1, 11])"), ": _sizes[1]: must be from 0.1 to 10, not 11"},
        {tables(R"(, "_magnetDistances": [0.5, 2])"), ": _magnetDistances[0]: must be from 1 to 10, not 0.5"},
        {tables(R"(, "_ballSizes": [1, 6])"), ": _ballSizes[1]: must be from 0.1 to 5, not 6"},
        {tables(R"(, "_ballSpeeds": [-1])"), ": _ballSpeeds[0]: must be from 0.1 to 50, not -1"},
        {tables(R"(, "_rocketRadiuses": [1, 21])"), ": _rocketRadiuses[1]: must be from 0.1 to 20, not 21"},
        {tables(R"(, "_rocketFrequencies": [0, 0.001])"), ": _rocketFrequencies[1]: must be from 0.01 to 10, not 0.001"},
        {tables(R"(, "_lightningRadiuses": [0.05])"), ": _lightningRadiuses[0]: must be from 0.1 to 20, not 0.05"},
        {tables(R"(, "_lightningFrequencies": [0, 11])"), ": _lightningFrequencies[1]: must be from 0.01 to 10, not 11"},
        {tables(R"(, "_sizes": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1])"),
         ": _sizes: has 65 levels; at most 64"},
        {tables(R"(, "_speed": [1])"), ": _speed: is not a known field"},
        {tables(R"(, "serialization": {"key": "K", "loadOnAwak": true})"), ": serialization.loadOnAwak: is not a known field"},
        {tables(R"(, "_ballSizes": [1, "big"])"), ": _ballSizes[1]: must be a number, not a text"},
        {tables(R"(, "_ballSizes": 3)"), ": _ballSizes: must be a list of numbers, not a number"},
        {tables(R"(, "_ballSizes": [1e39])"), ": _ballSizes[0]: is out of range"},
        {tables(R"(, "_ballSizes": [1e999])"), ": is not valid JSON (line 3, column 88: number overflow parsing '1e999')"},
        {tables(R"(, "serialization": {"key": 5})"), ": serialization.key: must be a text, not a number"},
        {tables(R"(, "serialization": {"loadOnAwake": 1})"), ": serialization.loadOnAwake: must be true or false"},
        {tables(R"(, "serialization": {"key": ""})"), ": serialization.key: must not be empty"},
        {R"({"_speeds": [1]})", ": _sizes: is missing"},
        {R"({"_speeds": [1], )", ": is not valid JSON (line 1, column 18)"},
        {"[]", ": must be an object, not a list"},
    };
    TempDataFolder folder;
    const std::string bad = folder.File("bad.json").string();
    for (const Case& c : cases) {
        folder.Write("bad.json", c.text);
        auto result = LoadHoleUpgradesData(bad);
        EXPECT_FALSE(result);
        // Compares only the start, since the parser may add its own detail after the position. The
        // message must still fit on one line.
        EXPECT_THAT(result.error, testing::StartsWith(bad + c.error)) << c.text;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
    EXPECT_EQ(LoadHoleUpgradesData(folder.File("missing.json")).error,
              folder.File("missing.json").string() + ": is missing");
    // The unchanged base must load, otherwise the cases above could fail for a reason of their
    // own. It has no serialization block, so the key falls back to HoleUpgrades.
    folder.Write("good.json", tables(""));
    auto good = LoadHoleUpgradesData(folder.File("good.json"));
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.data->_rocketFrequencies, (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(good.data->_serializationSettings.Key(), "HoleUpgrades");
}
