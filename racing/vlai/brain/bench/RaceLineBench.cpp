// The race line of 19 AI cars, one think step each, against a frame of 1/60 s: every car meets a
// right-angle corner of the grid city's block from a slightly different place, so every arc
// construction and the rule table run. "frame_share" is the time of the 19 steps over 1/60 s.

#include "racing/vlai/brain/Brain.h"
#include "racing/zel/src/core/Random.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCars = 19;

void BM_RaceLineSolve19Cars(benchmark::State& state)
{
    const aiSteeringSphere previous(70.0f, 0.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane);
    const aiSteeringSphere ahead[3] = {aiSteeringSphere(100.0f, 0.0f, 10.0f, -1.0f, false, aiSteeringSphere::kRoad),
                                       aiSteeringSphere(100.0f, 10.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane),
                                       aiSteeringSphere(100.0f, 30.0f, 5.34f, -1.0f, false, aiSteeringSphere::kLane)};
    coreSrand(1);
    std::unique_ptr<aiBrain> brains[kCars];
    aiBrainCar cars[kCars];
    for (int i = 0; i < kCars; ++i) {
        brains[i] = std::make_unique<aiBrain>();
        cars[i].position = {75.0f + static_cast<float>(i), 0.0f, -2.0f + 0.2f * static_cast<float>(i)};
        cars[i].forward = {1.0f, 0.0f, 0.01f * static_cast<float>(i - kCars / 2)};
        cars[i].speed = 8.0f + static_cast<float>(i);
    }
    int used = 0;
    for (auto _ : state)
        for (int i = 0; i < kCars; ++i)
            used += brains[i]->ThinkRaceLine(&previous, ahead, 3, 100.0f, cars[i]);
    bench::Hide(used);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RaceLineSolve19Cars);
