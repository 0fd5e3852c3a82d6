/*
 * Checks the manager against the real mouse pointer, with its cursor lookup replaced by a table of
 * test cursors. A test sets phases and flags on the fixture's cursors, sends indexes with Receive,
 * steps the manager with Update, then compares the pointer's sequence with the manager's indexes.
 * Update doesn't advance the pointer's animation, so a phase ends where a test calls PlayToTheEnd
 * or puts another sequence up.
 */
#include "rpg/screens/common/AnimatedCursorManager.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/windows/MousePointer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A sequence of `frames` small frames at 10 frames per second.
class CursorSequence : public CSequence {
public:
    explicit CursorSequence(std::uint32_t frames)
    {
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 4, 16);
            AppendFrame(frame);
        }
    }
    // At this rate 3 frames last 0.3 seconds, far below the 10 seconds that PlayToTheEnd advances.
    float GetFramesPerSecond() const override { return 10.0f; }
};

// A cursor whose phases and interrupt flags the test sets.
class TestCursor : public CMouseAnimatedCursor {
public:
    CSequence* GetEntersSequence() const override { return enters.get(); }
    CSequence* GetHoveringSequence() const override { return hovering.get(); }
    CSequence* GetLeavesSequence() const override { return leaves.get(); }
    bool       ShouldPlayLeaveBackwards() const override { return backwards; }
    bool       CanInterruptEnters() const override { return interruptEnters; }
    bool       CanInterruptHovering() const override { return interruptHovering; }

    // A cursor has a hover from the start, while enter and leave stay null until a test sets them;
    // with a null enter the hover starts at once, and with a null leave the next cursor follows
    // directly.
    std::unique_ptr<CSequence> enters, hovering = std::make_unique<CursorSequence>(2), leaves;
    bool backwards = false, interruptEnters = false, interruptHovering = false;
};

// Cursors 1 to 4 of the tests' lookup; 0 and any other index: none.
TestCursor* g_Cursors[5];
CMouseAnimatedCursor* LookUp(std::uint32_t index) { return index < 5 ? g_Cursors[index] : nullptr; }
std::uint32_t         Count() { return 5; }

class AnimatedCursorManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts at 1: entry 0 stays null, as index 0 stands for no cursor.
        for (std::uint32_t i = 1; i < 5; ++i) g_Cursors[i] = &cursors[i];
    }
    void TearDown() override
    {
        for (TestCursor*& cursor : g_Cursors) cursor = nullptr;
        // The pointer outlives the fixture, so it must let go of the sequences before the cursors
        // that own them are destroyed.
        CMousePointer::GetInstance().SetCursorSequence(nullptr, true, false);
    }
    // Plays the pointer's animation past its end.
    static void PlayToTheEnd() { CMousePointer::GetInstance().Advance(10.0f); }
    static CSequence* Showing() { return CMousePointer::GetInstance().GetCursorSequence(); }

    TestCursor                  cursors[5];
    CMouseAnimatedCursorManager manager{LookUp, Count};
};

TEST_F(AnimatedCursorManager, AnIdleManagerStartsTheFirstCursorWithItsEnterOrElseItsHover)
{
    cursors[1].enters = std::make_unique<CursorSequence>(3);
    manager.Receive(false, 1);
    // Receive alone shows nothing; the first Update starts the phase.
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kStartPending);
    manager.Update(0.1f);
    EXPECT_EQ(Showing(), cursors[1].enters.get());
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kEntering);
    PlayToTheEnd();
    manager.Update(0.1f);
    EXPECT_EQ(Showing(), cursors[1].hovering.get()) << "the enter played once, then the hover";
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kHovering);

    manager.Receive(true, 2);  // a restart: cursor 2 has no enter
    manager.Update(0.1f);
    EXPECT_EQ(Showing(), cursors[2].hovering.get());
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kHovering);
}

