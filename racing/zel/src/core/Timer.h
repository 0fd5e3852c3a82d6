#pragma once
// Timer: elapsed time in ticks of the processor counter, calibrated once per process.
//
// The tick is the low 32 bits of the platform's high-resolution counter (the original read the
// processor's time-stamp counter; the counter keeps headless runs on their virtual clock).
// The first Timer calibrates milliseconds, microseconds and seconds per tick against the
// performance counter over a 100 ms sleep. Elapsed ticks survive one wrap of the 32-bit tick.
// Main thread only.

#include <cstdint>

class Timer {
public:
    Timer();
    void          Reset();
    std::uint32_t GetTicks() const;      // since the start
    float         GetTime() const;       // seconds since the start

    static std::uint32_t Ticks();        // the current tick
    static float         MsPerTick();
    static float         UsPerTick();
    static float         SecondsPerTick();
    static float         TicksPerUs();

private:
    static void Calibrate();
    std::uint32_t m_start = 0;
};
