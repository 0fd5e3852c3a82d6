// The game car's per-impact and per-frame searches, on 19 players' cars from the player factory
// standing on a plane.
// - OnImpact: every car takes one impact list of 8 contacts from its neighbour each frame (hits
//   between the damage threshold and the fatal blow, so that every frame runs the whole damage
//   path); "frame_share" is the time of the 19 calls over a frame of 1/60 s.
// - FindSlipstream: car 0 at 120 mph behind the others, against a brute-force search that inverts
//   each other car's matrix and measures the same envelope, finding the same car. Both sides are
//   out-of-line calls on pointers hidden from the compiler; pair sides alternate which goes
//   first, and the counters print the time per call of each and the ratio.
// - CarAudio: the 19 cars' sounds (two engine layers of three bands, wheels, horn, gears, wind,
//   fire, power-ups) updated for a frame with the headless mixer's controls; "frame_share" as
//   above.
// - CarPasses19Cars: the 19 cars drawn through a frame's five car passes (glows, shadows, body,
//   lights, projection) into the memory driver's recorder, the camera among them (argument 0)
//   or 600 m off, where each car stops at its distance test (argument 1); "frame_share" as
//   above.

#include "bench/PairTimer.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/bench/BenchCarPasses.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vleffects/bench/MemoryPipeline.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int    kCars = 19;
constexpr int    kContacts = 8;
constexpr double kFrameSeconds = 1.0 / 60.0;
using bench_field::CarField;

void OnImpact19Cars(benchmark::State& state)
{
    double frames = 0, seconds = 0;
    {
        CarField field;
        std::vector<phImpactList> lists(kCars);
        for (int i = 0; i < kCars; ++i) {
            vlCar&       car = field.Car(i);
            vlCar&       other = field.Car((i + 1) % kCars);
            vlCarDamage& damage = *car.GetCarSim()->GetDamageModel();
            // Each hit's damage (a third of the impulse) lies half way from the threshold to the
            // fatal blow: it always counts, and the total holds one short of the maximum.
            const float impulse = 1.5f * (damage.ImpactThreshold + damage.FatalBlow);
            phBound*    bound = car.GetArchetype()->GetBound();
            lists[i].SetInstanceA(&car, bound);
            lists[i].SetInstanceB(&other, other.GetArchetype()->GetBound());
            const Vector3 centre = car.GetCarSim()->GetBody()->GetPosition();
            for (int c = 0; c < kContacts; ++c) {
                Vector3 point = centre;
                point.x += 0.25f * float(c % 4) - 0.375f;
                point.y += 0.2f * float(c / 4);
                point.z += 2.0f;
                lists[i].AddForceImpact(point, point, {0.0f, 0.0f, -1.0f}, 0.01f, 0, c, c,
                                        {0.0f, 0.0f, -impulse / kContacts}, false);
            }
        }
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kCars; ++i) {
                bench::Hide(lists[i]);
                field.Car(i).OnImpact(lists[i], &field.Car((i + 1) % kCars));
            }
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(took);
            seconds += took;
            frames += 1;
            benchmark::ClobberMemory();
        }
        // Every frame ran the whole path: the lists kept their contacts and the hits counted.
        const vlCarDamage& damage = *field.Car(0).GetCarSim()->GetDamageModel();
        if (lists[0].Count() != kContacts || damage.total <= 0.0f)
            state.SkipWithError("the impacts did not reach the damage");
    }
    state.counters["frame_share"] = frames > 0 ? seconds / frames / kFrameSeconds : 0;
}
BENCHMARK(OnImpact19Cars)->UseManualTime()->Unit(benchmark::kMicrosecond);

const char kBenchAudioTune[] =
    "type: a\nvehAudio {\n"
    " Unstressed {\n Range0 {\n Sample cars:idle\n }\n Range1 {\n Sample cars:low\n }\n Range2 {\n Sample cars:high\n }\n }\n"
    " Stressed {\n Range0 {\n Sample cars:load_idle\n }\n Range1 {\n Sample cars:load_low\n }\n Range2 {\n Sample cars:load_high\n }\n }\n"
    " Wheels {\n Sample surfaces:squeal\n }\n Horn {\n Sample cars:horn\n }\n"
    " GearShift {\n UpSample cars:up\n DownSample cars:down\n }\n WindNoise {\n Sample cars:wind\n }\n}\n";

void CarAudio19Cars(benchmark::State& state)
{
    double frames = 0, seconds = 0;
    vlAudioManager::Create(true);
    {
        CarField field(std::vector<std::pair<std::string, std::string>>{{"tune/vehicle/vp_test_o.vehAudio", kBenchAudioTune}});
        for (int i = 0; i < kCars; ++i)
            field.Car(i).GetCarSim()->throttle = 1.0f;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kCars; ++i) {
                vlCarAudio* audio = field.Car(i).GetCarAudio();
                bench::Hide(audio);
                audio->Update();
            }
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(took);
            seconds += took;
            frames += 1;
            benchmark::ClobberMemory();
        }
        if (field.Car(0).GetCarAudio()->GetLayer(vlCarAudio::kUnstressed).GetCount() != 3)
            state.SkipWithError("the tune's engine bands were not read");
    }
    vlAudioManager::Destroy();
    state.counters["frame_share"] = frames > 0 ? seconds / frames / kFrameSeconds : 0;
}
BENCHMARK(CarAudio19Cars)->UseManualTime()->Unit(benchmark::kMicrosecond);

