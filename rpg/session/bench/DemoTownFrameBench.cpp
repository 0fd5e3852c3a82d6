// A frame of the demo's town with 20 characters on screen (the hero and 19 patrolling goblins)
// and the HUD, alone and with the character window open over the map: one update step of 1/30 s
// and one draw into the 800 x 600, 16-bit back buffer, against a memcpy of such a frame. A frame
// must fit the 1/30 s a frame may take, the slow ones too.
// The flip's wait for the display's refresh runs on the headless virtual clock, so the times are
// the frame's own work. Counters: median_ms and p99_ms are the 50th and 99th percentiles of the
// frames' times; p99_over_budget divides the latter by 1/30 s (below 1 when the slowest frames
// fit); frame_over_copy is a mean frame over a copy.
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/bench/DemoBenchGame.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "bench/Hide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr float  kStep = 1.0f / 30.0f;
constexpr int    kGoblins = 19;
constexpr std::size_t kFrameBytes = 800 * 600 * 2;

double g_CopySeconds = 0.0;  // one copy of a frame, from BM_CopyAFrame

void BM_CopyAFrame(benchmark::State& state)
{
    std::vector<std::uint8_t> from(kFrameBytes, bench::Opaque<std::uint8_t>(7)), to(kFrameBytes);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    g_CopySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(kFrameBytes) * state.iterations());
}
BENCHMARK(BM_CopyAFrame);

// Goblins that patrol round where they stand, in a ring round the hero, seeing nobody.
void AddPatrollingGoblins(CLayerHolder& game)
{
    CLayer*             map = game.GetCurrentActiveLayer();
    CLayerPart*         hero = game.GetFirstPlayerCharacter();
    const std::uint32_t model = GetModelList().FindIndexByName("Goblin", 0);
    SFloatPoint centre;
    hero->GetMapPosition(centre);
    for (int i = 0; i < kGoblins; ++i) {
        auto* goblin = static_cast<CEntityWalking*>(CModel::CreateEntity(model, CEntityWalking::GetStaticClassInfo(), nullptr));
        const float angle = 6.2831855f * static_cast<float>(i) / kGoblins;
        goblin->SetMapPositionXY(centre.x + 260.0f * std::cos(angle), centre.y + 180.0f * std::sin(angle));
        goblin->RemoveFlags(LayerPartFlags::kStationary);
        goblin->RememberHomePosition();
        auto* brain = new CSkeletonAI;
        brain->ResetToDefaults();
        brain->m_TargetType.m_nValidTargets = 0;
        goblin->AddAI(brain);
        map->AddLayerPart(goblin);
    }
}

// The town's frames, once `open` has opened what the frame shows over the map (false: it could not).
void TownFrames(benchmark::State& state, const std::function<bool()>& open)
{
    if (!EnterDemoBenchGame()) {
        state.SkipWithError("no demo");
        return;
    }
    CreateGameSession();
    auto& game = static_cast<CLayerHolder&>(*GetGame());
    game.SetActive(true);
    CMousePointer::GetInstance().SetPosition(400, 300);
    if (!game.StartNewGame(1, nullptr, nullptr, 0) || !game.GetFirstPlayerCharacter()) {
        state.SkipWithError("no new game on the town");
        delete GetGame();
        return;
    }
    AddPatrollingGoblins(game);
    if (!open()) {
        state.SkipWithError("the window did not open");
        delete GetGame();
        return;
    }
    for (int i = 0; i < 30; ++i) game.Update(kStep), game.Draw();  // every tile made once
    std::vector<double> frames;
    frames.reserve(4096);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Update(kStep);
        game.Draw();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    const auto percentile = [&frames](std::size_t percent) {
        return frames.empty() ? 0.0 : frames[std::min(frames.size() - 1, frames.size() * percent / 100)];
    };
    const double p99 = percentile(99);
    double mean = 0.0;
    for (double f : frames) mean += f;
    mean = frames.empty() ? 0.0 : mean / static_cast<double>(frames.size());
    state.counters["median_ms"] = percentile(50) * 1000.0;
    state.counters["p99_ms"] = p99 * 1000.0;
    state.counters["p99_over_budget"] = p99 / (1.0 / 30.0);
    state.counters["frame_over_copy"] = g_CopySeconds > 0 ? mean / g_CopySeconds : 0;
    delete GetGame();
}

void BM_TownFrameWithTwentyCharacters(benchmark::State& state)
{
    TownFrames(state, [] { return true; });
}
BENCHMARK(BM_TownFrameWithTwentyCharacters)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_TownFrameWithTheCharacterWindowOpen(benchmark::State& state)
{
    TownFrames(state, [] {
        CQurnStatBar* hud = CQurnStatBar::GetInstance();
        if (hud) hud->OpenCharacterWindow(0);
        return hud != nullptr;
    });
}
BENCHMARK(BM_TownFrameWithTheCharacterWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
