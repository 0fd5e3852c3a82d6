#pragma once
// The one timer for benchmarks that set our code against a reference. Each iteration runs three
// timed calls: ours, the reference, and the reference once more (the control). The order goes
// through all six arrangements in turn, so no side always finds the caches and branch history
// another left warm. Every call is timed by the CPU time of the calling thread, so time the
// machine gives to other processes counts for no side; reading that clock is a system call (near
// 2 us on some virtual machines), so its own cost, the least of a few timings of nothing, is
// taken off every timing rather than added to each side.
//
// The control pairs the reference against itself in the same harness: its ratio (the
// `control` counter, first reference run over second) shows how far a ratio moves on noise
// alone, and is reported beside every ratio these helpers report. Included by benchmarks only.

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

// Thread CPU seconds over all iterations: ours, the reference, and the reference's second run.
struct PairSeconds {
    double ours = 0;
    double reference = 0;
    double control = 0;

    // The reference against itself: 1.0 but for noise.
    double ControlRatio() const { return control > 0 ? reference / control : 0; }
};

inline double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timed call, kept out of line: the reference and the control then run the very same
// machine code (inlined at two call sites, the two copies of a short loop can differ in speed by
// their placement alone, which the control would show as noise that is not there).
template <typename Run>
BENCH_OUT_OF_LINE double TimedRun(Run& run, double clockCost)
{
    const double start = ThreadSeconds();
    run();
    return std::max(0.0, ThreadSeconds() - start - clockCost);
}

template <typename Ours, typename Reference>
PairSeconds TimePair(benchmark::State& state, Ours ours, Reference reference)
{
    double clockCost = 1.0;
    for (int i = 0; i < 32; ++i) {
        const double start = ThreadSeconds();
        clockCost = std::min(clockCost, ThreadSeconds() - start);
    }
    const auto timed = [&](auto& run) { return TimedRun(run, clockCost); };
    // The six orders of ours (0), the reference (1) and the control (2).
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    PairSeconds seconds;
    int         order = 0;
    for (auto _ : state) {
        for (const int side : kOrders[order]) {
            if (side == 0)
                seconds.ours += timed(ours);
            else if (side == 1)
                seconds.reference += timed(reference);
            else
                seconds.control += timed(reference);
        }
        order = (order + 1) % 6;
        benchmark::ClobberMemory();
    }
    return seconds;
}

// Reports how many times faster ours ran than the reference (the reference's time over ours) as
// the counter `name`, with the control beside it. Answers our seconds in all, for rates of our
// own.
template <typename Ours, typename Reference>
double ReportSpeedRatio(benchmark::State& state, const char* name, Ours ours, Reference reference)
{
    const PairSeconds seconds = TimePair(state, ours, reference);
    state.counters[name] = seconds.ours > 0 ? seconds.reference / seconds.ours : 0;
    state.counters["control"] = seconds.ControlRatio();
    return seconds.ours;
}

// Reports per-operation times and their ratio, with the control beside it:
//   ours_ns, ref_ns   nanoseconds per operation;
//   ours_over_ref     our time over the reference's: 1.0 is parity, above 1 we are slower.
// `name` names the reference in them ("ref" unless given: raw_ns and ours_over_raw).
template <typename Ours, typename Reference>
void ComparePair(benchmark::State& state, double operationsPerRun, Ours ours, Reference reference,
                 const std::string& name = "ref")
{
    const PairSeconds seconds = TimePair(state, ours, reference);
    const double operations = static_cast<double>(state.iterations()) * operationsPerRun;
    state.counters["ours_ns"] = operations > 0 ? seconds.ours * 1e9 / operations : 0;
    state.counters[name + "_ns"] = operations > 0 ? seconds.reference * 1e9 / operations : 0;
    state.counters["ours_over_" + name] = seconds.reference > 0 ? seconds.ours / seconds.reference : 0;
    state.counters["control"] = seconds.ControlRatio();
}