void CarPasses19Cars(benchmark::State& state)
{
    StartMemoryPipeline();
    double frames = 0, seconds = 0;
    {
        CarField     field;
        gfxViewport* view = gfxCreateViewport();
        view->SetWindow(0, 0, 640, 480, 0.0f, 1.0f);
        view->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
        // Above the field's near edge looking along it, or far beyond its far edge.
        Matrix34 camera;
        camera.Identity();
        camera.d.Set(0.0f, 3.0f, state.range(0) == 0 ? 80.0f : 700.0f);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            bench_field::DrawCarPasses(field, view, camera, true);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(took);
            seconds += took;
            frames += 1;
        }
    }
    state.counters["frame_share"] = frames > 0 ? seconds / frames / kFrameSeconds : 0;
}
BENCHMARK(CarPasses19Cars)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

// The brute-force search: every other car's matrix inverted in full, the own position carried
// into it, the same envelope and speed factor, the strongest car kept.
BENCH_OUT_OF_LINE vlCar* BruteForceSlipstream(const vlSSTurbo& turbo, const vlCar& own, float& best)
{
    best = 0.0f;
    vlCar*                   found = nullptr;
    const vlRacerList&       racers = *vlRacerList::GetInstance();
    for (int i = 0; i < racers.Count(); ++i) {
        vlCar* other = racers.Get(i) ? racers.Get(i)->GetCar() : nullptr;
        if (!other || other == &own || other->GetCarSim()->GetNumWheels() == 2)
            continue;
        const float mph = own.GetCarSim()->GetSpeed() * vlSSTurbo::kMph;
        if (mph < turbo.minSpeed)
            continue;
        const float s = std::min((mph - turbo.minSpeed) / turbo.speedRange, 1.0f);
        Matrix34    inverse = other->GetCarSim()->GetBody()->GetMatrix();
        inverse.Invert();
        Vector3 local;
        inverse.Transform(own.GetCarSim()->GetBody()->GetPosition(), local);
        if (!(local.z > 0.0f && local.z <= turbo.envelopeD1))
            continue;
        const float t = local.z / turbo.envelopeD1;
        const float width = turbo.envelopeD2 + (turbo.envelopeD3 - turbo.envelopeD2) * t;
        const float x = std::fabs(local.x);
        const float strength = x < width ? (1.0f - x / width) * (1.0f - t) * s : 0.0f;
        if (strength > best) {
            best = strength;
            found = other;
        }
    }
    return found;
}

BENCH_OUT_OF_LINE vlCar* OurSlipstream(const vlSSTurbo& turbo, float& best)
{
    vlCar* found = nullptr;
    turbo.FindSlipstream(best, found);
    return found;
}

namespace {

void FindSlipstream19Racers(benchmark::State& state)
{
    CarField field;
    // Car 0 at 120 mph; ahead of it, cars in and out of its slipstream's envelope, the closest
    // straight ahead (car 11) the strongest.
    field.Place(0, 0.0f, 0.0f, 120.0f);
    for (int i = 1; i < kCars; ++i) {
        const float ahead = 2.0f * float(i);
        const float aside = i == 11 ? 0.0f : (i % 3 == 0 ? 1.5f : 0.6f) + 0.05f * float(i);
        field.Place(i, i % 2 == 0 ? -aside : aside, i == 11 ? -1.5f : -ahead, 120.0f);
    }
    const vlSSTurbo* turbo = field.Car(0).GetCarSim()->GetTurbo();
    const vlCar*     own = &field.Car(0);
    float            ours = 0.0f, reference = 0.0f;
    if (OurSlipstream(*turbo, ours) != BruteForceSlipstream(*turbo, *own, reference) || ours != reference ||
        OurSlipstream(*turbo, ours) != &field.Car(11)) {
        state.SkipWithError("the two searches disagree");
        return;
    }
    // A batch of calls per timing, so that the clock's own cost stays small beside them.
    constexpr int kBatch = 64;
    ComparePair(
        state, kBatch,
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                bench::Hide(turbo);
                benchmark::DoNotOptimize(OurSlipstream(*turbo, ours));
            }
        },
        [&] {
            for (int i = 0; i < kBatch; ++i) {
                bench::Hide(turbo);
                bench::Hide(own);
                benchmark::DoNotOptimize(BruteForceSlipstream(*turbo, *own, reference));
            }
        },
        "brute");
}
BENCHMARK(FindSlipstream19Racers);

} // namespace
