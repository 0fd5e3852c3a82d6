// The demo in data/ through the program's entry, drawing with OpenGL on EGL at 640 x 480: the
// start-up from the entry to its first drawn frame against a raw read of the archive's bytes, and
// a frame of the demo race (three cars with the opponents' AI, sound mixed by the audio driver)
// against the 1/60 s a frame has, with the median and the 99th percentile of the frames, which
// must stay inside 1/30 s; the same race with the player's car driven into the city's lamps and
// sign, which break, its median and 99th percentile against 1/30 s; a frame of the controller configuration screen with the pad
// diagram over it, its labels blinking from one button layout to the next, and a frame of the main
// menu over the title, each against the same 1/60 s. Counters: seconds per start or frame, and
// the ratios; for the front-end frames also their processor time, which leaves out the waits for
// a core on a busy machine. A frame of the LAN room this machine hosts for four (its player
// list, chat and race description rebuilt every frame) against the same 1/60 s.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/FeController.h"
#include "racing/vlgame/frontend/options/FeControllerConfig.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/net/IO.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include "platform/direct3d9/Control.h"
#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int    kRaceFrames = 600;   // ten seconds of the race, from the start signal
constexpr int    kBlinkFrames = 30;   // the diagram changes layout every half second
constexpr int    kGasKey = 200;       // the up arrow
// Where the player's car is put at the start signal to break props: on the start street facing
// the lamp at x = 163 on its far side, 16 m away.
constexpr float  kBreakerX = 163.0f, kBreakerZ = 100.0f;

// The demo's game files in a scratch folder of the benchmark's own, which it runs in.
struct DemoFolder {
    DemoFolder() : folder("vl-demo-bench")
    {
        for (const char* file : {"assets_d.dat", "streams_pc.dat", "streams_d.dat", "psx2icon/iconview.psi",
                                 "video/palisade.bik", "video/bmlogo.bik", "video/vl2intro.bik",
                                 "texture_x/losangeles_dusk_clear.dat"}) {
            fs::create_directories((folder.Path() / file).parent_path());
            fs::copy_file(fs::path(VL2_DEMO_DATA) / file, folder.Path() / file, fs::copy_options::overwrite_existing);
        }
    }
    PrivateScratchFolder folder;
};

const DemoFolder& Demo()
{
    static const DemoFolder demo;
    return demo;
}

// What the clock listener watches for in one run of the program.
struct Watch {
    bool                    firstFrameOnly = false;
    bool                    controllerScreen = false;   // frames of the controller configuration
    bool                    mainMenu = false;           // frames of the main menu
    bool                    room = false;               // frames of the LAN room this machine hosts
    bool                    breakProps = false;         // the race with the player's car driven into props
    int                     propsDown = 0;              // the city's props knocked over by the run's end
    Clock::time_point       start, firstFrame, last;
    std::clock_t            firstCpu = 0, lastCpu = 0;   // the process's processor time at the first and last mark
    bool                    raceAsked = false, screenAsked = false, quitAsked = false;
    std::vector<double>     frameSeconds;
};
Watch* gWatch = nullptr;

void Quit(Watch& watch, vlGameState& machine)
{
    if (!watch.quitAsked)
        machine.PostRequest(kRequestQuit);
    watch.quitAsked = true;
}

// The front end's hub once the first screen that takes keys has asked for `screen`, and that
// screen is shown and takes keys; null before.
vlFeHUB* ScreenOverFirst(Watch& watch, vlGameState& machine, std::int32_t screen)
{
    vlFeHUB* hub = machine.GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (!hub || vlFirstFrontEndAfterLegal() || hub->IsTransitionRunning())
        return nullptr;
    vlUiGroup* shown = hub->GetScreen(hub->GetCurrentScreen());
    if (!watch.screenAsked) {
        if (shown && shown->CanTakeInput()) {
            hub->RequestScreen(screen);
            watch.screenAsked = true;
        }
        return nullptr;
    }
    return hub->GetCurrentScreen() == screen && shown && shown->CanTakeInput() ? hub : nullptr;
}

// One timed front-end frame, with the processor time; the run quits after kRaceFrames of them.
void MarkFrontEndFrame(Watch& watch, vlGameState& machine)
{
    const Clock::time_point now = Clock::now();
    const std::clock_t      cpu = std::clock();
    if (watch.last != Clock::time_point{})
        watch.frameSeconds.push_back(std::chrono::duration<double>(now - watch.last).count());
    else
        watch.firstCpu = cpu;
    watch.last = now;
    watch.lastCpu = cpu;
    if (watch.frameSeconds.size() >= std::size_t(kRaceFrames))
        Quit(watch, machine);
}