// A, B and C arrive while A's enter, which may not be cut short, plays: only C waits; A plays its
// leave (backwards: from its last frame) once the enter is over, and C starts after it.
TEST_F(AnimatedCursorManager, CursorsArrivingDuringAnEnterThatCannotBeInterruptedWaitForTheLeave)
{
    cursors[1].enters = std::make_unique<CursorSequence>(3);
    cursors[1].leaves = std::make_unique<CursorSequence>(4);
    cursors[1].backwards = true;
    manager.Receive(false, 1);
    manager.Update(0.1f);
    manager.Receive(false, 2);
    manager.Receive(false, 3);
    EXPECT_EQ(manager.GetPending(), 3u) << "C replaced B";
    manager.Update(0.1f);
    EXPECT_EQ(Showing(), cursors[1].enters.get()) << "the enter goes on";

    PlayToTheEnd();
    manager.Update(0.1f);
    EXPECT_EQ(Showing(), cursors[1].leaves.get());
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kLeaving);
    // The leave has 4 frames, so playing it in reverse starts at index 3.
    EXPECT_FLOAT_EQ(CMousePointer::GetInstance().GetFramePosition(), 3.0f) << "backwards from the last frame";
    // Cursor 1 doesn't allow its leave to be cut short, so the waiting cursor 3 holds on until the
    // pointer has finished.
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrent(), 1u) << "the leave goes on";

    PlayToTheEnd();
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrent(), 3u);
    EXPECT_EQ(manager.GetPending(), 0u);
    EXPECT_EQ(Showing(), cursors[3].hovering.get());
}

// Each row starts cursor 1 afresh, sends cursor 2 and gives the manager one Update to switch.
// Cursor 1 has no leave here, so a handover reaches cursor 2's hover within that Update.
TEST_F(AnimatedCursorManager, HandOversFollowTheInterruptFlagsAndWhatThePointerShows)
{
    struct Case {
        const char* what;
        bool        interruptEnters, interruptHovering, replaceTheSequence, playACycle;
        bool        switched;
    } const cases[] = {
        {"an enter that may be cut short gives way at once", true, false, false, false, true},
        {"a hover that may not waits", false, false, false, false, false},
        {"a hover that may not gives way at the end of its cycle", false, false, false, true, true},
        {"a hover that may be cut short gives way at once", false, true, false, false, true},
        {"a window's own cursor ends the phase", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning here frees the first row's enter; by then the pointer shows cursor 2's hover,
        // since that row switched.
        cursors[1].enters = c.interruptEnters ? std::make_unique<CursorSequence>(3) : nullptr;
        cursors[1].interruptEnters = c.interruptEnters;
        cursors[1].interruptHovering = c.interruptHovering;
        // The restart drops the indexes of the former row; without it cursor 1 could merely wait
        // behind the cursor showing.
        manager.Receive(true, 1);
        manager.Update(0.1f);
        manager.Receive(false, 2);
        CursorSequence windowCursor(1);
        // The pointer now shows a sequence other than the hover, so the phase counts as over and
        // the Update below puts cursor 2 up, before the local sequence goes out of scope.
        if (c.replaceTheSequence) CMousePointer::GetInstance().SetCursorSequence(&windowCursor, true, false);
        if (c.playACycle) PlayToTheEnd();
        manager.Update(0.1f);
        EXPECT_EQ(manager.GetCurrent(), c.switched ? 2u : 1u);
        EXPECT_EQ(Showing(), c.switched ? cursors[2].hovering.get() : cursors[1].hovering.get());
    }
}

TEST_F(AnimatedCursorManager, NoCursorAndAnIndexPastTheListKeepTheCursorShowing)
{
    manager.Receive(false, 1);
    manager.Update(0.1f);
    for (const std::uint32_t none : {0u, 7u, 0xFFFFFFFFu}) {
        // Cursor 2 waits first, so the next call has something to clear: 0, 7 and 0xFFFFFFFF each
        // set the pending index back to 0.
        manager.Receive(false, 2);
        manager.Receive(false, none);
        // The hover may not be cut short, so its cycle is ended to give a leftover pending cursor
        // the chance to show.
        PlayToTheEnd();
        manager.Update(0.1f);
        EXPECT_EQ(manager.GetCurrent(), 1u) << none;
        EXPECT_EQ(Showing(), cursors[1].hovering.get()) << none;
    }
    // Pending equals current, which IsSwitchWanted rejects, so even an ended cycle brings no
    // leave.
    manager.Receive(false, 1);
    PlayToTheEnd();
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrent(), 1u) << "the cursor showing again: no switch";
    EXPECT_EQ(manager.GetState(), CMouseAnimatedCursorManager::kHovering);
}

}  // namespace
