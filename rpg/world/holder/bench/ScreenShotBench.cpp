// A saved game's thumbnail (the game updated with no time step, drawn unpresented into an
// 800 x 600 back buffer, and scaled into 250 x 188) while the game plays a 4096 x 4096 map of
// 5,000 parts, against the 1/30 s a frame may take.
// Counter: frame_over_shot is how many thumbnails fit in 1/30 s.
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

void BM_TakeScreenShot(benchmark::State& state)
{
    EnterMapBenchFolder();
    if (!WriteBenchMap("Levels/Shot.kiv", "Shot", 4096, 5000)) {
        state.SkipWithError("the map could not be written");
        return;
    }
    const auto session = std::make_unique<CTestLayerHolder>(800, 600);
    CLayer* map = session->LoadMap("Shot", 0);
    if (!map) {
        state.SkipWithError("the map could not be read");
        return;
    }
    session->SetPlayerLayer(map, 0);
    session->SetInGame(true);
    session->MoveViewTo(2048.0f, 2048.0f, 0, 0);
    CSaveGameStats stats;
    stats.ResetToDefaults();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stats.TakeScreenShot();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(stats.m_ScreenShot.GetPixels());
        benchmark::ClobberMemory();
    }
    const double perShot = seconds / static_cast<double>(state.iterations());
    state.counters["frame_over_shot"] = perShot > 0 ? (1.0 / 30.0) / perShot : 0;
}
BENCHMARK(BM_TakeScreenShot)->Unit(benchmark::kMillisecond);

}  // namespace
