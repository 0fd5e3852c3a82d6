// A map change that keeps the old map running (901 steps of 1/30 s of a 2,000-part map, the
// party moved and placed; the destination already loaded) against the same map updated 901
// times directly around the player's view, as the session's update runs the current map. Each
// iteration runs both, in alternating order; the step is hidden from the compiler on both sides.
// Counter: change_over_plain, how many times the plain updates the change takes.
#include "bench/Hide.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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
    // Both maps stay loaded ("definitely soon"): the changes load nothing.
    CLayer* old = game->LoadMap("Bench/Old", 2);
    CLayer* next = game->LoadMap("Bench/New", 2);
    if (!old || !next) {
        delete old;
        delete next;
        state.SkipWithError("a map could not be read");
        return;
    }
    game->AddLayer(next);
    game->SetPlayerLayer(old, -1);
    game->CreatePlayers(old, 1, "$0,0", 0);
    const CKivLayerHolder::SMapChangeRequest leave{SFloatPair{}, CStr("Bench/New"), CStr("$0,0"), true, 1};
    const CKivLayerHolder::SMapChangeRequest back{SFloatPair{}, CStr("Bench/Old"), CStr("$0,0"), false, 1};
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
            const CNetPlayerInfo& player = *game->GetPlayer(0);
            const std::vector<POINT> views{POINT{static_cast<LONG>(std::lround(player.m_ViewTopLeft[0])),
                                                 static_cast<LONG>(std::lround(player.m_ViewTopLeft[1]))}};
            float step = CKivLayerHolder::kRunOnStep;
            bench::Hide(step);
            const auto start = Clock::now();
            for (int i = 0; i < kRunOnSteps; ++i) map->Update(views, step);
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
