/*
 * Checks how the list and wrapper actions choose which children to run and how they turn the
 * children's answers into one. MakeList builds a list from labels whose first character fixes each
 * child's answer; the test executes the list and compares the labels that TakeLabels returns. For
 * the delayed list the map's action queue is inspected as well. The series classes remember their
 * place between executions, so their tests run the same object several times.
 */
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/flow/MultipleActions.h"
#include "rpg/script/flow/tests/FlowTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list action of class T holding log actions; "+" labels succeed, "-" labels fail, "" is an
// empty entry.
template <typename T>
T* MakeList(std::initializer_list<const char*> labels)
{
    // The caller owns the new list; the tests put it in a unique_ptr.
    auto* list = new T;
    list->ResetToDefaults();
    for (const char* label : labels) list->AddAction(*label ? NewLogAction(label, label[0] == '+') : nullptr);
    return list;
}

// The log holds only the labels of the children that ran.
class MultipleActionsTest : public FlowTestFixture {
protected:
    Names TakeLabels()
    {
        Names labels = TakeLog();
        // Cuts the target off at the first space, so "+a Hero" becomes "+a". A label must
        // therefore not contain a space.
        for (std::string& entry : labels) entry.resize(entry.find(' '));
        return labels;
    }
};

// The answers and the children that ran for the all-at-once classes.
TEST_F(MultipleActionsTest, AllAtOnceClassesCombineTheirChildrensAnswers)
{
    // Takes ownership of the list, which lets each check build one in place. The early exit flag
    // is set through the matching cast and has no effect on a plain CMultipleActionsAction.
    const auto check = [&](CMultipleActionsAction* action, bool earlyExit, bool answer, const Names& ran) {
        std::unique_ptr<CMultipleActionsAction> owned(action);
        if (auto* a = dynamic_cast<CAndAction*>(action)) a->m_bEarlyExit = earlyExit;
        if (auto* a = dynamic_cast<COrAction*>(action)) a->m_bEarlyExit = earlyExit;
        if (auto* a = dynamic_cast<CXOrAction*>(action)) a->m_bEarlyExit = earlyExit;
        EXPECT_EQ(Run(*action), answer);
        EXPECT_EQ(TakeLabels(), ran);
    };
    // One success makes the plain list answer true, and failures before or after it stop nothing.
    // The empty entry is passed over.
    check(MakeList<CMultipleActionsAction>({"-a", "", "+b", "-c"}), false, true, {"-a", "+b", "-c"});
    check(MakeList<CMultipleActionsAction>({}), false, false, {});
    check(MakeList<CAndAction>({"-a", "+b"}), true, false, {"-a"});
    check(MakeList<CAndAction>({"-a", "+b"}), false, false, {"-a", "+b"});
    // An empty entry does not count as a failure, so the list still succeeds and goes on to "+b".
    check(MakeList<CAndAction>({"+a", "", "+b"}), true, true, {"+a", "+b"});
    // And without children answers true, while the other three classes answer false when empty.
    check(MakeList<CAndAction>({}), false, true, {});
    check(MakeList<CXOrAction>({"+a", "+b", "-c"}), false, false, {"+a", "+b", "-c"});
    // A second success already settles the answer as false, so with early exit "-c" is not run;
    // without it, as in the check above, all three run.
    check(MakeList<CXOrAction>({"+a", "+b", "-c"}), true, false, {"+a", "+b"});
    check(MakeList<CXOrAction>({"+a", "-b"}), false, true, {"+a", "-b"});
    check(MakeList<CXOrAction>({}), false, false, {});
    check(MakeList<COrAction>({"+a", "-b"}), true, true, {"+a"});
    check(MakeList<COrAction>({"-a", "-b"}), true, false, {"-a", "-b"});
    check(MakeList<COrAction>({}), false, false, {});
}

