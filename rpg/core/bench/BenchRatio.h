#pragma once
// Runs two workloads in each iteration of a benchmark and reports how many times faster the
// first ran than the second (the reference's time over ours), as the counter `name`. The side
// that runs first alternates from one iteration to the next, so neither always finds the caches
// warmed by the other. Answers the seconds the first workload took in all, for rates of our own.

#include <benchmark/benchmark.h>

#include <chrono>

template <typename Ours, typename Reference>
double ReportSpeedRatio(benchmark::State& state, const char* name, Ours ours, Reference reference)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, referenceSeconds = 0;
    auto   timed = [](auto& workload, double* seconds) {
        const Clock::time_point start = Clock::now();
        workload();
        *seconds += std::chrono::duration<double>(Clock::now() - start).count();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            timed(ours, &oursSeconds);
            timed(reference, &referenceSeconds);
        } else {
            timed(reference, &referenceSeconds);
            timed(ours, &oursSeconds);
        }
        oursFirst = !oursFirst;
    }
    state.counters[name] = oursSeconds > 0 ? referenceSeconds / oursSeconds : 0;
    return oursSeconds;
}
