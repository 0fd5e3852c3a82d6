#pragma once
// Shared by the benchmarks of whole screens of windows: one frame is timed against one memcpy
// of the 800 x 600 16-bit screen (`memcpy_over_frame`, the reference's time over ours) and
// reported as the frame budget of 1/30 s over the frame's time (`frames_per_budget`, above 1.0
// the frame fits the budget).

#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

constexpr double FrameBudget = 1.0 / 30.0;

// Times runFrame, which draws `windows` windows into the screen frame, against the copy.
template <class RunFrame>
void ReportScreenFrame(benchmark::State& state, const CFrame& screenFrame, RunFrame runFrame, int windows)
{
    std::vector<std::uint8_t> copy(800 * 600 * 2);
    const std::uint8_t*       pixels = screenFrame.GetPixels();
    const double seconds = ReportSpeedRatio(state, "memcpy_over_frame", runFrame, [&] {
        bench::Hide(pixels);
        std::memcpy(copy.data(), pixels, copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frames_per_budget"] = perFrame > 0 ? FrameBudget / perFrame : 0;
    state.counters["windows"] = windows;
}
