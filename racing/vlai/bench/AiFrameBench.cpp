// One AI frame of 11 opponents: each car's think, its race line at a right-angle corner, the
// driver's step towards the target and the stuck test. "frame_share" is the time of the 11 cars
// over a frame of 1/60 s; the time per iteration over 11 is the cost per car.

#include "racing/vlai/Brain.h"
#include "racing/vlai/StuckDetector.h"
#include "racing/vlai/VehInput.h"
#include "racing/vleffects/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int   kCars = 11;
constexpr float kDt = 1.0f / 60.0f;

void BM_AiFrame11Cars(benchmark::State& state)
{
    const aiSteeringSphere previous(70.0f, 0.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane);
    const aiSteeringSphere ahead[3] = {aiSteeringSphere(100.0f, 0.0f, 10.0f, -1.0f, false, aiSteeringSphere::kRoad),
                                       aiSteeringSphere(100.0f, 10.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane),
                                       aiSteeringSphere(100.0f, 30.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane)};
    vlRandom                 random;
    std::unique_ptr<aiBrain> brains[kCars];
    aiVehInput               inputs[kCars];
    aiStuckDetector          detectors[kCars];
    aiBrainCar               cars[kCars];
    aiVehCar                 driven[kCars];
    aiStuckCar               stuck[kCars];
    for (int i = 0; i < kCars; ++i) {
        brains[i] = std::make_unique<aiBrain>(random);
        brains[i]->SetState(aiBrain::kRace, 0);
        cars[i].position = {75.0f + static_cast<float>(i), 0.0f, -2.0f + 0.2f * static_cast<float>(i)};
        cars[i].forward = {1.0f, 0.0f, 0.01f * static_cast<float>(i - kCars / 2)};
        cars[i].speed = 8.0f + static_cast<float>(i);
        driven[i].position = stuck[i].position = cars[i].position;
        driven[i].backward = cars[i].forward * -1.0f;
    }
    aiBrainFrame frame;
    frame.dt = kDt;
    frame.raceTime = 10.0f;
    float sink = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            brains[i]->Think(cars[i], frame);
            brains[i]->ThinkRaceLine(&previous, ahead, 3, 100.0f, cars[i]);
            inputs[i].SetTarget(brains[i]->Target());
            inputs[i].Step(driven[i], kDt);
            sink += static_cast<float>(detectors[i].Update(stuck[i], kDt, frame.raceTime)) + inputs[i].throttle;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_AiFrame11Cars);
