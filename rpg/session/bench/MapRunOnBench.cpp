// A map change that keeps the old map running (901 steps of 1/30 s of a 2,000-part map, the
// party moved and placed) against the same map updated 901 times directly, as the session's
// update runs a map that no player sees. Each iteration runs both, in alternating order; the
// step is hidden from the compiler on both sides.
// Counter: change_over_plain, how many times the plain updates the change takes.
#include "rpg/session/tests/PlainCharacterGame.h"
#include "bench/Hide.h"
#include "rpg/session/KivLayerHolder.h"
#include "rpg/world/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kRunOnSteps = 901;

void BM_MapChangeRunOn(benchmark::State& state)
{
    EnterMapBenchFolder();
    auto game = std::make_unique<CPlainCharacterGame>();
    for (const char* name : {"Bench/Old", "Bench/New"})
        if (!WriteBenchMap(("Levels/" + std::string(name) + ".kiv").c_str(), name, 4096, 2000)) {
            state.SkipWithError("a map could not be written");
            return;
        }
    if (!game->StartNewGame(1, "Bench/Old", "$0,0", 0) || !game->GetCurrentActiveLayer()) {
        state.SkipWithError("the game could not start");
        return;
    }
    const CKivLayerHolder::SMapChangeRequest leave{SFloatPair{}, CStr("Bench/New"), CStr("$0,0"), true, 1};
    const CKivLayerHolder::SMapChangeRequest back{SFloatPair{}, CStr("Bench/Old"), CStr("$0,0"), false, 1};
    const std::vector<POINT> noViews;
    double change = 0, plain = 0;
    bool changeFirst = true;
    for (auto _ : state) {
        const auto runChange = [&] {
            const auto start = Clock::now();
            game->ChangeMap(leave);
            change += Seconds(start);
            game->ChangeMap(back);
        };
        const auto runPlain = [&] {
            CLayer* map = game->GetCurrentActiveLayer();
            float step = CKivLayerHolder::kRunOnStep;
            bench::Hide(step);
            const auto start = Clock::now();
            for (int i = 0; i < kRunOnSteps; ++i) map->Update(noViews, step);
            plain += Seconds(start);
        };
        if (changeFirst) {
            runChange();
            runPlain();
        } else {
            runPlain();
            runChange();
        }
        changeFirst = !changeFirst;
    }
    state.counters["change_over_plain"] = plain > 0 ? change / plain : 0;
}
BENCHMARK(BM_MapChangeRunOn)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