TEST_F(MultipleActionsTest, WrappersForceOrInvertTheAnswer)
{
    // A missing child counts as a failure for CNotAction, which then answers true. The other two
    // give their fixed answer with or without one.
    const struct {
        CWrapperAction* action;
        const char*     child;  // null: no wrapped action
        bool            answer;
    } cases[] = {
        {new CSucceedAction, "-a", true}, {new CSucceedAction, nullptr, true}, {new CFailAction, "+a", false},
        {new CFailAction, nullptr, false}, {new CNotAction, "+a", false},      {new CNotAction, "-a", true},
        {new CNotAction, nullptr, true},
    };
    for (const auto& c : cases) {
        // The actions were all created with the table; each is handed over here and deleted after
        // its own case.
        std::unique_ptr<CWrapperAction> owned(c.action);
        c.action->ResetToDefaults();
        if (c.child) c.action->m_pAction = NewLogAction(c.child, c.child[0] == '+');
        SCOPED_TRACE(std::string(c.action->GetClassInfo()->GetName()) + " " + (c.child ? c.child : "none"));
        EXPECT_EQ(Run(*c.action), c.answer);
        // The wrapped action runs even where the wrapper's answer is fixed beforehand.
        EXPECT_EQ(TakeLabels(), c.child ? Names{c.child} : Names{});
    }
}

TEST_F(MultipleActionsTest, DelayedListRunsTheFirstNowAndQueuesCopiesOfTheRest)
{
    std::unique_ptr<CMultipleDelayedActionsAction> list(MakeList<CMultipleDelayedActionsAction>({"-a", "+b", "+c"}));
    list->m_fDelayBetweenActions = 2.0f;
    // The answer is that of the first child alone, since the others have not run yet.
    EXPECT_FALSE(Run(*list));
    EXPECT_EQ(TakeLabels(), Names{"-a"});
    const CActionQueue& queue = m_map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.GetItem(0).timeToExecute, 2.0f);
    // The waits add up along the list: "+b" at 1 x 2 seconds, "+c" at 2 x 2.
    EXPECT_EQ(queue.GetItem(1).timeToExecute, 4.0f);
    EXPECT_EQ(queue.GetItem(1).instigator, &m_hero);
    EXPECT_EQ(queue.GetItem(1).target, nullptr);
    EXPECT_NE(queue.GetItem(0).action, list->GetAction(1));

    std::unique_ptr<CMultipleDelayedActionsAction> emptyFirst(MakeList<CMultipleDelayedActionsAction>({"", "+b"}));
    EXPECT_FALSE(Run(*emptyFirst));
    // An empty first entry gives a false answer, but "+b" is still queued, on top of the two
    // entries from before.
    EXPECT_EQ(queue.GetCount(), 3u);
}

