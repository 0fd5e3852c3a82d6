#pragma once
// One clock for the copies of the program that a test runs side by side (ProgramSidesTestSupport.h).
// Each side runs on its own headless virtual clock as fast as its work allows, and at each step
// of that clock it waits until every other running side is within kSideClockLead of it. A side
// that stalls (loading a race, a busy core, a sanitizer) so stalls the others with it: no wait of
// one side for another counts down while the other cannot answer, and a run takes as long as its
// work instead of the game's waits in real time.
//
// The clock is a file in the meeting folder that every side maps: a slot per side holding its
// time on the shared clock (microseconds), its process and whether it runs. A side takes a slot at
// its first step and starts at the furthest time the running sides have reached, so that a side
// started later joins in step instead of holding back those already running. A side that ended,
// or whose process is gone, holds back nobody. Main thread of a side only.

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace programSides {

// How far a side's clock may run ahead of the slowest other side: two passes, far below any
// wait of the game for another machine.
constexpr std::uint64_t kSideClockLead = 2 * kHeadlessPassMicroseconds;

// The time on this process's headless clock, in microseconds.
inline std::uint64_t OwnClock()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

// Whether the process has ended (it is missing or a zombie that its parent has not collected).
inline bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string   text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto    close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return true;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X';
}

class SideClock {
public:
    // Maps the clock of the meeting folder `meet`, making it when it is not there yet.
    explicit SideClock(const std::filesystem::path& meet)
    {
        const int file = ::open((meet / "clock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0)
            return;
        if (::ftruncate(file, sizeof(Slots)) == 0)
            if (void* mapped = ::mmap(nullptr, sizeof(Slots), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
                mapped != MAP_FAILED)
                m_slots = static_cast<Slots*>(mapped);
        ::close(file);
    }
    ~SideClock()
    {
        Leave();
        if (m_slots)
            ::munmap(m_slots, sizeof(Slots));
    }
    SideClock(const SideClock&)            = delete;
    SideClock& operator=(const SideClock&) = delete;

    bool Mapped() const { return m_slots != nullptr; }

    // One step of this side at `own` on its headless clock: takes a slot the first time (false
    // when none is free), publishes the side's time and waits until the others are close enough.
    bool Step(std::uint64_t own)
    {
        if (!m_slots || (!m_slot && !Join(own)))
            return false;
        const std::uint64_t now = own + m_offset;
        m_slot->at.store(now);
        while (HeldBack(now))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return true;
    }

    // Holds back nobody from now on.
    void Leave()
    {
        if (m_slot)
            m_slot->state.store(kEnded);
        m_slot = nullptr;
    }

private:
    enum : std::uint32_t { kFree, kTaking, kRunning, kEnded };
    struct Slot {
        std::atomic<std::uint32_t> state;
        std::atomic<std::int32_t>  pid;
        std::atomic<std::uint64_t> at;   // microseconds on the shared clock
    };
    static constexpr int kSlots = 8;
    struct Slots {
        Slot slot[kSlots];
    };
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the slots are shared between processes");

    bool Running(const Slot& slot) const { return &slot != m_slot && slot.state.load() == kRunning; }

    bool Join(std::uint64_t own)
    {
        std::uint64_t furthest = own;   // alone: the side's own time
        bool          others = false;
        for (const Slot& slot : m_slots->slot)
            if (Running(slot)) {
                furthest = others ? std::max(furthest, slot.at.load()) : slot.at.load();
                others = true;
            }
        for (Slot& slot : m_slots->slot) {
            std::uint32_t free = kFree;
            if (!slot.state.compare_exchange_strong(free, kTaking))
                continue;
            m_offset = furthest - own;
            slot.pid.store(static_cast<std::int32_t>(::getpid()));
            slot.at.store(furthest);
            slot.state.store(kRunning);
            m_slot = &slot;
            return true;
        }
        return false;
    }

    // Whether a running side is further behind `now` than the lead. A side whose process is gone
    // is marked ended, looked at only once a wait for it lasts.
    bool HeldBack(std::uint64_t now)
    {
        for (Slot& slot : m_slots->slot) {
            if (!Running(slot) || slot.at.load() + kSideClockLead >= now)
                continue;
            if (++m_looks % 1000 == 0 && ProcessGone(slot.pid.load())) {
                slot.state.store(kEnded);
                continue;
            }
            return true;
        }
        return false;
    }

    Slots*        m_slots = nullptr;
    Slot*         m_slot = nullptr;   // this side's, once it took one
    std::uint64_t m_offset = 0;       // the shared clock less this side's own (unsigned: either may be ahead)
    unsigned      m_looks = 0;
};

// Puts this side on the shared clock of its meeting folder `meet` for the rest of its process:
// its headless clock runs free (a session script without events, so no pass waits in real time)
// and keeps step with the other sides at each of its steps. A side process calls it once, before
// the program starts.
inline void KeepInStep(const std::filesystem::path& meet)
{
    static SideClock clock(meet);
    LoadHeadlessScript("", nullptr);
    AddHeadlessClockListener([] { clock.Step(OwnClock()); });
    std::atexit([] { clock.Leave(); });
}

}  // namespace programSides
