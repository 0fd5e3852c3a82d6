#pragma once
// Runs two workloads in each iteration of a benchmark and reports how many times faster the
// first ran than the second, as the counter `name`.

#include <benchmark/benchmark.h>

#include <chrono>

template <typename Ours, typename Reference>
void ReportSpeedRatio(benchmark::State& state, const char* name, Ours ours, Reference reference)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        ours();
        const Clock::time_point t1 = Clock::now();
        reference();
        const Clock::time_point t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters[name] = oursSeconds > 0 ? referenceSeconds / oursSeconds : 0;
}
