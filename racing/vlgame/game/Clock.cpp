/*
 * Keeps the game's time in one static record that Update advances once a frame and the getters
 * read. Update picks a fixed or measured step, scales it, then derives rate and elapsed time from
 * it. Values therefore stay the same between two updates.
 */
#include "racing/vlgame/game/Clock.h"

#include "racing/zel/src/core/Timer.h"

#include <algorithm>

namespace {

struct ClockState {
    float         frameTime = datClock::kStandardFrameTime;
    float         rate = 60.0f;
    float         elapsed = 0.0f;
    float         timeScale = 1.0f;
    float         fixedFrameTime = 0.0f;   // 0: measured
    std::uint32_t frameCount = 1;
    std::uint32_t lastTick = 0;
    bool          measuring = false;        // lastTick holds the previous update
};

struct FrameLimits {
    float smallest = 0.0001f;
    float largest = 0.1f;
};

ClockState  g_clock;
FrameLimits g_limits;

} // namespace

void datClock::Reset()
{
    // The fixed step is a setting, not a running value, so it survives the reset.
    const float fixed = g_clock.fixedFrameTime;
    g_clock = ClockState();
    g_clock.fixedFrameTime = fixed;
}

void datClock::Update()
{
    const std::uint32_t now = Timer::Ticks();
    float seconds = g_clock.fixedFrameTime;
    if (seconds <= 0.0f) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10
        // ticks. The first update has no earlier tick and takes the standard time.
        seconds = g_clock.measuring ? float(now - g_clock.lastTick) * Timer::SecondsPerTick() : kStandardFrameTime;
        // Only measured steps are clamped: a 2 s stall counts as 0.1 s by default.
        seconds = std::clamp(seconds, g_limits.smallest, g_limits.largest);
    }
    g_clock.lastTick = now;
    g_clock.measuring = true;
    if (seconds > 0.0f) {
        g_clock.frameTime = seconds * g_clock.timeScale;
        g_clock.rate = 1.0f / g_clock.frameTime;
    }
    g_clock.elapsed += g_clock.frameTime;
    ++g_clock.frameCount;
}

void datClock::SetFixedFrameTime(float seconds) { g_clock.fixedFrameTime = seconds; }
void datClock::SetVariableFrameTime() { g_clock.fixedFrameTime = 0.0f; }

void datClock::SetFrameTimeLimits(float smallest, float largest) { g_limits = FrameLimits{smallest, largest}; }
float datClock::GetSmallestFrameTime() { return g_limits.smallest; }
float datClock::GetLargestFrameTime() { return g_limits.largest; }

float         datClock::GetFrameTime() { return g_clock.frameTime; }
float         datClock::GetFrameRate() { return g_clock.rate; }
float         datClock::GetElapsed() { return g_clock.elapsed; }
std::uint32_t datClock::GetFrameCount() { return g_clock.frameCount; }
