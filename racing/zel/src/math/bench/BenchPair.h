#pragma once
// Times our side and a reference side of one workload in the same benchmark iteration, swapping
// which of the two runs first on every iteration so that neither always gets the warm caches
// and branch history. Each side is timed by the CPU time of the calling thread, so that time
// the machine gives to other processes counts for neither side; reading that clock is a system
// call (near 2 us on some virtual machines), so its own cost, the least of a few timings of
// nothing, is taken off every timing rather than added to both sides. Reports per-operation times and
// their ratio as counters:
//   ours_ns, ref_ns   nanoseconds per operation;
//   ours_over_ref     our time over the reference's: 1.0 is parity, above 1 we are slower.
// (A caller may name the reference otherwise, e.g. raw_ns and ours_over_raw.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

// Marks a reference wrapper as an ordinary out-of-line call, like a call into our library: not
// inlined, and not specialised for its caller either (GCC would otherwise pass its vectors in
// registers). Wrappers so marked should also have external linkage.
#if defined(__clang__)
#define BENCH_OUT_OF_LINE __attribute__((noinline))
#else
#define BENCH_OUT_OF_LINE __attribute__((noipa))
#endif

struct PairSeconds {
    double ours = 0;
    double reference = 0;
};

// Runs both sides once an iteration, alternating which goes first; the seconds each side took
// over all iterations.
template <typename Ours, typename Reference>
PairSeconds TimePair(benchmark::State& state, Ours ours, Reference reference)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double clockCost = 1.0;
    for (int i = 0; i < 32; ++i) {
        const double start = now();
        clockCost = std::min(clockCost, now() - start);
    }
    const auto timed = [&](auto& run) {
        const double start = now();
        run();
        return std::max(0.0, now() - start - clockCost);
    };
    PairSeconds seconds;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            seconds.ours += timed(ours);
            seconds.reference += timed(reference);
        } else {
            seconds.reference += timed(reference);
            seconds.ours += timed(ours);
        }
        oursFirst = !oursFirst;
        benchmark::ClobberMemory();
    }
    return seconds;
}

// TimePair with the counters above; `name` names the reference in them ("ref" unless given).
template <typename Ours, typename Reference>
void ComparePair(benchmark::State& state, double operationsPerRun, Ours ours, Reference reference,
                 const std::string& name = "ref")
{
    const PairSeconds seconds = TimePair(state, ours, reference);
    const double operations = static_cast<double>(state.iterations()) * operationsPerRun;
    state.counters["ours_ns"] = operations > 0 ? seconds.ours * 1e9 / operations : 0;
    state.counters[name + "_ns"] = operations > 0 ? seconds.reference * 1e9 / operations : 0;
    state.counters["ours_over_" + name] = seconds.reference > 0 ? seconds.ours / seconds.reference : 0;
}
