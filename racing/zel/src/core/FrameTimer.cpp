/*
 * Measures the time between calls of Update and turns it into a clamped step and a running clock,
 * all held in one shared state. Reset sets the starting tick; after that Update runs once per
 * frame, and the getters answer what it left behind. The frame time passes through the replay
 * stream unless the step is fixed, so playback repeats the recorded steps. The step cap is the
 * common control: slow motion, the rate limit and the fixed step all work by changing it.
 */
#include "racing/zel/src/core/FrameTimer.h"

#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/core/Timer.h"

#include <algorithm>
#include <bit>

namespace {

constexpr float kUpperClamp = 0.1f;
constexpr float kLowerClamp = 0.0001f;

struct FrameState {
    float         seconds = 1.0f / 60.0f;
    float         previous = 1.0f / 60.0f;
    float         framesPerSecond = 60.0f;
    float         targetFramesPerSecond = 60.0f;
    float         stepCap = 1.0f / 60.0f;
    bool          fixedStep = false;
    bool          firstFrame = true;
    float         timeScale = 1.0f;
    float         raw = 0.0f;
    float         real = 0.0f;
    float         elapsed = 0.0f;
    std::uint32_t frames = 0;
    float         slowSaved = 0.0f;   // the step cap before slow motion; 0 when not slowed
    float         slowDivisor = 1.0f;
    float         unsliced = 0.0f;   // the whole step while time slices are on; 0 otherwise
    std::uint32_t lastTick = 0;
};

FrameState g;

} // namespace

void datFrameTimer::Reset()
{
    // Only the time scale survives a reset; slow motion, time slices and a fixed step are dropped.
    const float scale = g.timeScale;
    g = FrameState{};
    g.timeScale = scale;
    Timer calibrate;   // makes sure the tick rate is known
    g.lastTick = Timer::Ticks();
}

void datFrameTimer::Update()
{
    const std::uint32_t now = Timer::Ticks();
    // Unsigned subtraction gives the right tick count even when the counter has wrapped once
    // between frames.
    g.raw = static_cast<float>(now - g.lastTick) * Timer::SecondsPerTick();
    g.lastTick = now;
    g.real = g.raw * g.timeScale;

    float frameTime = g.real;
    // A fixed step neither stores nor reads a frame time, so recording and playback must use the
    // same mode or later replay bytes shift.
    if (datReplay::IsPlaying() && !g.fixedStep)
        frameTime = std::bit_cast<float>(datReplay::Get32());
    else if (datReplay::IsRecording() && !g.fixedStep)
        datReplay::Put32(std::bit_cast<std::uint32_t>(g.real));

    g.previous = g.seconds;
    float      step;
    // Kept before the flag is cleared below, so the first frame leaves the clock at zero in fixed
    // step too.
    const bool frameCounted = !g.firstFrame;
    if (g.firstFrame) {
        step = g.stepCap != 0.0f ? g.stepCap : 1.0f / g.targetFramesPerSecond;
        g.firstFrame = false;
    } else if (!g.fixedStep) {
        // The clock takes the uncapped time: a 0.05 s frame under a 1/60 s cap adds 0.05 to the
        // clock but steps only 1/60.
        g.elapsed += frameTime;
        step = g.stepCap != 0.0f ? std::min(frameTime, g.stepCap) : frameTime;
    } else {
        step = g.stepCap * g.timeScale;
    }
    ++g.frames;
    // The lower bound also keeps the division below finite: the rate stays between 10 and 10000.
    g.seconds = std::clamp(step, kLowerClamp, kUpperClamp);
    // A fixed step is the game's time: the clock advances by it, whatever the frame took.
    if (g.fixedStep && frameCounted)
        g.elapsed += g.seconds;
    g.framesPerSecond = 1.0f / g.seconds;
}

void datFrameTimer::SlowMotion(bool on, float divisor)
{
    if (on) {
        // Saved only once, so repeated calls do not compound: from a 1/60 cap, divisor 2 gives
        // 1/120 and a following 4 gives 1/240.
        if (g.slowSaved == 0.0f)
            g.slowSaved = g.stepCap;
        g.slowDivisor = divisor > 0.0f ? divisor : 1.0f;
        g.stepCap = g.slowSaved / g.slowDivisor;
    } else if (g.slowSaved != 0.0f) {
        g.stepCap = g.slowSaved;
        g.slowSaved = 0.0f;
    }
}

void datFrameTimer::LimitFrameRate(float framesPerSecond)
{
    g.fixedStep = false;
    g.stepCap = framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 0.0f;
}

void datFrameTimer::FixedStep(float framesPerSecond, int stepsPerFrame)
{
    g.fixedStep = true;
    // For example, 30 frames per second with 2 steps each gives a step of 1/60 s.
    g.stepCap = 1.0f / (static_cast<float>(std::max(stepsPerFrame, 1)) * std::max(framesPerSecond, 1.0f));
}

void datFrameTimer::SetTimeScale(float scale) { g.timeScale = scale; }
float datFrameTimer::TimeScale() { return g.timeScale; }

void datFrameTimer::BeginTimeSlices(int slices)
{
    // A second call divides the whole step again, not the slice. EndTimeSlices must run before the
    // next Update, or it would put the old step back over the new one.
    if (g.unsliced == 0.0f)
        g.unsliced = g.seconds;
    g.seconds = g.unsliced / static_cast<float>(std::max(slices, 1));
}

void datFrameTimer::EndTimeSlices()
{
    if (g.unsliced != 0.0f)
        g.seconds = g.unsliced;
    g.unsliced = 0.0f;
}

float         datFrameTimer::Seconds() { return g.seconds; }
float         datFrameTimer::PreviousSeconds() { return g.previous; }
float         datFrameTimer::FramesPerSecond() { return g.framesPerSecond; }
float         datFrameTimer::RawSeconds() { return g.raw; }
float         datFrameTimer::RealSeconds() { return g.real; }
float         datFrameTimer::ElapsedTime() { return g.elapsed; }
std::uint32_t datFrameTimer::FrameCount() { return g.frames; }
