// The monster brain against its budgets:
//   - one frame step of a 2048 x 2048 map (all of it within the view's active area) with 200
//     walkers of the walker model running a default skeleton AI and a player among them, against the 1/30 s a frame's update may take ("frame_over_step");
//   - the monsters' target search (the target type's search through the map's sort grid and
//     the acceptance of its find) against a brute-force scan of every part with the same tests
//     ("search_speedup": the scan's time over ours).
#include "bench/PairTimer.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/bench/BenchWalkerData.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int   kMonsters = 200;
constexpr float kMapSize = 2048.0f;

struct CMonsterMap {
    CMonsterMap()
    {
        BuildMathTables();
        map.SetSize(static_cast<std::uint32_t>(kMapSize), static_cast<std::uint32_t>(kMapSize));
        const std::uint32_t playerBit = GetOrRegisterCategoryBit("Player");
        const std::uint32_t enemyBit = GetOrRegisterCategoryBit("Enemy");
        std::mt19937                          random(5);
        std::uniform_real_distribution<float> place(100.0f, 1800.0f);
        player = Add(kMapSize / 2, kMapSize / 2, playerBit);
        for (int i = 0; i < kMonsters; ++i) {
            CEntityWalking* monster = Add(place(random), place(random), enemyBit);
            auto*           brain = new CSkeletonAI;
            brain->ResetToDefaults();
            brain->m_TargetType.m_nMaxDistance = 300;
            brain->m_TargetType.m_fVisionCone = 90.0f;
            brain->m_TargetType.m_nValidTargets = playerBit;
            brain->m_TargetType.m_nRequiredFlags = LayerPartFlags::kCollideable;
            monster->AddAI(brain);
            monsters.push_back(monster);
            brains.push_back(brain);
        }
    }
    CEntityWalking* Add(float x, float y, std::uint32_t categories)
    {
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(data.GetModel());
        walker->SetPosition(x, y);
        walker->RememberHomePosition();
        walker->AddFlags(categories);
        map.AddLayerPart(walker);
        return walker;
    }

    CWalkerData                  data;
    CLayer                       map;
    CEntityWalking*              player = nullptr;
    std::vector<CEntityWalking*> monsters;
    std::vector<CSkeletonAI*>    brains;
};

void BM_StepOf200Monsters(benchmark::State& state)
{
    CMonsterMap scene;
    scene.map.UpdateSingleView(1.0f / 30);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.map.UpdateSingleView(1.0f / 30);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["frame_over_step"] = seconds > 0 ? (1.0 / 30) / (seconds / steps) : 0;
}
BENCHMARK(BM_StepOf200Monsters)->Unit(benchmark::kMicrosecond);

// The search's rules without the grid: every part, the same flags, category, range and cone.
CLayerPart* BruteForceSearch(CMonsterMap& scene, CEntityWalking& monster, const CSkeletonAI& brain)
{
    const auto&   type = brain.m_TargetType;
    SFloatPoint   o;
    monster.GetMapPosition(o);
    const float   range = static_cast<float>(type.m_nMaxDistance);
    float         best = range * range;
    CLayerPart*   nearest = nullptr;
    const float   halfCone = type.GetVisionConeRadians() * 0.5f;
    auto consider = [&](CLayerPart* candidate) {
        if (candidate == &monster) return;
        const std::uint32_t flags = candidate->GetFlags();
        const std::uint32_t required = type.m_nRequiredFlags | LayerPartFlags::kActive;
        if ((flags & required) != required || !(flags & type.m_nValidTargets)) return;
        SFloatPoint p;
        candidate->GetMapPosition(p);
        const float squared = (p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y);
        if (!(squared < best)) return;
        float turn = monster.GetAngleToPosition(p, nullptr, 1.0f) - monster.GetFacingAngle();
        while (turn > kPi) turn -= kTwoPi;
        while (turn < -kPi) turn += kTwoPi;
        if (std::fabs(turn) > halfCone) return;
        best = squared;
        nearest = candidate;
    };
    consider(scene.player);
    for (CEntityWalking* other : scene.monsters) consider(other);
    return nearest;
}

void BM_MonsterTargetSearch(benchmark::State& state)
{
    CMonsterMap scene;
    std::mt19937                          random(9);
    std::uniform_real_distribution<float> offset(-400.0f, 400.0f);
    // Half the monsters stand near the player, so that searches find and accept targets.
    for (std::size_t i = 0; i < scene.monsters.size(); i += 2)
        scene.monsters[i]->SetPosition(kMapSize / 2 + offset(random), kMapSize / 2 + offset(random));
    int found = 0;
    ReportSpeedRatio(
        state, "search_speedup",
        [&] {
            for (std::size_t i = 0; i < scene.monsters.size(); ++i) {
                scene.monsters[i]->SetTarget(nullptr);
                scene.brains[i]->m_TargetType.Begin(scene.monsters[i]);
                found += scene.brains[i]->ConsiderTarget(scene.monsters[i], scene.monsters[i]->GetTarget()) ? 1 : 0;
            }
        },
        [&] {
            for (std::size_t i = 0; i < scene.monsters.size(); ++i)
                found += scene.brains[i]->ConsiderTarget(scene.monsters[i],
                                                         BruteForceSearch(scene, *scene.monsters[i], *scene.brains[i]))
                             ? 1
                             : 0;
        });
    bench::Hide(found);
}
BENCHMARK(BM_MonsterTargetSearch)->Unit(benchmark::kMillisecond);

}  // namespace