// The frames of the controller configuration, opened over the first screen that takes keys,
// with the main menu's pad diagram shown over it and moved to the next layout every kBlinkFrames.
void OnControllerPass(Watch& watch, vlGameState& machine)
{
    vlFeHUB* hub = ScreenOverFirst(watch, machine, eControllerConfig);
    vlFeController* diagram = hub ? static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows()->controller.Get() : nullptr;
    if (!diagram)
        return;
    const std::size_t frame = watch.frameSeconds.size();
    if (watch.last == Clock::time_point{}) {
        diagram->SetEnabled(true);
        diagram->SetConfiguration(0, true);
        diagram->ShowAll();
    } else if (frame % kBlinkFrames == 0) {
        diagram->SetConfiguration(int(frame / kBlinkFrames) % vlFeController::kLayouts, false);
    }
    MarkFrontEndFrame(watch, machine);
}

// The frames of the main menu, opened over the title.
void OnMainMenuPass(Watch& watch, vlGameState& machine)
{
    if (ScreenOverFirst(watch, machine, eMainMenu))
        MarkFrontEndFrame(watch, machine);
}

// The frames of the LAN room, hosted for four on the demo race as the main menu's Enter would,
// opened over the first screen that takes keys.
void OnRoomPass(Watch& watch, vlGameState& machine)
{
    vlFeHUB* hub = machine.GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (hub && !watch.screenAsked) {
        int race = -1;
        vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &race);
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
        hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
        hub->SetSelection(kCityVar, kCityLosAngeles);
        hub->SetSelection(kRaceVar, race);
        hub->SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
        hub->SetSelection(kLANRoleVar, eLANRoleHost);
        hub->SetSelection(kNetworkNumberOfPlayersVar, 4);
    }
    if (ScreenOverFirst(watch, machine, eWaitingForPlayersToJoin))
        MarkFrontEndFrame(watch, machine);
}

// At the start signal the player's car stands facing the lamp across the street, and the gas is
// held from then on.
void AimAtTheLamp()
{
    vlCarSim* sim = vlGetPlayer(0) && vlGetPlayer(0)->GetCar() ? vlGetPlayer(0)->GetCar()->GetCarSim() : nullptr;
    if (!sim)
        return;
    Matrix34 pose = vlGetPlayer(0)->GetMatrix();
    // The nose points along -c: towards -z, where the lamp stands.
    pose.a = Vector3(1.0f, 0.0f, 0.0f);
    pose.b = Vector3(0.0f, 1.0f, 0.0f);
    pose.c = Vector3(0.0f, 0.0f, 1.0f);
    pose.d.x = kBreakerX;
    pose.d.z = kBreakerZ;
    sim->SetMatrix(pose);
    di8Headless().Key(kGasKey, true);
}

int PropsDown()
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    int down = 0;
    for (int i = 0; bangers && i < bangers->DynamicCount(); ++i)
        down += bangers->Dynamic(i).state != vlBanger::kIntact;
    return down;
}

void OnPass()
{
    Watch*       watch = gWatch;
    vlGameState* machine = vlGameState::GetInstance();
    if (!watch || !machine)
        return;
    if (watch->firstFrameOnly) {
        if (PIPE.FrameCount() > 0 && watch->firstFrame == Clock::time_point{}) {
            watch->firstFrame = Clock::now();
            Quit(*watch, *machine);
        }
        return;
    }
    if (watch->controllerScreen) {
        OnControllerPass(*watch, *machine);
        return;
    }
    if (watch->mainMenu) {
        OnMainMenuPass(*watch, *machine);
        return;
    }
    if (watch->room) {
        OnRoomPass(*watch, *machine);
        return;
    }
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && !watch->raceAsked) {
        int race = -1;
        vlCityData::GetInstance()->LookupRace(kCityLosAngeles, kDemoRace, &race);
        VLCONFIG.mRaceConfig.SetCityRace(kCityLosAngeles, race);
        VLCONFIG.mRaceConfig.mPlayers[0].SetCar(kDemoCar);
        machine->PostRequest(kRequestGame);
        watch->raceAsked = true;
    }
    if (machine->GetState() != kStateGame || vlRaceStateNow().state < vlRaceStateDerived::kRacing)
        return;
    const Clock::time_point now = Clock::now();
    if (watch->last != Clock::time_point{})
        watch->frameSeconds.push_back(std::chrono::duration<double>(now - watch->last).count());
    else if (watch->breakProps)
        AimAtTheLamp();
    watch->last = now;
    if (watch->frameSeconds.size() >= std::size_t(kRaceFrames)) {
        watch->propsDown = PropsDown();
        di8Headless().Key(kGasKey, false);
        Quit(*watch, *machine);
    }
}

// One run of the program from its entry in the demo's folder, drawing with OpenGL.
void RunProgram(Watch& watch)
{
    const fs::path saved = fs::current_path();
    fs::current_path(Demo().folder.Path());
    std::string console;
    SetConsoleCapture(&console);
    d3dSelectDriver("gl");
    vlConfig::Reset();
    vlFirstFrontEndAfterLegal() = true;
    gWatch = &watch;
    AddHeadlessClockListener(OnPass);
    LoadHeadlessScript("36000 close\n", nullptr);   // a safety net: the watch quits the run
    std::string name = "vl2";
    char*       arguments[] = {name.data(), nullptr};
    watch.start = Clock::now();
    int code = vlProgramMain(1, arguments);
    bench::Hide(code);
    gWatch = nullptr;
    LoadHeadlessScript("", nullptr);
    SetConsoleCapture(nullptr);
    argFreeAll();
    fs::current_path(saved);
}

