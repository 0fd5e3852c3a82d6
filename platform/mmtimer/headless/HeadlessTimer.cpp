#include "platform/mmtimer/headless/HeadlessTimer.h"

#include "platform/mmtimer/internal/TimerDriver.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

std::uint64_t NowMicroseconds()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

class HeadlessTimers final : public mmTimerDriver {
public:
    void Start(const mmTimer& timer) override
    {
        // From the first timer on, the main loop's passes and sleeps fire what is due.
        AddHeadlessClockListener([] { HeadlessTimerPump(); });
        std::lock_guard hold(m_lock);
        m_timers[timer.id] = {timer, NowMicroseconds() + Period(timer)};
    }

    bool Kill(UINT id) override
    {
        std::lock_guard hold(m_lock);
        return m_timers.erase(id) > 0;
    }

    int Pump()
    {
        const std::uint64_t now = NowMicroseconds();
        int fired = 0;
        while (const std::optional<mmTimer> timer = TakeNextDue(now)) {
            timer->callback(timer->id, 0, timer->user, 0, 0);
            ++fired;
        }
        return fired;
    }

private:
    struct Entry {
        mmTimer       timer;
        std::uint64_t due = 0;   // virtual microseconds
    };

    static std::uint64_t Period(const mmTimer& timer) { return std::uint64_t(timer.periodMilliseconds) * 1000; }

    // The earliest timer due by `now`, moved on to its next period (ties: the older timer).
    std::optional<mmTimer> TakeNextDue(std::uint64_t now)
    {
        std::lock_guard hold(m_lock);
        Entry* next = nullptr;
        for (auto& [id, entry] : m_timers)
            if (entry.due <= now && (!next || entry.due < next->due))
                next = &entry;
        if (!next)
            return std::nullopt;
        next->due += Period(next->timer);
        return next->timer;
    }

    std::mutex              m_lock;
    std::map<UINT, Entry>   m_timers;
};

// Never destroyed: the headless clock can still advance while the program's statics are torn
// down (a last flip of the screen at exit), and its listener pumps the timers then.
HeadlessTimers& Timers()
{
    static HeadlessTimers* const timers = new HeadlessTimers;
    return *timers;
}

}  // namespace

mmTimerDriver& mmHeadlessDriver() { return Timers(); }

int HeadlessTimerPump() { return Timers().Pump(); }
