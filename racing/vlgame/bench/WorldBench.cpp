// The race world's hot paths: a GAME pass of "testphysics" (the city's physics step with ten
// crates standing as breakable props, and the stub car driven by its input) against the 1/60 s
// a frame has; the banger manager's frame over 5,000 props (1 to 4 views) against a loop that
// measures every prop's distance and makes the same calls; recording a frame of input into the replay stream against copying the same words with
// memcpy; and loading the city layer against reading its files' bytes raw. Sides alternate
// which goes first; the counters print the time per call of each and the ratio.

#include "bench/PairTimer.h"
#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlcar/Car.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/TestPhysicsCity.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Files {
    explicit Files(const std::vector<std::pair<std::string, std::string>>& extra = {}) : folder("vl-world-bench")
    {
        auto files = TestPhysicsFiles();
        files.insert(files.end(), extra.begin(), extra.end());
        for (const auto& [path, contents] : files) {
            std::filesystem::create_directories((folder.Path() / path).parent_path());
            folder.WriteFile(path, contents.data(), contents.size());
        }
    }
    PrivateScratchFolder folder;
};

const Files& TestPhysics()
{
    static const Files files;
    return files;
}

// "testphysics" grown to a city 2 km across with 5,000 lamps over it (a 100 x 50 grid, 20 m
// apart along x and 40 m along z), replacing the crates; every tenth one broken when the
// benchmark starts.
constexpr int kLamps = 5000;
const Files& ManyLamps()
{
    static const Files files([] {
        std::string props = "prop_count: " + std::to_string(kLamps) +
                            " fixed_prop_count: 0 gfx_prop_count: 0 num_prop_types: 1\n"
                            "prop_template lamp { animation: 0 numparts: 0 }\n";
        for (int i = 0; i < kLamps; ++i)
            props += "prop 0 { matrix { 1 0 0 0 1 0 0 0 1 " + std::to_string(20 * (i % 100) - 990) + " 2 " +
                     std::to_string(40 * (i / 100) - 980) + " } prop_template: lamp }\n";
        return std::vector<std::pair<std::string, std::string>>{
            {"city/testphysics/testphysics.world", "extents: -1000 -20 -1000 1000 100 1000\nstart: 0 1 0\n"},
            {"city/testphysics/testphysics.prop", props},
            {"bound/lamp.bnd", "version: 1.10\ntype: box\nsize: 0.3 4 0.3\n"},
            {"tune/phys/lamp.phys", "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n"}};
    }());
    return files;
}

// The shell around a race in "testphysics", as the tests build it.
class Shell {
public:
    explicit Shell(const Files& files = TestPhysics())
    {
        SetConsoleCapture(&m_console);
        d3dSelectDriver("memory");
        PIPE.Init();
        phArchetype::SetRefCounting(true);
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        datAssetManager::SetBasePath(files.folder.Path().c_str());
        vlConfig::Reset();
        VLCONFIG.mRaceConfig.mCity = kCityTestPhysics;
        VLCONFIG.mLoadedRaceConfig = VLCONFIG.mRaceConfig;
        vlWorldPresent() = vlWorldManagers();
        vlLayerManager::Create();
        vlGameState::Create();
        vlGame::Create();
        vlResourceLoader::Create();
    }
    ~Shell()
    {
        vlGameState::Destroy();
        vlLayerManager::Destroy();
        vlResourceLoader::Destroy();
        vlGame::Destroy();
        datAssetManager::SetBasePath("");
        phArchetype::SetRefCounting(false);
        PIPE.Shutdown();
        SetConsoleCapture(nullptr);
    }
    std::string& Console() { return m_console; }

private:
    std::string         m_console;
    datAssetManagerTree m_assets;
};

// Up for a second, then down for a second (DirectInput key numbers).
void HoldPedal(int frame)
{
    const bool up = frame % 120 < 60;
    di8Headless().Key(200, up);
    di8Headless().Key(208, !up);
    ioUpdate();
}