void BM_DemoStartToFirstFrame_Program(benchmark::State& state)
{
    double total = 0.0;
    for (auto _ : state) {
        Watch watch;
        watch.firstFrameOnly = true;
        RunProgram(watch);
        const double seconds = std::chrono::duration<double>(watch.firstFrame - watch.start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["seconds_per_start"] = total / double(state.iterations());
}
BENCHMARK(BM_DemoStartToFirstFrame_Program)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DemoStartToFirstFrame_RawArchiveRead(benchmark::State& state)
{
    const fs::path archive = Demo().folder.Path() / "assets_d.dat";
    for (auto _ : state) {
        std::ifstream in(archive, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t size = bytes.size();
        bench::Hide(size);
    }
}
BENCHMARK(BM_DemoStartToFirstFrame_RawArchiveRead)->Unit(benchmark::kMillisecond);

// The race's frames, with the player's car driven into the props when `breakProps`.
void RaceFrames(benchmark::State& state, bool breakProps)
{
    std::vector<double> frames;
    int                 propsDown = 0;
    for (auto _ : state) {
        Watch watch;
        watch.breakProps = breakProps;
        RunProgram(watch);
        propsDown = std::max(propsDown, watch.propsDown);
        double sum = 0.0;
        for (double seconds : watch.frameSeconds)
            sum += seconds;
        state.SetIterationTime(watch.frameSeconds.empty() ? 0.0 : sum / double(watch.frameSeconds.size()));
        frames.insert(frames.end(), watch.frameSeconds.begin(), watch.frameSeconds.end());
    }
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    double sum = 0.0;
    for (double seconds : frames)
        sum += seconds;
    const double mean = sum / double(frames.size());
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["seconds_per_frame"] = mean;
    state.counters["share_of_frame"] = mean / kFrameSeconds;
    state.counters["median_seconds"] = frames[frames.size() / 2];
    state.counters["p99_seconds"] = p99;
    state.counters["p99_within_half_rate"] = p99 <= 2.0 * kFrameSeconds ? 1.0 : 0.0;
    if (breakProps)
        state.counters["props_down"] = propsDown;
}

void BM_DemoRaceFrame(benchmark::State& state) { RaceFrames(state, false); }
BENCHMARK(BM_DemoRaceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DemoRaceFrameBreakingProps(benchmark::State& state) { RaceFrames(state, true); }
BENCHMARK(BM_DemoRaceFrameBreakingProps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Frames of one front-end screen, `watch` saying which.
void FrontEndFrames(benchmark::State& state, const Watch& which)
{
    double sum = 0.0, cpuSum = 0.0;
    std::size_t count = 0;
    for (auto _ : state) {
        Watch watch = which;
        RunProgram(watch);
        double run = 0.0;
        for (double seconds : watch.frameSeconds)
            run += seconds;
        state.SetIterationTime(watch.frameSeconds.empty() ? 0.0 : run / double(watch.frameSeconds.size()));
        sum += run;
        cpuSum += double(watch.lastCpu - watch.firstCpu) / CLOCKS_PER_SEC;
        count += watch.frameSeconds.size();
    }
    if (count == 0) {
        state.SkipWithError("the screen was never shown");
        return;
    }
    state.counters["seconds_per_frame"] = sum / double(count);
    state.counters["share_of_frame"] = sum / double(count) / kFrameSeconds;
    // The processor time of the frames, which a busy machine's waits for a core leave out.
    state.counters["cpu_seconds_per_frame"] = cpuSum / double(count);
    state.counters["cpu_share_of_frame"] = cpuSum / double(count) / kFrameSeconds;
}

void BM_DemoControllerConfigFrame(benchmark::State& state)
{
    Watch controller;
    controller.controllerScreen = true;
    FrontEndFrames(state, controller);
}
BENCHMARK(BM_DemoControllerConfigFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DemoMainMenuFrame(benchmark::State& state)
{
    Watch menu;
    menu.mainMenu = true;
    FrontEndFrames(state, menu);
}
BENCHMARK(BM_DemoMainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DemoRoomFrame(benchmark::State& state)
{
    // The room's game port, free for this process.
    const int port = FreePortRun(netIO::kPortsTried);
    if (port == 0) {
        state.SkipWithError("no free ports");
        return;
    }
    vlNetManagerDerived::SetDefaultPort(static_cast<std::uint16_t>(port));
    Watch room;
    room.room = true;
    FrontEndFrames(state, room);
}
BENCHMARK(BM_DemoRoomFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
