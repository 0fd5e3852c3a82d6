#pragma once
// The frame timer: how far the game advances each frame.
//
// Once per frame Update measures the real time since the last frame (scaled by the time
// scale), takes it from the replay stream when one plays (or records it into one), and gives
// the step: the frame time capped by the step cap, or the fixed step; the step always lies
// between 0.0001 s and 0.1 s. The elapsed time grows by the frame time, or by the step in
// fixed step. One frame timer per process; main thread only.

#include <cstdint>

class datFrameTimer {
public:
    static void Reset();
    static void Update();
    static void SlowMotion(bool on, float divisor);
    // Frames per second of the step cap (a non-positive value removes the cap); ends fixed step.
    static void LimitFrameRate(float framesPerSecond);
    static void FixedStep(float framesPerSecond, int stepsPerFrame);
    static void SetTimeScale(float scale);
    static float TimeScale();
    // Splits this frame's step into `slices` equal parts until EndTimeSlices restores it.
    static void BeginTimeSlices(int slices);
    static void EndTimeSlices();

    static float         Seconds();          // this frame's step
    static float         PreviousSeconds();
    static float         FramesPerSecond();
    static float         RawSeconds();       // measured, before scaling
    static float         RealSeconds();      // measured and scaled
    static float         ElapsedTime();
    static std::uint32_t FrameCount();
};