void GamePassOfTestPhysics(benchmark::State& state)
{
    Shell shell;
    di8HeadlessReset();
    ioInit(nullptr);
    vlGameState::GetInstance()->EnterState(kStateGame);
    vlGame& game = *vlGame::GetInstance();
    int     frames = 0;
    double  seconds = 0;
    for (auto _ : state) {
        // Each run replays the first two seconds of the race: crates falling, hitting the
        // ground and going to sleep, and the car driving.
        state.PauseTiming();
        game.ResetRace(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 120; ++i) {
            HoldPedal(i);
            game.PreUpdate();
            vlGame::Update();
            game.PostUpdate();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += 120;
        benchmark::DoNotOptimize(vlGetPlayer(0)->GetMatrix().d);
    }
    ioShutdown();
    state.counters["pass_ns"] = frames ? 1e9 * seconds / frames : 0;
    state.counters["pass_over_frame"] = frames ? seconds / frames / kFrameSeconds : 0;
}
BENCHMARK(GamePassOfTestPhysics)->Unit(benchmark::kMillisecond);

// One frame of the props: the manager's Update and DeactivateFarProps, against a loop over
// every prop that measures its horizontal distance from the player's car and makes the same
// calls (Update within the activation distance, Deactivate for a broken one beyond 150 m).
void BangerFrame5000(benchmark::State& state)
{
    Shell shell(ManyLamps());
    vlBangerManager::CreateInstance();   // as the game's start makes it
    VLCONFIG.mRaceConfig.mPlayers[0].mView = 0;
    vlGameState::GetInstance()->EnterState(kStateGame);
    vlBangerManager& bangers = *vlBangerManager::GetInstance();
    VLCONFIG.mRaceConfig.mNumViews = static_cast<int>(state.range(0));
    bangers.ResetAll();
    for (int i = 0; i < bangers.DynamicCount(); i += 10)
        bangers.Dynamic(i).MarkBroken(0.0f);
    const float active = vlBangerManager::ActivationDistance(VLCONFIG.mRaceConfig.mNumViews);
    const float drop = vlBanger::kDropDistance;
    const Vector3 car = bench::Opaque(vlGetPlayer(0)->GetCar()->GetMatrix()->d);
    auto ours = [&] {
        bangers.Update();
        bangers.DeactivateFarProps();
    };
    auto everyProp = [&] {
        for (int i = 0; i < bangers.DynamicCount(); ++i) {
            vlBanger&     prop = bangers.Dynamic(i);
            const Vector3 d = prop.GetPosition() - car;
            const float   d2 = d.x * d.x + d.z * d.z;
            if (d2 <= active * active)
                prop.Update(true);
            else if (prop.IsBroken() && d2 > drop * drop)
                prop.Deactivate(false);
        }
    };
    ComparePair(state, 1, ours, everyProp, "every_prop");
    VLCONFIG.mRaceConfig.mNumViews = 1;
    vlLayerManager::GetInstance()->UnloadAll();
    vlBangerManager::DestroyInstance();
}
BENCHMARK(BangerFrame5000)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// A frame's input as the car's input records it (nine bytes) and a position check's three
// words every 30th frame, as a replay records them; 1,000 frames a run.
void RecordFrameOfInput(benchmark::State& state)
{
    constexpr int kFrames = 1000, kInputBytes = 9;
    vehInput input(0, 1, 0);
    input.throttle = 0.75f;
    input.steering = -0.5f;
    input.buttons = vehInput::kNitro;
    std::uint8_t bytes[kInputBytes] = {191, 0, 0, 193, 1, 0, 8, 0, 0};
    std::vector<std::uint8_t> ours(kFrames * 24 + 16), copied(kFrames * 24 + 16);
    const std::uint32_t position[3] = {0x3F800000u, 0x40000000u, 0x40400000u};
    auto record = [&] {
        datReplay::StartRecording(ours.data(), static_cast<std::uint32_t>(ours.size()));
        for (int i = 0; i < kFrames; ++i) {
            datReplay::BeginFrame();
            if (i % 30 == 29)
                for (std::uint32_t word : position)
                    datReplay::Put32(word);
            input.WriteRecorded();
            datReplay::EndFrame();
        }
        datReplay::Stop();
        benchmark::DoNotOptimize(ours.data());
    };
    auto copy = [&] {
        bench::Hide(bytes);
        std::size_t used = 0;
        for (int i = 0; i < kFrames; ++i) {
            if (i % 30 == 29) {
                std::memcpy(copied.data() + used, position, sizeof position);
                used += sizeof position;
            }
            std::memcpy(copied.data() + used, bytes, sizeof bytes);
            used += sizeof bytes;
        }
        benchmark::DoNotOptimize(copied.data());
    };
    ComparePair(state, kFrames, record, copy, "memcpy");
}
BENCHMARK(RecordFrameOfInput);

void LoadCityLayer(benchmark::State& state)
{
    Shell shell;
    vlLayerManager& layers = *vlLayerManager::GetInstance();
    datAssetManager& assets = *datAssetManager::GetCurrent();
    const auto files = TestPhysicsFiles();
    auto load = [&] {
        layers.LoadLayer(vlLayerManager::kCity);
        layers.UnloadLayer(vlLayerManager::kCity);
        shell.Console().clear();
    };
    auto raw = [&] {
        char buffer[Stream::kBufferSize];
        long total = 0;
        for (const auto& file : files) {
            const std::filesystem::path path(file.first);
            Stream* stream = assets.Open(path.parent_path().c_str(), path.stem().c_str(), path.extension().c_str() + 1);
            for (int got; stream && (got = stream->Read(buffer, sizeof buffer)) > 0;)
                total += got + buffer[0];
            if (stream)
                stream->Close();
        }
        bench::Hide(total);
    };
    ComparePair(state, 1, load, raw, "raw");
}
BENCHMARK(LoadCityLayer)->Unit(benchmark::kMicrosecond);

} // namespace
