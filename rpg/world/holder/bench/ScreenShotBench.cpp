// A saved game's thumbnail (the game updated with no time step, drawn unpresented into an
// 800 x 600 back buffer, and scaled into 250 x 188) against the 1/30 s a frame may take.
// Counter: frame_over_shot is how many thumbnails fit in 1/30 s.
#include "rpg/world/SaveGameStats.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_TakeScreenShot(benchmark::State& state)
{
    EnterMapBenchFolder();
    const auto session = std::make_unique<CLayerHolder>(800, 600);
    CSaveGameStats stats;
    stats.ResetToDefaults();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stats.TakeScreenShot();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(stats.m_ScreenShot.GetPixels());
    }
    const double perShot = seconds / static_cast<double>(state.iterations());
    state.counters["frame_over_shot"] = perShot > 0 ? (1.0 / 30.0) / perShot : 0;
}
BENCHMARK(BM_TakeScreenShot)->Unit(benchmark::kMillisecond);

}  // namespace
