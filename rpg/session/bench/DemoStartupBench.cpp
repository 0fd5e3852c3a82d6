// The game's start-up on the demo adventure, from the game object's creation (the engine's
// start-up, then the game data loaded) to its first drawn frame, against a plain read of every
// file of the demo: how much the start-up adds to reading its data.
// Counter: startup_over_read is how many plain reads of the whole demo one start-up takes.
#include "rpg/session/GameCreation.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/session/bench/DemoBenchGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

double g_ReadSeconds = 0.0;  // one plain read of the demo, from BM_ReadEveryDemoFile

void BM_ReadEveryDemoFile(benchmark::State& state)
{
    if (!EnterDemoBenchGame()) {
        state.SkipWithError("no demo");
        return;
    }
    std::vector<char> buffer;
    std::uint64_t     bytes = 0;
    const auto        start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("Data")) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            buffer.resize(static_cast<std::size_t>(entry.file_size()));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            bytes += static_cast<std::uint64_t>(in.gcount());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    g_ReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ReadEveryDemoFile)->Unit(benchmark::kMillisecond);

void BM_StartUpToTheFirstFrame(benchmark::State& state)
{
    if (!EnterDemoBenchGame()) {
        state.SkipWithError("no demo");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CreateGameSession();
        GetGame()->SetActive(true);
        GetGame()->Draw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        delete GetGame();
        state.ResumeTiming();
    }
    const double perStart = seconds / static_cast<double>(state.iterations());
    state.counters["startup_over_read"] = g_ReadSeconds > 0 ? perStart / g_ReadSeconds : 0;
}
BENCHMARK(BM_StartUpToTheFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
