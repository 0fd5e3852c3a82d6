// One frame's evaluation of four players' control configurations of 64 actions each (keys, chords
// and mouse combinations; some keys and two mouse buttons held down), against a brute-force loop that compares every binding with
// every other one to find what each press excludes. Both find the same pressed actions. Counter:
// brute_over_evaluation is the brute force's time over ours.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/windows/MousePointer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kPlayers = 4, kActions = 64;
constexpr std::uint32_t kCtrl = 0x1D, kShift = 0x2A;

// Action i of a player: a key of its own, every fourth one as a chord with Ctrl or Shift over the
// plain key before it, and every eighth one also a mouse combination.
CControlAction Binding(std::uint32_t player, std::uint32_t i)
{
    CControlAction action;
    action.key = 2 + (player * 16 + i / 2) % 80;
    action.heldKey = i % 4 == 1 ? kCtrl : i % 4 == 3 ? kShift : 0;
    action.mouseMask = i % 8 == 0 ? 1u << (i / 8 % 3) : i % 8 == 4 ? 3u : 0u;
    return action;
}

// Whether the action's inputs are down with nothing a larger binding claims, found by comparing
// it with every other action: the rule the configuration keeps precomputed as exclusions.
bool BruteForcePressed(const std::vector<CControlAction>& actions, std::uint32_t i, std::uint32_t mouse)
{
    const CKeyboardState& keys = CKeyboardState::GetInstance();
    const CControlAction& action = actions[i];
    if (action.key != 0 && keys.IsKeyDown(action.key) && keys.IsKeyDown(action.heldKey)) {
        std::uint32_t exclusion = 0;  // the held key of the last other binding of the same key
        for (std::uint32_t j = 0; j < actions.size(); ++j)
            if (j != i && actions[j].key == action.key) exclusion = actions[j].heldKey;
        if (exclusion == 0 || !keys.IsKeyDown(exclusion)) return true;
    }
    if (action.mouseMask == 0 || (mouse & action.mouseMask) != action.mouseMask) return false;
    for (std::uint32_t j = 0; j < actions.size(); ++j)
        if (j != i && (actions[j].mouseMask & action.mouseMask) != 0 &&
            (mouse & actions[j].mouseMask & ~action.mouseMask) != 0)
            return false;
    return true;
}

void BM_FourPlayersControlsAgainstBruteForce(benchmark::State& state)
{
    std::array<std::unique_ptr<CControlConfiguration>, kPlayers> configurations;
    std::array<std::vector<CControlAction>, kPlayers>             bindings;
    for (std::uint32_t player = 0; player < kPlayers; ++player) {
        configurations[player] = std::make_unique<CControlConfiguration>(false, 0, -1, kActions);
        for (std::uint32_t i = 0; i < kActions; ++i) {
            const CControlAction action = Binding(player, i);
            configurations[player]->SetActionInfo(i, "General", "Action", 1, 250, 0, false);
            configurations[player]->SetBinding(i, action.key, action.heldKey, 0, action.mouseMask);
        }
        // A binding equal to a later one lost it to that one.
        for (std::uint32_t i = 0; i < kActions; ++i) bindings[player].push_back(configurations[player]->GetAction(i));
    }
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.ClearAll(true);
    for (const std::uint32_t key : {kCtrl, 3u, 7u, 20u, 21u, 40u, 66u}) keys.KeyDown(key);
    // The buttons are down, but a configuration that is not the saved local one reads no mouse.
    CMousePointer::GetInstance().m_nButtons = 1 | 2;
    const std::uint32_t mouse = 0;

    std::uint32_t     ms = 1000;
    std::vector<bool> pressed(kPlayers * kActions);
    ReportSpeedRatio(
        state, "brute_over_evaluation",
        [&] {
            for (auto& configuration : configurations) {
                CControlConfiguration* evaluated = configuration.get();
                bench::Hide(evaluated);
                evaluated->SetTime(ms += 10);
                evaluated->Update(false, false, CControlConfiguration::kLocalOnly);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (std::uint32_t player = 0; player < kPlayers; ++player) {
                const std::vector<CControlAction>* actions = &bindings[player];
                bench::Hide(actions);
                for (std::uint32_t i = 0; i < kActions; ++i)
                    pressed[player * kActions + i] = BruteForcePressed(*actions, i, mouse);
            }
            benchmark::ClobberMemory();
        });
    for (std::uint32_t player = 0; player < kPlayers; ++player)
        for (std::uint32_t i = 0; i < kActions; ++i)
            if (configurations[player]->GetRaw().IsBitSet(i) != pressed[player * kActions + i])
                state.SkipWithError("the two evaluations differ");
    keys.ClearAll(true);
    CMousePointer::GetInstance().m_nButtons = 0;
}
BENCHMARK(BM_FourPlayersControlsAgainstBruteForce)->Iterations(3000);

}  // namespace
