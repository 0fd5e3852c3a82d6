#pragma once
// Shared by the simulator benchmarks: our scene and the reference's, each restarted from the
// same start and run for its steps, timed in rotating order (see PairTimer.h); one operation
// is one step.

#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>

template <typename Start, typename Ours, typename Reference>
void CompareSceneRuns(benchmark::State& state, int stepsPerRun, const Start& start, Ours& ours, Reference& reference)
{
    ComparePair(
        state, stepsPerRun,
        [&] {
            benchmark::DoNotOptimize(&start);
            ours.Restart();
            ours.Run();
            benchmark::ClobberMemory();
        },
        [&] {
            benchmark::DoNotOptimize(&start);
            reference.Restart();
            reference.Run();
            benchmark::ClobberMemory();
        });
}
