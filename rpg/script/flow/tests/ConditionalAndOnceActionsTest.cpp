/*
 * Checks which children the conditional, once-only and timed actions run and what they answer.
 * Each test fills an action with log actions, executes it through the fixture's Run and compares
 * the answer and the log. TakeLog empties the log, so a comparison covers just the runs since the
 * previous one.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/flow/ConditionalActions.h"
#include "rpg/script/flow/OnceActions.h"
#include "rpg/script/flow/tests/FlowTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConditionalAndOnceActionsTest : public FlowTestFixture {};

TEST_F(ConditionalAndOnceActionsTest, ConditionalsRunTheBranchOfTheirCondition)
{
    // A failed condition without a failure action answers true, or false with returnFailure set.
    // With returnFailure the answer stays false even if "+else" succeeds, as in the sixth row.
    // Without a condition neither branch runs.
    const struct {
        const char* condition;
        const char* success;
        const char* failure;
        bool        returnFailure;
        bool        answer;
        Names       ran;
    } cases[] = {
        {"-if", nullptr, nullptr, false, true, {"-if Hero"}},
        {"-if", nullptr, nullptr, true, false, {"-if Hero"}},
        {"+if", nullptr, nullptr, true, true, {"+if Hero"}},
        {"+if", "-then", "+else", false, false, {"+if Hero", "-then Hero"}},
        {"-if", "+then", "+else", false, true, {"-if Hero", "+else Hero"}},
        {"-if", "+then", "+else", true, false, {"-if Hero", "+else Hero"}},
        {nullptr, "+then", "+else", false, false, {}},
    };
    for (const auto& c : cases) {
        for (CConditionalActionBase* action : {static_cast<CConditionalActionBase*>(new CIfAction),
                                               static_cast<CConditionalActionBase*>(new CConditionalAction)}) {
            // Takes ownership of the action created in the loop's list, so it is deleted at the
            // end of each pass.
            std::unique_ptr<CConditionalActionBase> owned(action);
            action->ResetToDefaults();
            action->m_pCondition = Log(c.condition);
            action->m_pSuccess = Log(c.success);
            action->m_pFailure = Log(c.failure);
            action->m_bReturnFailure = c.returnFailure;
            SCOPED_TRACE(std::string(action->GetClassInfo()->GetName()) + " " + (c.condition ? c.condition : "none"));
            EXPECT_EQ(Run(*action), c.answer);
            EXPECT_EQ(TakeLog(), c.ran);
        }
    }
}

TEST_F(ConditionalAndOnceActionsTest, OnlyOnceRunsOnceAndStaysSpentInCopiesAndFiles)
{
    for (const char* first : {"+once", "-once"}) {
        COnlyOnceAction once;
        once.ResetToDefaults();
        once.m_pAction = Log(first);
        // Copied before the first run, so it still has its own action and can run after the
        // original is spent.
        std::unique_ptr<CAction> freshCopy(static_cast<CAction*>(once.Clone(0, 0)));
        EXPECT_EQ(Run(once), first[0] == '+');
        // The second run answers false and logs nothing, also for "-once": a failed run uses the
        // action up too.
        EXPECT_FALSE(Run(once));
        EXPECT_EQ(TakeLog(), Names{std::string(first) + " Hero"});
        EXPECT_EQ(once.m_pAction, nullptr);

        // The copy and the loaded object both come from an action whose m_pAction is already null,
        // which is all that marks it as spent.
        std::unique_ptr<CAction> spentCopy(static_cast<CAction*>(once.Clone(0, 0)));
        COnlyOnceAction loaded;
        ASSERT_TRUE(LoadText(loaded, WriteText(once)));
        EXPECT_FALSE(Run(*spentCopy));
        EXPECT_FALSE(Run(loaded));
        EXPECT_EQ(Run(*freshCopy), first[0] == '+');
        EXPECT_EQ(TakeLog(), Names{std::string(first) + " Hero"});
    }
    COnlyOnceAction empty;
    empty.ResetToDefaults();
    EXPECT_FALSE(Run(empty));
    COnlyOnceAction older;
    // The text names CDoOnceAction, not COnlyOnceAction, and has no properties; it must still
    // load.
    ASSERT_TRUE(LoadText(older, "CDoOnceAction\n{\n}\n"));
}

TEST_F(ConditionalAndOnceActionsTest, OnceEveryFiveSecondsFollowsTheGameClock)
{
    COnlyOnceEveryXSecondsAction limited;
    limited.ResetToDefaults();
    limited.m_pAction = Log("+act");
    limited.m_pFailAction = Log("+early");
    // With the default wait of 5 seconds, the run at 10 allows the next one at 15. The run at 12
    // is early and must not move that limit, or 15 would be early too; 15 itself is already
    // allowed.
    const struct {
        double time;
        bool   answer;
        Names  ran;
    } steps[] = {{10, true, {"+act Hero"}}, {12, false, {"+early Hero"}}, {15, true, {"+act Hero"}}};
    for (const auto& step : steps) {
        CLayerHolder::SetGameTime(step.time);
        EXPECT_EQ(Run(limited), step.answer);
        EXPECT_EQ(TakeLog(), step.ran);
    }
    // The wait is saved with the action.
    COnlyOnceEveryXSecondsAction loaded;
    ASSERT_TRUE(LoadText(loaded, WriteText(limited)));
    // The last successful run was at 15, so the saved limit is 15 + 5 = 20.
    EXPECT_EQ(loaded.m_fNextAllowableTime, 20.0f);

    // Without an action the first run answers false and still starts the wait.
    COnlyOnceEveryXSecondsAction bare;
    bare.ResetToDefaults();
    bare.m_pFailAction = Log("+early");
    CLayerHolder::SetGameTime(100);
    EXPECT_FALSE(Run(bare));
    CLayerHolder::SetGameTime(101);
    EXPECT_FALSE(Run(bare));
    // The single entry comes from the run at 101, inside the wait begun at 100. The answer there
    // is false although "+early" succeeds.
    EXPECT_EQ(TakeLog(), Names{"+early Hero"});
}

}  // namespace
