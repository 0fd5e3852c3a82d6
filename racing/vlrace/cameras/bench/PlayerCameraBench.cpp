// A player's camera set for one frame (the wipeout check, the chase camera on show with its
// look-point and wall queries against the level, the reverse camera kept ready, the input and
// stunt checks) against the 1/60 s a frame has. The car is the vehicle tests' car on their flat
// level, with a wall beside the camera so the queries find geometry to test. The counter
// ours_over_frame is the share of a frame it takes (the time per iteration is Google
// Benchmark's own).

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Scene {
    Scene() : folder("camera-bench")
    {
        for (const auto& [path, bytes] : TestCarFiles("vp_test", {0, 1, 2, 3})) {
            std::filesystem::create_directories((folder.Path() / path).parent_path());
            folder.WriteFile(path, bytes.data(), bytes.size());
        }
        datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
        phArchetype::SetRefCounting(true);   // as the game main has it: the scene's archetypes go with it
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
        level = std::make_unique<TestCarScene>();
        auto* archetype = BoxArchetype({2.0f, 0.0f, -10.0f}, {2.2f, 6.0f, 10.0f}, 1);
        wall.SetArchetype(archetype);
        wall.OwnMatrix().Identity();
        level->level->AddFixedObject(&wall);
        vlCarManager::Create(vlCarManager::kGameCapacity);
        car = vlPlayerFactory("vp_test", 0, 0, 0).Build();
        car->GetCarSim()->SetStartPosition({0.0f, 1.0f, 0.0f});
        car->Reset();
        VLCONFIG.mPlayerSettings.SetDefaultCamera(0, vlPlayerCamera::kChase3);
        cameras = std::make_unique<vlPlayerCamera>(*car, "vp_test", -1, 0, 0);
        cameras->Reset();
    }
    ~Scene()
    {
        cameras.reset();
        car.reset();
        vlCarManager::Destroy();
        level->level->DeleteObject(&wall);
        wall.SetArchetype(nullptr);
        level.reset();
        ClearPivotCache();
        datAssetManager::SetBasePath("");
    }
    PrivateScratchFolder           folder;
    datAssetManagerTree            assets;
    std::unique_ptr<TestCarScene>  level;
    phInst                         wall;
    std::unique_ptr<vlCar>         car;
    std::unique_ptr<vlPlayerCamera> cameras;
};

void BM_PlayerCameraFrame(benchmark::State& state)
{
    Scene scene;
    vlPlayerCamera& set = *scene.cameras;
    for (auto _ : state) {
        set.UpdateWipeout();
        set.Update();
        set.HandleInput();
        bench::Hide(set.View().current->matrix);
    }
    // The time of one frame's work over the frame's 1/60 s.
    state.counters["ours_over_frame"] =
        benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerCameraFrame);

} // namespace
