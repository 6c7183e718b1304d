// The analytics client over a long session: the three calls of one played
// level per iteration, into a real file in a fresh data folder. Reports the
// heap the client keeps per level (glibc's in-use bytes, after minus before)
// and the bytes left on disk, which the file's rotation bounds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"

namespace {

std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

void BM_AnalyticsLevels(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gobble-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        platform::Engine engine(platform::EngineConfig{.dataDir = folder});
        platform::Analytics& client = platform::Analytics::Of(engine);
        client.MainMenuLoaded();  // opened, warm
        const std::size_t before = mallinfo2().uordblks;
        int level = 0;
        for (auto _ : state) {
            client.GameplayStarted();
            client.LevelStarted(level++);
            client.LevelCompleted();
        }
        const std::size_t after = mallinfo2().uordblks;
        state.counters["heap_bytes_kept_per_level"] =
            (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(level);
        state.counters["disk_bytes"] = static_cast<double>(FolderBytes(folder));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_AnalyticsLevels)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
