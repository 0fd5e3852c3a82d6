// 200 strikes of a sword with two damage plug-ins (12 Fire and 3 Cold, the margin decided once
// and shared) against a defender resisting half of the fire, every hit forced critical so that
// the body part's table is walked, each strike ending in a combat-log line. Reported against the
// frame budget of 1/30 s (`strikes_per_budget_x200`, above 1.0 the 200 strikes fit in a frame)
// and against plain C++ computing the same numbers and formatting the same line
// (`plain_over_ours`, with the plain side against itself as `control`). Run from a Release
// build.
#include "bench/PairTimer.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/fuzz/FuzzStrikeScene.h"

#include "platform/win32/Backend.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int    kStrikes = 200;
constexpr double kFrameBudget = 1.0 / 30.0;

fuzz_strike::SScene& Scene()
{
    static fuzz_strike::SScene& made = [] () -> fuzz_strike::SScene& {
        SelectBackend("headless");
        fuzz_strike::SScene& scene = fuzz_strike::Scene("strike-bench");
        const std::string damage = fuzz_strike::Damage("Fire", fuzz_game_data::Constant("12")) +
                                   fuzz_strike::Damage("Cold", fuzz_game_data::Constant("3"));
        scene.sword.reset(fuzz_strike::LoadWeapon(damage, 2));
        g_ForceEveryHitCritical.SetValue(true);
        return scene;
    }();
    return made;
}

void OurStrikes(fuzz_strike::SScene& scene)
{
    for (int i = 0; i < kStrikes; ++i) {
        CPlugInUseContext blow;
        blow.user = scene.attacker;
        blow.target = scene.defender;
        blow.weaponContainer = scene.sword.get();
        scene.sword->Strike(blow);
        // The critical effect stays listed; forgetting it lets every strike apply it again.
        CAICharacterProfile::GetFromLayerPart(scene.defender)->RemoveCriticalHitAt(0);
    }
    scene.defender->Heal(scene.defender->GetCurDamage());
}

// The same numbers in plain C++: two plug-ins' damages, the critical increase, half the fire
// resisted, the total and the line.
float Round(float value)
{
    if (value > 0.0f && value < 1.0f) return 1.0f;
    return std::nearbyint(value);
}

void PlainStrikes(float& hitPoints)
{
    char line[160];
    for (int i = 0; i < kStrikes; ++i) {
        // Hidden on every strike, as ours reads them from the objects on every strike: the
        // compiler may neither fold the numbers nor work them out once for all 200.
        float fire = 24.0f, cold = 6.0f, attack = 10.0f, defence = 5.0f;
        bench::Hide(fire);
        bench::Hide(cold);
        bench::Hide(attack);
        bench::Hide(defence);
        const float margin = attack - defence;
        if (margin < 0.0f) continue;
        fire = Round(Round(fire * 1.5f));
        cold = Round(Round(cold * 1.5f));
        const float before = fire + cold;
        fire = Round(0.5f * fire);
        const float after = fire + cold;
        hitPoints -= after;
        std::snprintf(line, sizeof line, "A hit B for %d (%d Cold, %d Fire) +50%% Dazed (Resisted %d) INFLICTED %d",
                      static_cast<int>(before), static_cast<int>(cold), static_cast<int>(fire),
                      static_cast<int>(before - after), static_cast<int>(after));
        bench::Hide(line);
    }
    hitPoints = 1e6f;
}

void BM_TwoHundredStrikes(benchmark::State& state)
{
    fuzz_strike::SScene& scene = Scene();
    float   hitPoints = 1e6f;
    const double ours = ReportSpeedRatio(
        state, "plain_over_ours", [&] { OurStrikes(scene); }, [&] { PlainStrikes(hitPoints); });
    const double perIteration = ours / static_cast<double>(state.iterations());
    state.counters["strikes_per_budget_x200"] = perIteration > 0 ? kFrameBudget / perIteration : 0;
}
BENCHMARK(BM_TwoHundredStrikes)->Unit(benchmark::kMillisecond);

}  // namespace