TEST_F(MultipleActionsTest, SeriesRunsOneChildPerExecutionAndHandlesItsEnd)
{
    // Five executions of three children, so the last two show what happens past the end: start
    // over with "+a", stay on "+c", or run nothing and answer false.
    const struct {
        std::int32_t whenDone;
        Names        ran;
        std::vector<bool> answers;
    } cases[] = {
        {CSeriesAction::kRepeatSeries, {"+a", "+b", "+c", "+a", "+b"}, {true, true, true, true, true}},
        {CSeriesAction::kRepeatLastAction, {"+a", "+b", "+c", "+c", "+c"}, {true, true, true, true, true}},
        {CSeriesAction::kDoNothing, {"+a", "+b", "+c"}, {true, true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whenDone);
        std::unique_ptr<CSeriesAction> series(MakeList<CSeriesAction>({"+a", "+b", "+c"}));
        series->m_nWhenDone = c.whenDone;
        std::vector<bool> answers;
        for (int i = 0; i < 5; ++i) answers.push_back(Run(*series));
        EXPECT_EQ(TakeLabels(), c.ran);
        EXPECT_EQ(answers, c.answers);
    }
    // An empty series has no child to run or repeat, so it answers false whatever m_nWhenDone
    // says.
    for (std::int32_t whenDone : {0, 1, 2}) {
        std::unique_ptr<CSeriesAction> empty(MakeList<CSeriesAction>({}));
        empty->m_nWhenDone = whenDone;
        EXPECT_FALSE(Run(*empty));
    }
}

TEST_F(MultipleActionsTest, SeriesAdvancesOnFailureOnlyWhenAllowedAndKeepsItsPlaceInAFile)
{
    std::unique_ptr<CSeriesAction> series(MakeList<CSeriesAction>({"-a", "+b"}));
    EXPECT_FALSE(Run(*series));
    // By default a failed child is not passed: the series stays on "-a" and runs it again.
    EXPECT_FALSE(Run(*series));
    EXPECT_EQ(TakeLabels(), (Names{"-a", "-a"}));
    // From here a failure counts as a step too. The third run still meets "-a" and answers false,
    // and the fourth reaches "+b".
    series->m_bRequireSuccess = 0;
    EXPECT_FALSE(Run(*series));
    EXPECT_TRUE(Run(*series));
    EXPECT_EQ(TakeLabels(), (Names{"-a", "+b"}));

    // Stopped after the first child, a written and read series goes on with the second.
    std::unique_ptr<CSeriesAction> saved(MakeList<CSeriesAction>({"+a", "+b", "+c"}));
    Run(*saved);
    std::unique_ptr<CSeriesAction> loaded(new CSeriesAction);
    ASSERT_TRUE(LoadText(*loaded, WriteText(*saved)));
    // Drops the "+a" logged by the saved series, so that the log holds only what the loaded one
    // runs.
    TakeLabels();
    Run(*loaded);
    EXPECT_EQ(TakeLabels(), Names{"+b"});
}

TEST_F(MultipleActionsTest, ShuffledSeriesRunsEveryChildOncePerPass)
{
    // A fixed seed gives the same sequence of numbers on every test run.
    g_SecondRandom.Seed(7);
    std::unique_ptr<CShuffledSeriesAction> series(MakeList<CShuffledSeriesAction>({"+a", "+b", "+c", "+d"}));
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Run(*series));
        Names ran = TakeLabels();
        // The order within a pass is random, so the labels are sorted. Taking the log after every
        // four runs shows a child that ran twice in one pass or was left out.
        std::sort(ran.begin(), ran.end());
        EXPECT_EQ(ran, (Names{"+a", "+b", "+c", "+d"}));
    }
    std::unique_ptr<CShuffledSeriesAction> one(MakeList<CShuffledSeriesAction>({"+a"}));
    // With a single child each run is a whole pass, so it has to repeat.
    for (int i = 0; i < 3; ++i) Run(*one);
    EXPECT_EQ(TakeLabels(), (Names{"+a", "+a", "+a"}));
}

TEST_F(MultipleActionsTest, RandomRunsOneChild)
{
    std::unique_ptr<CRandomAction> empty(MakeList<CRandomAction>({}));
    EXPECT_FALSE(Run(*empty));
    std::unique_ptr<CRandomAction> pick(MakeList<CRandomAction>({"+a", "+b", "+c"}));
    // Only the number of children run is checked, not which one, as the choice is random.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Run(*pick));
        EXPECT_EQ(TakeLabels().size(), 1u);
    }
}

TEST_F(MultipleActionsTest, DescriptionNamesTheChildren)
{
    std::unique_ptr<CAndAction> both(MakeList<CAndAction>({}));
    both->AddAction(new CNotAction);
    both->AddAction(nullptr);
    both->AddAction(new COrAction);
    CStr text;
    both->GetDescription(text, "Action");
    // The empty entry leaves no gap or extra comma, and the nested Or, having no children, appears
    // without brackets.
    EXPECT_STREQ(text.GetCString(), "And(Not,Or)");
}

}  // namespace
