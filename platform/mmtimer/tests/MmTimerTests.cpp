/*
 * Tests both timer drivers. The headless tests go through `timeSetEvent` and `timeKillEvent`, move
 * the virtual clock with `Sleep` or `PeekMessageA`, and compare the callbacks logged in
 * `g_firings`. The thread tests call `mmSdlDriver()` directly with ids of their own, and share a
 * locked `ThreadCount` with the callback while real time passes. Drivers outlive the tests, so
 * each test has to see its timers killed before it ends.
 */
#include "platform/mmtimer/MmTimer.h"

#include "platform/mmtimer/headless/HeadlessTimer.h"
#include "platform/mmtimer/internal/TimerDriver.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Firing {
    UINT      id;
    DWORD_PTR user;
    DWORD     tick;
};

// Needs no lock: headless callbacks run on the thread that moves the clock.
std::vector<Firing> g_firings;

// The tick is the virtual time at which the callback runs, which can be later than the moment the
// timer fell due.
void Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) { g_firings.push_back({id, user, GetTickCount()}); }

void KillSelf(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    Record(id, 0, user, 0, 0);
    // Works inside the callback because the pump calls a copy of the timer after releasing its
    // lock, which `Kill` takes again.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

class HeadlessTimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_firings.clear(); }

    // Sleeps on the main thread, which fires what falls due on the way; answers how many
    // callbacks ran, and checks that nothing due was left for an explicit pump.
    static std::size_t FiredDuring(DWORD milliseconds)
    {
        const std::size_t before = g_firings.size();
        Sleep(milliseconds);
        EXPECT_EQ(HeadlessTimerPump(), 0);
        return g_firings.size() - before;
    }
};

TEST_F(HeadlessTimerTest, RefusesWhatItDoesNotOffer)
{
    struct Case {
        UINT           delay;
        LPTIMECALLBACK callback;
        UINT           event;
    };
    // The two bad delays lie just outside 1 to 1000000. The last case fails because the flags must
    // match exactly, with no extra bit.
    for (const Case& c : {Case{0, Record, TIME_PERIODIC}, Case{kMaxTimerPeriod + 1, Record, TIME_PERIODIC},
                          Case{50, nullptr, TIME_PERIODIC}, Case{50, Record, TIME_ONESHOT},
                          Case{50, Record, TIME_PERIODIC | 0x10}})
        EXPECT_EQ(timeSetEvent(c.delay, 5, c.callback, 0, c.event), 0u) << c.delay << ", " << c.event;
    // 0 is the failure answer, so no timer ever has it as its id.
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
}

TEST_F(HeadlessTimerTest, FiresOncePerPeriodOfTheVirtualClockUntilKilled)
{
    const DWORD start = GetTickCount();
    const MMRESULT id = timeSetEvent(50, 5, Record, 1234, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(FiredDuring(49), 0u);
    // At 50 ms the due time equals the clock, which the pump counts as due.
    EXPECT_EQ(FiredDuring(1), 1u);
    // The clock moves from 50 to 170 ms; the next period would end at 200.
    EXPECT_EQ(FiredDuring(120), 2u);   // two more periods end, at 100 and 150 ms
    ASSERT_EQ(g_firings.size(), 3u);
    for (const Firing& firing : g_firings) {
        EXPECT_EQ(firing.id, id);
        EXPECT_EQ(firing.user, 1234u);
    }
    EXPECT_EQ(g_firings[0].tick - start, 50u);

    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // Left alive, the timer would have fired four times here, at 200, 250, 300 and 350 ms.
    EXPECT_EQ(FiredDuring(200), 0u);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST_F(HeadlessTimerTest, TimersFireInTimeOrderAndMayKillThemselves)
{
    const MMRESULT slow = timeSetEvent(30, 0, Record, 1, TIME_PERIODIC);
    const MMRESULT fast = timeSetEvent(20, 0, Record, 2, TIME_PERIODIC);
    // Set as periodic like the others; it fires once only because its callback kills it, otherwise
    // 50 ms would bring a second call.
    const MMRESULT once = timeSetEvent(25, 0, KillSelf, 3, TIME_PERIODIC);
    // Three calls from the 20 ms timer, two from the 30 ms one and one from the timer that kills
    // itself.
    EXPECT_EQ(FiredDuring(60), 6u);
    std::vector<DWORD_PTR> order;
    for (const Firing& firing : g_firings)
        order.push_back(firing.user);
    // At 60 ms the two remaining timers tie. The driver walks its timers by ascending id and
    // replaces its pick only for an earlier due time, so the lower id wins.
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{2, 3, 1, 2, 1, 2}));   // 20, 25, 30, 40, 60 (the older first), 60
    EXPECT_EQ(timeKillEvent(once), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(slow), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(fast), TIMERR_NOERROR);
}

