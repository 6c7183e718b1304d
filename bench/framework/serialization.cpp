// Costs of stored state: writing and reading value texts, packing and unpacking
// the upgrade table's record, the per-frame upgrade lookups, and one flush of the
// preference store to disk (what every upgrade pays).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "framework/serialization/SerializationUtils.h"
#include "framework/serialization/Serializer.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

using namespace KeldoGames::Serialization;
using SU = SerializationUtils;

namespace {

// Ten entries, each a name, '!', the level and ';'. The unpacking, packing and flush benchmarks
// share this text, so their figures describe the same data.
const char* kRecord =
    "_speedLevel!2;_sizeLevel!5;_magnetDistanceLevel!1;_ballSizeLevel!0;_ballSpeedLevel!3;_ballCountLevel!2;"
    "_rocketRadiusesLevel!0;_rocketFrequenciesLevel!1;_lightningRadiusLevel!0;_lightningFrequenciesLevel!2;";

void BM_WriteFloat(benchmark::State& state) {
    float value = 1234.5678f;
    for (auto _ : state) benchmark::DoNotOptimize(SU::FromObjectToString(value));
}

void BM_ReadVector3(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SU::FromStringToObject<glm::vec3>("(1.0000000, -2.5000000, 1000.1250000)"));
}

// Covers both halves of a load: splitting the record into named texts, then parsing each text as
// an int. The levels add up to 16, and handing the sum to DoNotOptimize keeps the parsing from
// being dropped as unused.
void BM_UnpackUpgradeRecord(benchmark::State& state) {
    for (auto _ : state) {
        StatesDictionary states = Serializer::GetStateDictinaryFromSerializableString(kRecord);
        int sum = 0;
        for (const auto& [name, text] : states) sum += SU::FromStringToObject<int>(*text);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PackUpgradeRecord(benchmark::State& state) {
    // Unpacked once before the loop, so only the packing is timed.
    StatesDictionary states = Serializer::GetStateDictinaryFromSerializableString(kRecord);
    for (auto _ : state) benchmark::DoNotOptimize(Serializer::GetSerializableStringFromStatesDictionary(states));
}

void BM_UpgradeLookups(benchmark::State& state) {
    platform::Engine engine;
    HoleUpgradesData data;
    // Every upgrade type gets the same eight values, so the lookups below run against a filled
    // table.
    for (HoleUpgradeType type : AllHoleUpgradeTypes) data.Values(type) = {0, 1, 2, 3, 4, 5, 6, 7};
    HoleUpgrades& table = engine.CreateGameObject("table").AddComponent<HoleUpgrades>();
    table.SetData(data);
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetValue(HoleUpgradeType::Speed));
        benchmark::DoNotOptimize(table.GetLevel(HoleUpgradeType::MagnetDistance));
        benchmark::DoNotOptimize(table.HasUpgrade());
    }
}

void BM_PrefsFlush(benchmark::State& state) {
    // The process id in the name keeps benchmark runs going on at the same time out of each
    // other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("gobble-bench-" + std::to_string(::getpid()));
    {
        // Lives in its own scope so that the store is destroyed before its folder is removed. The
        // entries are set ahead of the loop, which leaves Save as the only timed call.
        platform::Prefs prefs(folder);
        prefs.SetInt("CurrentLevel", 12);
        prefs.SetString("HoleUpgrades", kRecord);
        prefs.SetString("FirstRunDate", "2026-12-22 18:40:00");
        for (auto _ : state) benchmark::DoNotOptimize(prefs.Save());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_WriteFloat);
BENCHMARK(BM_ReadVector3);
BENCHMARK(BM_UnpackUpgradeRecord);
BENCHMARK(BM_PackUpgradeRecord);
BENCHMARK(BM_UpgradeLookups);
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
