// The replay's movie director. First its heaviest step against the 1/60 s a frame has: the
// largest clear sphere, the free ellipsoid with its sweeps, the side dolly with its three
// sweeps and its sight check, and the frame's own step with the camera man's update and its two
// sight probes (counter ours_over_frame: the share of a frame it takes). Then FindLargestSphere,
// which tests radii 5 m apart, against a brute-force scan of radii 0.1 m apart that finds the
// same sphere (the largest radius on the 5 m steps below the first whose circle is not clear). The car is the
// vehicle tests' car on their flat level, a wall 30 m to its side.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlrace/cameras/replay/CameraSweep.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr double        kFrameSeconds = 1.0 / 60.0;
constexpr std::uint32_t kSphereFlags = 0x10009;

struct Scene {
    Scene() : folder("director-bench")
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
        wall.SetArchetype(BoxArchetype({30.0f, -1.0f, -60.0f}, {31.0f, 20.0f, 60.0f}, 1));
        wall.OwnMatrix().Identity();
        level->level->AddFixedObject(&wall);
        vlCarManager::Create(vlCarManager::kGameCapacity);
        car = vlPlayerFactory("vp_test", 0, 0, 0).Build();
        car->GetCarSim()->SetStartPosition({0.0f, 1.0f, 0.0f});
        car->Reset();
        director = std::make_unique<vlMovieDirector>();
        director->Init(0, car.get(), &view);
    }
    ~Scene()
    {
        director.reset();
        car.reset();
        vlCarManager::Destroy();
        level->level->DeleteObject(&wall);
        wall.SetArchetype(nullptr);
        level.reset();
        ClearPivotCache();
        datAssetManager::SetBasePath("");
    }
    PrivateScratchFolder             folder;
    datAssetManagerTree              assets;
    std::unique_ptr<TestCarScene>    level;
    phInst                           wall;
    std::unique_ptr<vlCar>           car;
    camViewCS                        view;
    std::unique_ptr<vlMovieDirector> director;
};

void BM_DirectorHeavyStep(benchmark::State& state)
{
    Scene            scene;
    vlMovieDirector& director = *scene.director;
    vlCamEllipsoid   ellipsoid;
    vlCamDolly       dolly;
    Vector3          centre;
    float            radius = 0.0f;
    Vector3          side = scene.car->GetMatrix()->a;
    for (auto _ : state) {
        bench::Hide(side);
        director.FindLargestSphere(centre, radius);
        ellipsoid.verticalAxis = 5.0f;
        director.FormFreeEllipsoid(ellipsoid);
        director.FormSideDolly(side, dolly);
        director.ValidateDollyParam(dolly, scene.car->GetMatrix()->d);
        director.Step(1.0f / 60.0f);
        bench::Hide(radius);
        bench::Hide(dolly);
        bench::Hide(director.CameraMan().Camera().matrix);
    }
    state.counters["ours_over_frame"] =
        benchmark::Counter(kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The brute-force answer: radii 0.1 m apart up to the first whose circle is not clear, then the
// largest on the director's 5 m steps below it.
bool BruteForceSphere(const vlCar& car, const Vector3& centre, float& radius)
{
    float clear = 0.0f;
    for (int tenths = 120; tenths <= 470; ++tenths) {
        if (!vlCircleClear(&car, centre, static_cast<float>(tenths) * 0.1f, kSphereFlags))
            break;
        clear = static_cast<float>(tenths) * 0.1f;
    }
    if (clear < 12.0f)
        return false;
    radius = 12.0f + 5.0f * static_cast<float>(static_cast<int>((clear - 12.0f + 1e-3f) / 5.0f));
    return true;
}

void BM_FindLargestSphere(benchmark::State& state)
{
    Scene   scene;
    Vector3 centre;
    float   radius = 0.0f;
    for (auto _ : state) {
        bench::Hide(*scene.car->GetMatrix());
        if (!scene.director->FindLargestSphere(centre, radius))
            std::abort();
        bench::Hide(radius);
    }
}

void BM_BruteForceSphere(benchmark::State& state)
{
    Scene   scene;
    Vector3 centre = scene.car->GetMatrix()->d;
    centre.y += 1.0f;
    float found = 0.0f, expected = 0.0f;
    Vector3 ignored;
    scene.director->FindLargestSphere(ignored, expected);
    for (auto _ : state) {
        bench::Hide(centre);
        if (!BruteForceSphere(*scene.car, centre, found) || found != expected)
            std::abort();
        bench::Hide(found);
    }
}

BENCHMARK(BM_DirectorHeavyStep);
BENCHMARK(BM_FindLargestSphere)->Name("BM_FindLargestSphere/first");
BENCHMARK(BM_BruteForceSphere)->Name("BM_BruteForceSphere/first");
BENCHMARK(BM_FindLargestSphere)->Name("BM_FindLargestSphere/second");
BENCHMARK(BM_BruteForceSphere)->Name("BM_BruteForceSphere/second");

} // namespace
