// One AI frame of 8 racers, 3 police cars and a police helicopter on the 3 x 3 grid city: each
// racer's think (its Race state passing the spheres of its route, the race line through them),
// each police car's scan of the racers (standing in for players) and its patrol, the driver's
// step towards the target and the stuck test, every car driving round the block, and the
// helicopter searching the cars and flying the rails. "frame_share" is the time of the frame
// over 1/60 s; the time per iteration over 11 is about the cost per car;
// "allocations" counts what the timed frames took from the heap (it must stay 0).

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/car/StuckDetector.h"
#include "racing/vlai/car/VehInput.h"
#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/zel/src/core/Random.h"

#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlai/tests/RouteText.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int   kCars = 11;
constexpr int   kCops = 3;   // the last cars
constexpr int   kRacers = kCars - kCops;
constexpr float kDt = 1.0f / 60.0f;

// A heap over a region that outlives the run: the timed frames' allocations are counted on it.
memMemoryAllocator& CountingHeap()
{
    constexpr std::size_t kSize = 8 << 20;
    alignas(16) static std::uint8_t   region[kSize];
    static memMemoryAllocator         heap;
    static bool                       ready = false;
    if (!ready) {
        heap.Init(region, kSize, true, false);
        ready = true;
    }
    return heap;
}

void BM_AiFrame11Cars(benchmark::State& state)
{
    argFreeAll();
    argParseString("bench -pathProb=0");
    vlGridCity    city;
    aiRailNetwork network;
    LoadGridCity(network, city);
    aiRouter router;
    router.Build(network);
    std::vector<aiBrainObstacle> seen(kCars);
    aiCopHeli                    helicopter(aiCopHeliWorld{&network, &router, &seen});
    helicopter.SetPosition({0.0f, 40.0f, 0.0f});
    std::vector<vlRaceShortcut> shortcuts;
    const vlRaceRoute           route = ParseRoute(SquareRouteText(city, 1000));

    coreSrand(1);
    aiPathGraph              graphs[kCars];
    aiTestOwner              owners[kCars];   // outlive the brains that borrow them
    std::unique_ptr<aiBrain> brains[kCars];
    aiCopMgr::Reset();
    aiVehInput               inputs[kCars];
    aiStuckDetector          detectors[kCars];
    aiBrainCar               cars[kCars];
    for (int i = 0; i < kCars; ++i) {
        graphs[i].Load(route, network, shortcuts);
        graphs[i].Rewind();
        aiBrainWorld world;
        world.network = &network;
        world.shortcuts = &shortcuts;
        world.route = &graphs[i];
        world.router = &router;
        cars[i].position = {-5.0f * static_cast<float>(i), 0.0f, 0.0f};
        cars[i].forward = {1.0f, 0.0f, 0.0f};
        cars[i].speed = 15.0f;
        owners[i].playerCount = kRacers;
        owners[i].obstacles.resize(kRacers);
        owners[i].players.resize(kRacers);
        owners[i].events.reserve(4096);   // the police's speech events are recorded, not timed
        owners[i].matrix.LookAt(cars[i].position, cars[i].position + cars[i].forward);
        if (i >= kRacers) {
            brains[i] = std::make_unique<aiCopController>(aiBrain::kRaceLineOn, world, &owners[i]);
            brains[i]->PostInit();
            brains[i]->Reset();
        } else {
            brains[i] = std::make_unique<aiBrain>(aiBrain::kRaceLineOn, world);
            brains[i]->SetState(aiBrain::kRace, 0);
            brains[i]->RaceState().Start();
        }
    }
    aiBrainFrame frame;
    frame.dt = kDt;
    float sink = 0.0f;

    memMemoryAllocator::SetCurrent(&CountingHeap());
    memRouteGlobalNew(true);
    const std::uint32_t before = memGetAllocationCount();
    for (auto _ : state) {
        frame.raceTime += kDt;
        for (int i = 0; i < kCars; ++i) {
            aiBrainCar& car = cars[i];
            brains[i]->PreThink(car, frame);
            brains[i]->Think(car, frame);
            inputs[i].SetTarget(brains[i]->Target());
            aiVehCar driven;
            driven.position = car.position;
            driven.backward = car.forward * -1.0f;
            inputs[i].Step(driven, kDt);
            aiStuckCar stuck;
            stuck.position = car.position;
            stuck.forward = car.forward;
            stuck.throttle = inputs[i].throttle;
            sink += static_cast<float>(detectors[i].Update(stuck, kDt, frame.raceTime));
            // The car follows its target at its speed, so the routes keep moving.
            const Vector3 heading = aiGround::Unit(brains[i]->Target().position - car.position);
            if (heading.Mag2() > 0.0f)
                car.forward = heading;
            car.position = car.position + car.forward * (car.speed * kDt);
            seen[static_cast<std::size_t>(i)].position = car.position;
            owners[i].matrix.LookAt(car.position, car.position + car.forward);
            if (i < kRacers)
                for (aiTestOwner& owner : owners) {
                    owner.obstacles[static_cast<std::size_t>(i)].position = car.position;
                    owner.obstacles[static_cast<std::size_t>(i)].velocity = car.forward * car.speed;
                    owner.players[static_cast<std::size_t>(i)] = car.position;
                }
        }
        helicopter.Frame(kDt);
    }
    const std::uint32_t allocations = memGetAllocationCount() - before;
    memRouteGlobalNew(false);
    memMemoryAllocator::SetCurrent(nullptr);
    sink += helicopter.Position().x;
    for (int i = kRacers; i < kCars; ++i)
        sink += static_cast<float>(static_cast<const aiCopController&>(*brains[i]).PoliceState());
    bench::Hide(sink);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    argFreeAll();
}

} // namespace

BENCHMARK(BM_AiFrame11Cars);
