// The vehicle simulation's hot paths. 19 cars on a plane circling at half throttle and full
// lock (so they stay on it however long the run): the
// vehicle manager's pass (controls, engines, gearboxes, wheel probes, drivetrains, tyre forces,
// axles) with the simulator's step, against Bullet's raycast vehicle driving the same cars in
// its own world, and against the 1/60 s a frame has. Pivot look-ups from the cache against an
// std::unordered_map of the same names. Sides alternate which goes first; the counters print
// the time per call of each and the ratio.

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>
#define VEHICLE_BENCH_BULLET 1
#endif

namespace {

constexpr int    kCars = 19;
constexpr float  kStep = 1.0f / 60.0f;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Where car i starts: rows of five, 40 m apart, so circling cars never meet.
Vector3 Start(int i) { return {40.0f * float(i % 5) - 80.0f, 1.0f, 40.0f * float(i / 5) - 60.0f}; }

// The test car's files in a scratch folder that the asset manager reads.
struct CarFiles {
    CarFiles() : folder("vehicle-bench")
    {
        for (const auto& [path, bytes] : TestCarFiles("vp_test", {0, 1, 2, 3})) {
            std::filesystem::create_directories((folder.Path() / path).parent_path());
            folder.WriteFile(path, bytes.data(), bytes.size());
        }
        datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    }
    ~CarFiles() { datAssetManager::SetBasePath(""); }
    PrivateScratchFolder folder;
    datAssetManagerTree  assets;
};

// 19 of our cars on the flat scene, listed by a manager, settled, then driven.
class OurCars {
public:
    OurCars()
    {
        vehAutoMgr::SetInstance(&m_manager);
        for (int i = 0; i < kCars; ++i) {
            m_instances.push_back(std::make_unique<phInst>());
            m_cars.push_back(TestCarFactory("vp_test", *m_instances.back()).Build());
            vehSim& sim = *m_cars.back()->GetSim();
            sim.SetStartPosition(Start(i));
            m_manager.Add(*m_cars.back());
            m_cars.back()->Reset();
        }
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        for (auto& car : m_cars) {
            car->GetSim()->throttle = 0.5f;
            car->GetSim()->steering = 1.0f;
        }
    }
    ~OurCars()
    {
        for (auto& car : m_cars)
            m_manager.Remove(*car);
        m_cars.clear();
        vehAutoMgr::SetInstance(nullptr);
    }
    void Frame()
    {
        m_manager.UpdateAll();
        m_scene.simulator->Step();
    }
    int WheelsOnGround() const
    {
        int n = 0;
        for (const auto& car : m_cars)
            n += car->GetSim()->NumWheelsOnGround();
        return n;
    }

private:
    TestCarScene                          m_scene;
    vehAutoMgr                            m_manager{kCars};
    std::vector<std::unique_ptr<phInst>>  m_instances;
    std::vector<std::unique_ptr<vehAuto>> m_cars;
};

// Reports captured, archetypes counted and 1/60 s steps while our side lives.
struct OurSettings {
    OurSettings()
    {
        SetConsoleCapture(&console);
        phSetRefCounting(true);
        datFrameTimer::FixedStep(60.0f, 1);
        datFrameTimer::Update();
    }
    ~OurSettings()
    {
        delete phArchetypeMgr::Instance;
        ClearPivotCache();
        phSetRefCounting(false);
        SetConsoleCapture(nullptr);
    }
    std::string console;
};

// Our side: the settings, the car's files, then the cars (destroyed in the reverse order).
struct OurWorld {
    OurSettings              settings;
    CarFiles                 files;
    std::unique_ptr<OurCars> cars = std::make_unique<OurCars>();
};

#ifdef VEHICLE_BENCH_BULLET
// The same 19 cars as Bullet's raycast vehicles: a 1.8 x 1.2 x 4 box of 2000 kg, wheels of
// radius 0.35 at (+-0.8, 0.35, +-1.3) on 0.33 m springs, rear-wheel drive.
class BulletCars {
public:
    BulletCars()
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
          m_ground(btVector3(0, 1, 0), 0), m_box(btVector3(0.9f, 0.6f, 2.0f))
    {
        m_world.setGravity(btVector3(0, -9.8f, 0));
        m_groundBody = std::make_unique<btRigidBody>(0.0f, nullptr, &m_ground);
        m_world.addRigidBody(m_groundBody.get());
        m_raycaster = std::make_unique<btDefaultVehicleRaycaster>(&m_world);
        btVector3 inertia;
        m_box.calculateLocalInertia(2000.0f, inertia);
        for (int i = 0; i < kCars; ++i) {
            const Vector3 at = Start(i);
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(at.x, at.y + 0.6f, at.z));
            m_motions.push_back(std::make_unique<btDefaultMotionState>(start));
            m_bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(2000.0f, m_motions.back().get(), &m_box, inertia)));
            btRigidBody& body = *m_bodies.back();
            body.setActivationState(DISABLE_DEACTIVATION);
            m_world.addRigidBody(&body);
            m_vehicles.push_back(std::make_unique<btRaycastVehicle>(m_tuning, &body, m_raycaster.get()));
            btRaycastVehicle& vehicle = *m_vehicles.back();
            vehicle.setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                const Vector3 p = TestWheelPivot(w);
                vehicle.addWheel(btVector3(p.x, p.y - 0.6f, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.33f,
                                 0.35f, m_tuning, w < 2);
            }
            m_world.addAction(&vehicle);
        }
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        for (auto& vehicle : m_vehicles) {
            vehicle->applyEngineForce(2000.0f, 2);
            vehicle->applyEngineForce(2000.0f, 3);
            vehicle->setSteeringValue(-0.5235f, 0);
            vehicle->setSteeringValue(-0.5235f, 1);
        }
    }
    ~BulletCars()
    {
        for (auto& vehicle : m_vehicles)
            m_world.removeAction(vehicle.get());
        for (auto& body : m_bodies)
            m_world.removeRigidBody(body.get());
        m_world.removeRigidBody(m_groundBody.get());
    }
    BENCH_OUT_OF_LINE void Frame() { m_world.stepSimulation(kStep, 1, kStep); }

