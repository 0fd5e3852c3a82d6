// A front-end frame on the memory renderer: the hub's update and draw with its colours,
// perimeter, backdrop, smoke and flare, a host list and an open message box, against the same
// frame of a root with no elements (what the hub's frame costs beyond the library's), and
// against 1/60 s. The hub's look-ups of elements by name through the root against a plain
// std::unordered_map of the same names.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "racing/uikit/bench/MemoryRenderer.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/ui/Base.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

void ReportBudget(benchmark::State& state)
{
    state.counters["frames_per_60Hz_frame"] =
        benchmark::Counter(kFrameBudget * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrontEndFrame(benchmark::State& state)
{
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    vlFeHUB::FirstBuild() = false;
    {
        vlFeHUB hub;
        hub.Init();
        uiRef<vlFeHostListMenu> hosts(new vlFeHostListMenu("Hosts", 0));
        uiRef<vlFeMsgBox>       box(new vlFeMsgBox("BenchBox", -10));
        hosts->Build();
        box->Build();
        for (int row = 0; row < 8; ++row)
            hosts->AddHostItem(row, 0, row & 1, "Host", 0, row % 7, -1, 2, 8, row + 2, row);
        hosts->SlideIn();
        box->ShowMessage("MB_Question", "MB_Yes", 1, "MB_No", 2);
        box->OnEnter();
        for (auto _ : state) {
            datClock::Update();
            hub.Update();
            hub.Draw();
        }
        hosts->Destroy();
        box->Destroy();
    }
    datClock::SetVariableFrameTime();
    ReportBudget(state);
}
BENCHMARK(BM_FrontEndFrame);

// The main menu shown on the car row: its form, icon row, big icons, turning car and car stats
// updated and drawn with the hub, against 1/60 s.
void BM_MainMenuFrame(benchmark::State& state)
{
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    vlFeHUB::FirstBuild() = false;
    {
        vlFeHUB hub;
        hub.Init();
        auto* menu = static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu));
        hub.SetSelection(kMainSelectionVar, kFeCareer);
        menu->SyncWithSettings();
        menu->GetFlow()->Move(vlUiFlowControl::kNextColumn, 1);
        for (int frame = 0; frame < 120; ++frame) {
            datClock::Update();
            hub.Update();
        }
        for (auto _ : state) {
            datClock::Update();
            hub.Update();
            hub.Draw();
        }
    }
    datClock::SetVariableFrameTime();
    ReportBudget(state);
}
BENCHMARK(BM_MainMenuFrame);

// Bringing the main menu's form in step with the settings and the unlocks (SyncWithSettings and
// every lock refresh) against building the whole form again.
void BM_MainMenuSync(benchmark::State& state)
{
    MemoryRenderer renderer;
    vlFeHUB::FirstBuild() = false;
    vlFeHUB hub;
    hub.Init();
    auto* menu = static_cast<vlFeMainMenu*>(hub.GetScreen(eMainMenu));
    const bool rebuild = state.range(0) != 0;
    for (auto _ : state) {
        if (rebuild) {
            menu->UnbuildContents();
            menu->BuildContents();
        } else {
            menu->SyncWithSettings();
            menu->RefreshVehicleLocks();
            menu->RefreshNetworkAvailability();
        }
        benchmark::DoNotOptimize(menu->GetFlow());
    }
}
BENCHMARK(BM_MainMenuSync)->Arg(0)->Arg(1);

void BM_EmptyTreeFrame(benchmark::State& state)
{
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    {
        uiRef<uiBase> root(new uiBase("Fe-Base"));
        root->Build();
        for (auto _ : state) {
            datClock::Update();
            root->Update();
            root->DoRendering();
        }
    }
    datClock::SetVariableFrameTime();
    ReportBudget(state);
}
BENCHMARK(BM_EmptyTreeFrame);

constexpr const char* kNames[] = {"Colors", "Perimeter", "CentralCarStats"};

void BM_HubLookUpByName(benchmark::State& state)
{
    MemoryRenderer renderer;
    vlFeHUB::FirstBuild() = false;
    vlFeHUB hub;
    hub.Init();
    const uiBase* root = hub.GetRoot();
    for (auto _ : state)
        for (const char* name : kNames) {
            const char* hidden = name;
            bench::Hide(hidden);
            uiWidget* found = root->FindChild(hidden);
            benchmark::DoNotOptimize(found);
        }
}
BENCHMARK(BM_HubLookUpByName);

void BM_UnorderedMapLookUpByName(benchmark::State& state)
{
    MemoryRenderer                          renderer;
    vlFeHUB::FirstBuild() = false;
    vlFeHUB                                  hub;
    hub.Init();
    std::unordered_map<std::string, uiWidget*> map;
    for (const char* name : {"Colors", "Perimeter", "Smoke", "Flare", "Background", "TitleScreen", "MainMenu"})
        map[name] = hub.GetRoot()->FindChild(name);
    for (auto _ : state)
        for (const char* name : kNames) {
            const char* hidden = name;
            bench::Hide(hidden);
            const auto at = map.find(hidden);
            uiWidget*  found = at == map.end() ? nullptr : at->second;
            benchmark::DoNotOptimize(found);
        }
}
BENCHMARK(BM_UnorderedMapLookUpByName);

}  // namespace