TEST_F(HeadlessTimerTest, TheMainLoopsPassesFireDueTimers)
{
    const MMRESULT id = timeSetEvent(50, 5, Record, 7, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    MSG msg;
    // A pass is 16.667 ms of the clock: the second ends before 50 ms, the third after.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Two passes reach about 33.3 ms and the third about 50.001 ms, just past the due time.
    EXPECT_TRUE(g_firings.empty());
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(g_firings.size(), 1u);
    EXPECT_EQ(g_firings[0].user, 7u);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

// The threads of the `sdl` back end, driven directly since tests run headless.
struct ThreadCount {
    std::mutex              lock;
    std::condition_variable changed;
    int                     calls = 0;
    bool                    inside = false;
    // Stays set once a call has entered while another was still inside.
    bool                    overlapped = false;
};

void Count(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto& count = *reinterpret_cast<ThreadCount*>(user);
    {
        std::lock_guard hold(count.lock);
        count.overlapped |= count.inside;
        count.inside = true;
    }
    // Sleeps without the lock, so that a second call could enter and be noticed as an overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        std::lock_guard hold(count.lock);
        count.inside = false;
        ++count.calls;
    }
    count.changed.notify_all();
}

void CountAndKillSelf(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    // Killing from the timer's own thread detaches that thread instead of joining it, so the
    // callback goes on to count itself below.
    EXPECT_TRUE(mmSdlDriver().Kill(id));
    Count(id, message, user, 0, 0);
}

TEST(ThreadTimer, CallsOnItsOwnThreadAndAKillWaitsForTheCallback)
{
    ThreadCount count;
    mmSdlDriver().Start({9001, 1, Count, reinterpret_cast<DWORD_PTR>(&count)});
    {
        std::unique_lock hold(count.lock);
        // The 30 seconds only bound a failing run; the wait ends as soon as three calls are
        // counted.
        ASSERT_TRUE(count.changed.wait_for(hold, std::chrono::seconds(30), [&] { return count.calls >= 3; }));
    }
    // Called without `count.lock`: the kill joins the timer's thread, whose callback may still
    // need that lock to finish.
    ASSERT_TRUE(mmSdlDriver().Kill(9001));
    int calls;
    {
        std::lock_guard hold(count.lock);
        EXPECT_FALSE(count.inside);
        EXPECT_FALSE(count.overlapped);
        calls = count.calls;
    }
    // About twenty periods of 1 ms, in which a timer still alive would raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard hold(count.lock);
    EXPECT_EQ(count.calls, calls);
    EXPECT_FALSE(mmSdlDriver().Kill(9001));
}

TEST(ThreadTimer, ACallbackMayKillItsOwnTimer)
{
    ThreadCount count;
    mmSdlDriver().Start({9002, 1, CountAndKillSelf, reinterpret_cast<DWORD_PTR>(&count)});
    std::unique_lock hold(count.lock);
    ASSERT_TRUE(count.changed.wait_for(hold, std::chrono::seconds(30), [&] { return count.calls >= 1; }));
    // Released during the sleep, so that an unwanted second call could take the lock and be
    // counted.
    hold.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    hold.lock();
    EXPECT_EQ(count.calls, 1);
}

}  // namespace
