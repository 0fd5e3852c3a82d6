#pragma once
// Times a step in each benchmark iteration and reports how many such steps fit in the 1/30 s a
// frame's update may take, as the counter "frame_over_step".

#include <benchmark/benchmark.h>

#include <chrono>

template <typename Step>
void ReportAgainstFrame(benchmark::State& state, Step step)
{
    double seconds = 0;
    int    steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
        benchmark::ClobberMemory();
    }
    state.counters["frame_over_step"] = seconds > 0 ? (1.0 / 30) / (seconds / steps) : 0;
}
