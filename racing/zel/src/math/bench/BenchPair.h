#pragma once
// Times our side and a reference side of one workload in the same benchmark iteration, swapping
// which of the two runs first on every iteration so that neither always gets the warm caches
// and branch history. Reports per-operation times and their ratio as counters:
//   ours_ns, ref_ns   nanoseconds per operation;
//   ours_over_ref     our time over the reference's: 1.0 is parity, above 1 we are slower.

#include <benchmark/benchmark.h>

#include <chrono>

// Marks a reference wrapper as an ordinary out-of-line call, like a call into our library: not
// inlined, and not specialised for its caller either (GCC would otherwise pass its vectors in
// registers). Wrappers so marked should also have external linkage.
#if defined(__clang__)
#define BENCH_OUT_OF_LINE __attribute__((noinline))
#else
#define BENCH_OUT_OF_LINE __attribute__((noipa))
#endif

template <typename Ours, typename Reference>
void ComparePair(benchmark::State& state, int operationsPerRun, Ours ours, Reference reference)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& run) {
        const Clock::time_point start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double oursSeconds = 0, referenceSeconds = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            oursSeconds += timed(ours);
            referenceSeconds += timed(reference);
        } else {
            referenceSeconds += timed(reference);
            oursSeconds += timed(ours);
        }
        oursFirst = !oursFirst;
    }
    const double operations = static_cast<double>(state.iterations()) * operationsPerRun;
    state.counters["ours_ns"] = oursSeconds * 1e9 / operations;
    state.counters["ref_ns"] = referenceSeconds * 1e9 / operations;
    state.counters["ours_over_ref"] = referenceSeconds > 0 ? oursSeconds / referenceSeconds : 0;
}