private:
    btDefaultCollisionConfiguration                  m_configuration;
    btCollisionDispatcher                            m_dispatcher;
    btDbvtBroadphase                                 m_broadphase;
    btSequentialImpulseConstraintSolver              m_solver;
    btDiscreteDynamicsWorld                          m_world;
    btStaticPlaneShape                               m_ground;
    btBoxShape                                       m_box;
    std::unique_ptr<btRigidBody>                     m_groundBody;
    std::unique_ptr<btVehicleRaycaster>              m_raycaster;
    btRaycastVehicle::btVehicleTuning                m_tuning;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_motions;
    std::vector<std::unique_ptr<btRigidBody>>        m_bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>>   m_vehicles;
};

void BM_NineteenCarsAgainstBullet(benchmark::State& state)
{
    OurWorld ours;
    BulletCars bullet;
    ComparePair(state, 1.0, [&] { ours.cars->Frame(); }, [&] { bullet.Frame(); }, "bullet");
    state.counters["wheels_on_ground"] = ours.cars->WheelsOnGround();
}
BENCHMARK(BM_NineteenCarsAgainstBullet)->Unit(benchmark::kMicrosecond);
#endif

// Our frame of 19 cars against the time a frame has: share_of_frame is the part of 1/60 s that
// the cars' pass and the physics step take.
void BM_NineteenCarsAgainstTheFrame(benchmark::State& state)
{
    OurWorld ours;
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ours.cars->Frame();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["share_of_frame"] = frames > 0 ? seconds / frames / kFrameSeconds : 0;
    state.counters["wheels_on_ground"] = ours.cars->WheelsOnGround();
}
BENCHMARK(BM_NineteenCarsAgainstTheFrame)->Unit(benchmark::kMicrosecond);

std::unordered_map<std::string, Matrix34> g_pivots;

BENCH_OUT_OF_LINE bool MapPivot(Matrix34& out, const char* model, const char* pivot)
{
    char name[64];
    coreFormatf(name, sizeof name, "%s_%s", model, pivot);
    const auto found = g_pivots.find(name);
    if (found == g_pivots.end())
        return false;
    out = found->second;
    return true;
}

// Four wheel pivots and two missing ones, found in the cache, against the same names in a map.
void BM_PivotLookupAgainstUnorderedMap(benchmark::State& state)
{
    OurWorld ours;
    static const char* const kNames[] = {"whl0", "whl1", "whl2", "whl3", "axle0", "engine"};
    Matrix34 m;
    for (const char* pivot : kNames)
        if (GetPivot(m, "vp_test", pivot))
            g_pivots["vp_test_" + std::string(pivot)] = m;
    ComparePair(
        state, 6.0,
        [&] {
            for (const char* pivot : kNames)
                benchmark::DoNotOptimize(GetPivot(m, "vp_test", pivot));
        },
        [&] {
            for (const char* pivot : kNames)
                benchmark::DoNotOptimize(MapPivot(m, "vp_test", pivot));
        },
        "map");
    g_pivots.clear();
}
BENCHMARK(BM_PivotLookupAgainstUnorderedMap);

}   // namespace
