/*
 * Measures elapsed time as differences of a truncated 32-bit counter and converts them with
 * factors shared by the whole process. The first Timer constructed pays for a 100 ms sleep that
 * sets the factors; later ones only take a start tick.
 */
#include "racing/zel/src/core/Timer.h"

#include "platform/win32/system/Clock.h"

namespace {

bool  g_calibrated = false;
// Until calibration the factors describe a tick of one microsecond.
float g_msPerTick = 0.001f;
float g_usPerTick = 1.0f;
float g_secondsPerTick = 0.000001f;
float g_ticksPerUs = 1.0f;

std::int64_t Counter()
{
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

} // namespace

std::uint32_t Timer::Ticks() { return static_cast<std::uint32_t>(Counter()); }

void Timer::Calibrate()
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    const std::int64_t counterStart = Counter();
    const std::uint32_t tickStart = Ticks();
    Sleep(100);
    const std::int64_t counterEnd = Counter();
    const std::uint32_t ticks = Ticks() - tickStart;
    // A zero here would divide by zero below, so the default factors stay.
    if (frequency.QuadPart > 0 && ticks > 0) {
        const double ms = double(counterEnd - counterStart) * 1000.0 / double(frequency.QuadPart);
        // At 10 MHz, 100 ms is 1,000,000 ticks: 0.0001 ms per tick, 10 ticks per microsecond.
        g_msPerTick = static_cast<float>(ms / ticks);
        g_usPerTick = g_msPerTick * 1000.0f;
        g_secondsPerTick = g_msPerTick / 1000.0f;
        g_ticksPerUs = 1.0f / g_usPerTick;
    }
    g_calibrated = true;
}

Timer::Timer()
{
    if (!g_calibrated)
        Calibrate();
    Reset();
}

void Timer::Reset() { m_start = Ticks(); }
std::uint32_t Timer::GetTicks() const { return Ticks() - m_start; }
float Timer::GetTime() const { return static_cast<float>(GetTicks()) * g_secondsPerTick; }

float Timer::MsPerTick() { return g_msPerTick; }
float Timer::UsPerTick() { return g_usPerTick; }
float Timer::SecondsPerTick() { return g_secondsPerTick; }
float Timer::TicksPerUs() { return g_ticksPerUs; }
