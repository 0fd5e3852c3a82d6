/*
 * Checks the actions that put off or repeat another action, by looking at three things: the
 * answer, the log of what ran at once, and the entries waiting in the map's action queue. The
 * queue is never updated here, so queued copies stay there to be inspected and never reach the
 * log. A countdown condition and a report recorder serve the cases where a loop has to be stopped.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/flow/DelayActions.h"
#include "rpg/script/flow/tests/FlowTestFixture.h"

#include <gtest/gtest.h>

namespace {

// A condition that succeeds a given number of times, then fails.
class CTestCountdownAction : public CAction {
    DECLARE_CLASS_INFO(CTestCountdownAction)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++runs;
        // The old value is tested and then lowered: starting from 2 the answers are true, true,
        // false, with runs at 3. Further calls go on failing.
        return remaining-- > 0;
    }
    int remaining = 0;
    int runs = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CTestCountdownAction, CAction, 1.0f)
void CTestCountdownAction::RegisterProperties(CClassInfo&) {}

namespace {

class DelayActionsTest : public FlowTestFixture {};

TEST_F(DelayActionsTest, DelayQueuesACopyWithinItsSpread)
{
    CDelayAction delay;
    delay.ResetToDefaults();
    EXPECT_TRUE(Run(delay));  // nothing to delay
    delay.m_pNextAction = Log("+later");
    delay.m_fDelay = 2.0f;
    EXPECT_TRUE(Run(delay));
    EXPECT_TRUE(Run(delay));
    CActionQueue& queue = m_map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.GetItem(0).timeToExecute, 2.0f);
    EXPECT_EQ(queue.GetItem(0).triggerPart, &m_lever);
    // Each execution queues its own copy, and the delay action keeps its original for the next
    // run.
    EXPECT_NE(queue.GetItem(0).action, queue.GetItem(1).action);
    EXPECT_NE(queue.GetItem(0).action, delay.m_pNextAction);

    delay.m_fDelay = 1.0f;
    // 1 plus or minus 3 would reach from -2 to 4, but a queued time may not be negative, so the
    // range expected below is 0 up to 4.
    delay.m_fPlusOrMinus = 3.0f;
    delay.m_bForgetTrigger = 1;
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Run(delay));
    // The first two entries are left from the runs above, which had no spread and kept their
    // trigger part.
    for (std::uint32_t i = 2; i < queue.GetCount(); ++i) {
        EXPECT_GE(queue.GetItem(i).timeToExecute, 0.0f);
        EXPECT_LT(queue.GetItem(i).timeToExecute, 4.0f);
        EXPECT_EQ(queue.GetItem(i).triggerPart, nullptr);
        EXPECT_EQ(queue.GetItem(i).instigator, &m_hero);
    }
    // Without a map there is no queue to put the copy in, and the answer is false.
    EXPECT_FALSE(Run(delay, nullptr));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(DelayActionsTest, RepeatRunsNowOrSpreadsCopiesOverTime)
{
    CRepeatAction repeat;
    repeat.ResetToDefaults();
    EXPECT_FALSE(Run(repeat));
    repeat.m_pAction = Log("-hit");
    repeat.m_nRepetitions = 3;
    EXPECT_FALSE(Run(repeat));
    // With no delay set, all three repetitions run at once, and a failure does not cut them short.
    EXPECT_EQ(TakeLog(), (Names{"-hit Hero", "-hit Hero", "-hit Hero"}));

    repeat.m_fDelayBetween = 1.5f;
    // Only the answer changes; the label stays "-hit".
    static_cast<CTestLogAction*>(repeat.m_pAction)->m_bSucceeds = 1;
    EXPECT_TRUE(Run(repeat));
    // One repetition runs now and the other two wait at 1 x 1.5 and 2 x 1.5 seconds.
    EXPECT_EQ(TakeLog(), Names{"-hit Hero"});
    CActionQueue& queue = m_map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.GetItem(0).timeToExecute, 1.5f);
    EXPECT_EQ(queue.GetItem(1).timeToExecute, 3.0f);

    repeat.m_nRepetitions = 0;
    EXPECT_FALSE(Run(repeat));
}

TEST_F(DelayActionsTest, RepeatCountsFromDataAreCapped)
{
    CRepeatAction repeat;
    ASSERT_TRUE(LoadText(repeat, "CRepeatAction\n{\nNumber of Repetitions=2000000000\n}\n"));
    // Loading keeps the number as written; the cap applies when the action is executed.
    EXPECT_EQ(repeat.m_nRepetitions, 2000000000u);
    auto* counter = new CTestCountdownAction;
    repeat.m_pAction = counter;
    CReportRecorder recorder;
    EXPECT_FALSE(Run(repeat));
    EXPECT_EQ(counter->runs, static_cast<int>(CRepeatAction::kMaxRepetitions));
    EXPECT_EQ(recorder.reports, Names{"A repeat action asked for 2000000000 repetitions; it runs 10000"});
}

TEST_F(DelayActionsTest, WhileRunsUntilItsConditionFailsOrItsGuardStopsIt)
{
    // When the condition ends the loop, it has run once more than the body: 2 successes give 2
    // body runs and 3 checks. The guard stops at the 100th check, before the body runs again,
    // which leaves 99 body runs and a false answer. A body that never ran also answers false.
    const struct {
        int   successes;
        bool  answer;
        int   actionRuns;
        int   conditionRuns;
        Names reports;
    } cases[] = {
        {0, false, 0, 1, {}},
        {2, true, 2, 3, {}},
        {1000, false, 99, 100, {"The while action got stuck in an infinte loop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.successes);
        CWhileAction loop;
        loop.ResetToDefaults();
        auto* condition = new CTestCountdownAction;
        condition->remaining = c.successes;
        loop.m_pCondition = condition;
        loop.m_pAction = Log("+body");
        CReportRecorder recorder;
        EXPECT_EQ(Run(loop), c.answer);
        EXPECT_EQ(static_cast<int>(TakeLog().size()), c.actionRuns);
        EXPECT_EQ(condition->runs, c.conditionRuns);
        EXPECT_EQ(recorder.reports, c.reports);
    }
    CWhileAction empty;
    empty.ResetToDefaults();
    EXPECT_FALSE(Run(empty));
}

}  // namespace
