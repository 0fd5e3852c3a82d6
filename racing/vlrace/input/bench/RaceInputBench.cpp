// The players' per-frame input and the game's car pass, and the records that replays and peers
// carry. 19 game cars from the player factory on a plane, circling at half throttle and full
// lock: every car's input and vlCarManager::UpdateAll (the engine's passes, then the render
// models, sounds and damage parts), timed apart from the simulator's step, against the 1/60 s a
// frame has. The 11-byte input record's coding (encode and decode of varied values) against a
// memcpy of the same bytes. A ".map" file's load and save through the user-data folder against
// a raw read and a raw write of the same bytes. Pair sides alternate which goes first; the
// counters print the time per call of each and the ratio.

#include "bench/PairTimer.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int    kCars = 19;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Rows of five, 40 m apart, so circling cars never meet.
Vector3 Start(int i) { return {40.0f * float(i % 5) - 80.0f, 1.0f, 40.0f * float(i / 5) - 60.0f}; }

// The test car's files and the user-data folder in a scratch folder.
struct Folder {
    Folder() : folder("vl-race-bench")
    {
        for (const auto& [path, bytes] : TestCarFiles("vp_test", {0, 1, 2, 3})) {
            std::filesystem::create_directories((folder.Path() / path).parent_path());
            folder.WriteFile(path, bytes.data(), bytes.size());
        }
        datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
        ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        userData = vlUserDataFolder(true);
    }
    ~Folder() { datAssetManager::SetBasePath(""); }
    PrivateScratchFolder folder;
    datAssetManagerTree  assets;
    std::string          userData;
};

void CarsInputAndUpdateAll(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    const Folder folder;
    phSetRefCounting(true);
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    double frames = 0, seconds = 0;
    {
        TestCarScene scene;
        vlCarManager::Create(kCars);
        std::vector<std::unique_ptr<vlCar>> cars;
        for (int i = 0; i < kCars; ++i) {
            cars.push_back(vlPlayerFactory("vp_test", 0, i, 0).Build());
            cars.back()->GetCarSim()->SetStartPosition(Start(i));
            cars.back()->Reset();
        }
        vehAutoMgr& manager = *vehAutoMgr::GetInstance();
        for (int frame = 0; frame < 60; ++frame) {
            manager.UpdateAll();
            scene.simulator->Step();
        }
        for (auto& car : cars) {
            auto& input = static_cast<vehInput&>(*car->GetControls());
            input.deviceKind = -1;   // the engine reads no device: the values stay as set
            car->GetCarSim()->throttle = 0.5f;
            car->GetCarSim()->steering = 1.0f;
        }
        static_cast<vehInput&>(*cars[0]->GetControls()).deviceKind = vlControl::kKeyboardOnly;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            manager.UpdateAll();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(took);
            seconds += took;
            frames += 1;
            scene.simulator->Step();
            // Car 0's input reads the keyboard (nothing held): it keeps circling all the same.
            cars[0]->GetCarSim()->throttle = 0.5f;
            cars[0]->GetCarSim()->steering = 1.0f;
        }
        cars.clear();
        vlCarManager::Destroy();
    }
    delete phArchetypeMgr::Instance;
    phArchetypeMgr::Instance = nullptr;
    ClearPivotCache();
    state.counters["frame_share"] = frames > 0 ? seconds / frames / kFrameSeconds : 0;
    SetConsoleCapture(nullptr);
}
BENCHMARK(CarsInputAndUpdateAll)->UseManualTime()->Unit(benchmark::kMicrosecond);

void InputRecordCoding(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    vehInput input(0, 1, 1);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), sign(-1.0f, 1.0f);
    struct Values {
        float throttle, brake, handbrake, steering, pitch, roll;
        std::uint16_t buttons;
    };
    std::vector<Values> values(1024);
    std::vector<std::uint8_t> bytes(values.size() * vehInput::kNetRecordSize);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = {unit(random), unit(random), unit(random), sign(random), sign(random), sign(random),
                     static_cast<std::uint16_t>(random() & 0x7FF)};
        for (int b = 0; b < vehInput::kNetRecordSize; ++b)
            bytes[i * vehInput::kNetRecordSize + b] = static_cast<std::uint8_t>(random());
    }
    std::uint8_t out[vehInput::kNetRecordSize];
    auto ours = [&] {
        for (const Values& v : values) {
            benchmark::DoNotOptimize(&v);
            input.throttle = v.throttle;
            input.brake = v.brake;
            input.handbrake = v.handbrake;
            input.steering = v.steering;
            input.leanPitch = v.pitch;
            input.leanRoll = v.roll;
            input.buttons = v.buttons;
            input.EncodeNetRecord(out);
            bench::Hide(out);
            input.SetNetRecord(out);
            bench::Hide(input.steering);
        }
    };
    auto raw = [&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::uint8_t* from = bytes.data() + i * vehInput::kNetRecordSize;
            bench::Hide(from);
            std::memcpy(out, from, sizeof out);
            bench::Hide(out);
            std::memcpy(out, from, sizeof out);
            bench::Hide(out);
        }
    };
    ComparePair(state, static_cast<double>(values.size()), ours, raw, "memcpy");
    SetConsoleCapture(nullptr);
}
BENCHMARK(InputRecordCoding);

void MapFileLoadAndSave(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    const Folder folder;
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    vlControl::SaveMapping();
    const std::string path = folder.userData + "/keyboard_only.map";
    std::vector<char> text(vlControl::kMaxFileSize);
    const bool load = state.range(0) == 0;
    auto ours = [&] {
        if (load)
            vlControl::LoadMapping();
        else
            vlControl::SaveMapping();
        bench::Hide(vlControl::GetMap(1)[0]);
    };
    std::streamsize size = 0;
    {
        std::ifstream in(path, std::ios::binary);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        size = in.gcount();
    }
    auto raw = [&] {
        if (load) {
            std::ifstream in(path, std::ios::binary);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            size = in.gcount();
        } else {
            std::ofstream(path + ".raw", std::ios::binary).write(text.data(), size);
        }
        benchmark::DoNotOptimize(text.data());
    };
    ComparePair(state, 1, ours, raw, load ? "raw_read" : "raw_write");
    SetConsoleCapture(nullptr);
}
BENCHMARK(MapFileLoadAndSave)->Arg(0)->Arg(1)->ArgName("save");

} // namespace
