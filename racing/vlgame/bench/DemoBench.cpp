// The demo in data/ through the program's entry, drawing with OpenGL on EGL at 640 x 480: the
// start-up from the entry to its first drawn frame against a raw read of the archive's bytes, and
// a frame of the demo race (three cars with the opponents' AI, sound mixed by the audio driver)
// against the 1/60 s a frame has, with the 99th percentile of the frames, which must stay inside
// 1/30 s; and a frame of the controller configuration screen with the pad diagram over it, its
// labels blinking from one button layout to the next, against the same 1/60 s. Counters: seconds
// per start or frame, and the ratios; for the controller frame also its processor time, which
// leaves out the waits for a core on a busy machine.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/frontend/FeController.h"
#include "racing/vlgame/frontend/FeControllerConfig.h"
#include "racing/vlgame/frontend/FrontEndHub.h"
#include "racing/vlgame/frontend/MainMenu.h"
#include "racing/vlgame/frontend/MainMenuRows.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/files/PrivateScratchFolder.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Console.h"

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

// The frames of the controller configuration, opened over the first screen that takes keys,
// with the main menu's pad diagram shown over it and moved to the next layout every kBlinkFrames.
void OnControllerPass(Watch& watch, vlGameState& machine)
{
    vlFeHUB* hub = machine.GetState() == kStateFrontEnd ? vlFeHUB::Get() : nullptr;
    if (!hub || vlFirstFrontEndAfterLegal() || hub->IsTransitionRunning())
        return;
    if (!watch.screenAsked) {
        if (vlUiGroup* shown = hub->GetScreen(hub->GetCurrentScreen()); shown && shown->CanTakeInput()) {
            hub->RequestScreen(eControllerConfig);
            watch.screenAsked = true;
        }
        return;
    }
    auto* screen = static_cast<vlFeControllerConfig*>(hub->GetScreen(eControllerConfig));
    vlFeController* diagram = static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows()->controller.Get();
    if (hub->GetCurrentScreen() != eControllerConfig || !screen->CanTakeInput() || !diagram)
        return;
    const std::size_t frame = watch.frameSeconds.size();
    if (watch.last == Clock::time_point{}) {
        diagram->SetEnabled(true);
        diagram->SetConfiguration(0, true);
        diagram->ShowAll();
    } else if (frame % kBlinkFrames == 0) {
        diagram->SetConfiguration(int(frame / kBlinkFrames) % vlFeController::kLayouts, false);
    }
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
    watch->last = now;
    if (watch->frameSeconds.size() >= std::size_t(kRaceFrames))
        Quit(*watch, *machine);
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

void BM_DemoRaceFrame(benchmark::State& state)
{
    std::vector<double> frames;
    for (auto _ : state) {
        Watch watch;
        RunProgram(watch);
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
    state.counters["p99_seconds"] = p99;
    state.counters["p99_within_half_rate"] = p99 <= 2.0 * kFrameSeconds ? 1.0 : 0.0;
}
BENCHMARK(BM_DemoRaceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DemoControllerConfigFrame(benchmark::State& state)
{
    double sum = 0.0, cpuSum = 0.0;
    std::size_t count = 0;
    for (auto _ : state) {
        Watch watch;
        watch.controllerScreen = true;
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
        state.SkipWithError("the controller configuration was never shown");
        return;
    }
    state.counters["seconds_per_frame"] = sum / double(count);
    state.counters["share_of_frame"] = sum / double(count) / kFrameSeconds;
    // The processor time of the frames, which a busy machine's waits for a core leave out.
    state.counters["cpu_seconds_per_frame"] = cpuSum / double(count);
    state.counters["cpu_share_of_frame"] = cpuSum / double(count) / kFrameSeconds;
}
BENCHMARK(BM_DemoControllerConfigFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
