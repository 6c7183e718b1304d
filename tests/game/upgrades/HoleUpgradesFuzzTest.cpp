/*
 * Feeds mutated records to HoleUpgrades::Load through the preference store and checks the levels
 * it ends up with. Each round stores one input, loads it into a new table, compares IsLoaded with
 * whether Load threw, then checks every level against its value list and destroys the table.
 */
#include <gtest/gtest.h>

#include "framework/serialization/FuzzMutator.h"
#include "framework/serialization/SerializationErrors.h"
#include "framework/serialization/SerializationEventsCaller.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace KeldoGames::Serialization;

// Whatever the stored record holds, a load leaves every level inside its table,
// and a load that fails is not marked as loaded.
TEST(HoleUpgradesFuzz, StoredRecordsNeverPutALevelOutsideItsTable) {
    HoleUpgradesData data;
    for (HoleUpgradeType type : AllHoleUpgradeTypes) data.Values(type) = {0, 1, 2, 3};
    // Two entries only, so a stored size level of 2 or 3, fine for the other lists, is already out
    // of range here.
    data._sizes = {1, 2};
    platform::Engine engine{platform::EngineConfig{}};
    HoleUpgrades& table = engine.CreateGameObject("table").AddComponent<HoleUpgrades>();
    table.SetData(data);

    // The starting records cover a full valid one, levels far above and below the tables, and
    // numbers written with spaces or a plus sign.
    FuzzMutator mutator(
        {"_speedLevel!2;_sizeLevel!1;_magnetDistanceLevel!0;_ballSizeLevel!3;_ballSpeedLevel!1;_ballCountLevel!2;"
         "_rocketRadiusesLevel!0;_rocketFrequenciesLevel!1;_lightningRadiusLevel!3;_lightningFrequenciesLevel!2;",
         "_sizeLevel!99;", "_speedLevel!-2147483648;", "_ballCountLevel! 3 ;_speedLevel!+1;"},
        0xb0a7);
    testing::internal::CaptureStderr();  // notes on levels brought back into range
    const int iterations = FuzzMutator::Iterations(3000);
    for (int i = 0; i < iterations; ++i) {
        const std::string input = mutator.Next();
        platform::PlayerPrefs::SetString("HoleUpgrades", input);
        HoleUpgrades& fresh = engine.CreateGameObject("fresh").AddComponent<HoleUpgrades>();
        fresh.SetData(data);
        bool loaded = true;
        // These three errors are accepted outcomes for a broken record; an exception of another
        // type fails the test.
        try {
            fresh.Load();
        } catch (const FormatError&) {
            loaded = false;
        } catch (const OverflowError&) {
            loaded = false;
        } catch (const RecordError&) {
            loaded = false;
        }
        ASSERT_EQ(fresh.IsLoaded(), loaded) << FuzzMutator::Escape(input);
        // Checked after a failed load too, because entries ahead of the bad one may already have
        // been applied.
        for (HoleUpgradeType type : AllHoleUpgradeTypes) {
            const int level = fresh.GetLevel(type);
            ASSERT_GE(level, 0) << FuzzMutator::Escape(input);
            ASSERT_LT(level, static_cast<int>(data.Values(type).size())) << FuzzMutator::Escape(input);
            ASSERT_EQ(fresh.GetValue(type), data.Values(type)[static_cast<std::size_t>(level)]);
        }
        platform::Destroy(fresh.GetGameObject());
        if (i % 64 == 0) engine.RunFrame();  // let the destroyed objects go
    }
    testing::internal::GetCapturedStderr();
}
