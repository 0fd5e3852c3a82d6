// The host select screen's frame with 50 listed matches (the lobby's whole list rebuilt into the
// host list every frame), against 1/60 s.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <string>

#include "racing/uikit/bench/MemoryRenderer.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/game/Clock.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

// Brings the hub to the host select screen with a full listing, then times that screen's Update
// alone, without the rest of the hub.
void BM_HostSelectUpdateWith50Matches(benchmark::State& state)
{
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    vlFeHUB::FirstBuild() = false;
    vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
    // Installed before Create, so that the lobby made there is the fake one that Last() returns;
    // clearing the lobby maker at the end undoes it.
    FakeLobby::Install();
    {
        vlFeHUB hub;
        hub.Init();
        vlFeInternet::Create();
        FakeLobby& lobby = *FakeLobby::Last();
        // The remainders spread the games over 7 race types and 9 car sets, with a password on
        // every odd one.
        for (int i = 0; i < vlFeLobbyPort::kMaxGames; ++i)
            lobby.Add({{"hostname", "Host " + std::to_string(i)}, {"numplayers", "1"}, {"maxplayers", "4"}, {"city", "0"},
                       {"type", std::to_string(i % 7)}, {"race", "1"}, {"cars", std::to_string(i % 9)},
                       {"haspass", std::to_string(i & 1)}}).ping = 20 * i;
        hub.SetSelection(kMainSelectionVar, kFeNetwork);
        hub.RequestScreen(eHostSelect);
        // 240 frames of 1/60 s give the screen change 4 seconds of clock time to settle before
        // timing starts.
        for (int frame = 0; frame < 240; ++frame) {
            datClock::Update();
            hub.Update();
        }
        auto* screen = static_cast<vlFeHostSelectScreen*>(hub.GetScreen(eHostSelect));
        for (auto _ : state) {
            vlUiGroup* hidden = screen;
            // Hides the object's concrete type from the optimiser, so the timed call stays
            // virtual.
            benchmark::DoNotOptimize(hidden);
            hidden->Update();
        }
        state.counters["rows"] = screen->GetHostList()->GetShownRowCount();
        vlFeInternet::Destroy();
    }
    vlFeInternet::SetLobbyMaker(nullptr);
    datClock::SetVariableFrameTime();
    // The rate divides by elapsed time: 1000 updates in one second give about 16.7 per frame.
    state.counters["updates_per_60Hz_frame"] =
        benchmark::Counter(kFrameBudget * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HostSelectUpdateWith50Matches);

}  // namespace
