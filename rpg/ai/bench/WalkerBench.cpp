// 200 walkers on the path benchmarks' 4096 x 4096 map, each walking to a random point within
// 800 pixels and on to another when it arrives (or fails): frame steps of the map at 1/30 s, the
// way the session runs them (every walker's motion pass, its walk AI with the move behaviour,
// its move and collision), with path searches as the walkers need them. The counter
// "budget_over_frame" is the 1/30 s a frame may take over the time a frame of the 200 walkers
// took: above 1 the walkers fit the frame, and it tells how many times over.
#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/bench/BenchWalkerData.h"
#include "rpg/ai/bench/BenchWalls.h"
#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int   kWalkers = 200;
constexpr float kFrame = 1.0f / 30.0f;

// Walks its walker to random points near it, one after another.
class CBenchWalkAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CBenchWalkAI)

public:
    ~CBenchWalkAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override
    {
        auto* walker = static_cast<CEntityWalking*>(part);
        if (m_Move.Update(timeStep, walker)) return;
        ++s_nWalks;
        s_nFailed += m_Move.HasFailedLastPath() ? 1 : 0;
        SFloatPoint at{};
        walker->GetMapPosition(at);
        std::uniform_real_distribution<float> step(-800.0f, 800.0f);
        for (int tries = 0; tries < 8; ++tries) {
            const SFloatPoint goal{at.x + step(*s_pRandom), at.y + step(*s_pRandom)};
            if (goal.x < 20.0f || goal.y < 20.0f || goal.x > 4076.0f || goal.y > 4076.0f) continue;
            if (m_Move.MoveTo(walker, goal, 1.0f, true, 0.0f, 1.0f)) {
                m_Move.Begin(walker);  // a new entity stands still until a walk begins
                return;
            }
        }
    }

    CEntityBehaviorMoveToPos m_Move;
    static std::mt19937*     s_pRandom;
    static std::uint64_t     s_nWalks;
    static std::uint64_t     s_nFailed;
};
IMPLEMENT_CLASS_INFO(CBenchWalkAI, CLayerPartAI, 1.0f)
void           CBenchWalkAI::RegisterProperties(CClassInfo&) {}
std::mt19937*  CBenchWalkAI::s_pRandom = nullptr;
std::uint64_t  CBenchWalkAI::s_nWalks = 0;
std::uint64_t  CBenchWalkAI::s_nFailed = 0;

void BM_TwoHundredWalkers(benchmark::State& state)
{
    BuildMathTables();
    g_SecondRandom.Seed(12345);
    CWalkerData  data;
    CLayer       map;
    std::mt19937 random(7);
    AddBenchWalls(map, random);
    CLineCollisionQuery query;
    query.SetPathTest();
    map.GetSaveData().GetPathData()->Build(map, 20.0f, 39.8f, query);

    CBenchWalkAI::s_pRandom = &random;
    std::uniform_real_distribution<float> place(100.0f, 3900.0f);
    for (int placed = 0; placed < kWalkers;) {
        const float x = place(random), y = place(random);
        if (IsWayPointSpotBlocked(map, x, y, 8.0f)) continue;
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(data.GetModel());
        walker->SetPosition(x, y);
        map.AddLayerPart(walker);
        auto* walk = new CBenchWalkAI;
        walk->ResetToDefaults();
        walk->m_Move.ResetToDefaults();
        walker->AddAI(walk);
        ++placed;
    }
    // Every part of the map is in view, as if the players' views covered it.
    const std::vector<RECT> everywhere{{0, 0, 4096, 4096}};
    for (int i = 0; i < 30; ++i) map.GetSaveData().Update(everywhere, kFrame);  // walks under way
    CBenchWalkAI::s_nWalks = CBenchWalkAI::s_nFailed = 0;

    constexpr int kFrames = 90;
    double        seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) map.GetSaveData().Update(everywhere, kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    const double perFrame = seconds / frames;
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["budget_over_frame"] = kFrame / perFrame;
    state.counters["walks_ended_per_s"] = static_cast<double>(CBenchWalkAI::s_nWalks) / (frames * kFrame);
    state.counters["failed_walks"] = static_cast<double>(CBenchWalkAI::s_nFailed);
}
BENCHMARK(BM_TwoHundredWalkers)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
