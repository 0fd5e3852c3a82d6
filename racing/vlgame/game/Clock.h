#pragma once
// datClock: the engine clock, only as far as the game's main loop uses it so far: the frame
// time measured between updates (held between a smallest and a largest one) or a fixed one,
// its inverse, the elapsed time and the frame count since the last reset. Main thread only.

#include <cstdint>

class datClock {
public:
    static constexpr float kStandardFrameTime = 1.0f / 60.0f;

    // Frame count 1, frame time 1/60 s, rate 60, elapsed 0, time scale 1.
    static void Reset();
    // Measures the frame time since the previous update (or takes the fixed one), adds it to
    // the elapsed time and counts the frame.
    static void Update();
    static void SetFixedFrameTime(float seconds);
    static void SetVariableFrameTime();
    // Measured frame times are held between these bounds (seconds).
    static void SetFrameTimeLimits(float smallest, float largest);
    static float GetSmallestFrameTime();
    static float GetLargestFrameTime();

    static float         GetFrameTime();
    static float         GetFrameRate();
    static float         GetElapsed();
    static std::uint32_t GetFrameCount();
};
