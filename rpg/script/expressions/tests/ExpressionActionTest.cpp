/*
 * Loads expression-driven actions from small object texts and checks what they answer, how often
 * the actions they hold run and which subjects those receive. CTestRecordingAction is the probe:
 * its Succeeds line sets its answer, while its run counter and last-run record are static, so a
 * test that counts runs has to clear the counter first. The delaying action is observed through
 * the map's queue instead, since what it queues does not run during the test.
 */
#include "rpg/core/properties/Property.h"
#include "rpg/script/expressions/ExpressionActions.h"
#include "rpg/script/expressions/tests/ExpressionText.h"
#include "rpg/script/tests/RecordingAction.h"
#include "rpg/world/map/Map.h"
#include "rpg/world/parts/LayerPart.h"

#include <gtest/gtest.h>

namespace {

using namespace expression_text;

std::string Recording(bool succeeds)
{
    return Object("CTestRecordingAction", {std::string("Succeeds=") + (succeeds ? "1" : "0")});
}

// 1/0 loads like any other expression and fails only when evaluated, so it tests the handling of a
// failed evaluation and not of a failed load.
const std::string kFailing = Binary("CDivide", Constant("1"), Constant("0"));

// The run count is needed beside the answer, because a branch that ran and a branch that was
// absent can both answer false.
struct ActionCase {
    const char* what;
    std::string text;
    bool        answer;
    int         runs;
};

bool ExecuteText(const std::string& text)
{
    std::unique_ptr<CAction> action = Load<CAction>(text);
    // A text that does not load is reported here and then answers false, so that the null pointer
    // is never used.
    EXPECT_TRUE(action);
    return action && action->Execute(nullptr, nullptr, nullptr, nullptr);
}

TEST(ExpressionActions, BranchAndAnswerByTheExpression)
{
    // Parts that are empty or null get no line at all, which leaves the property of the loaded
    // action unset.
    const auto ifAction = [](const std::string& expression, const char* thenAction, const char* elseAction) {
        std::vector<std::string> lines;
        if (!expression.empty()) lines.push_back("If Expression=" + expression);
        if (thenAction) lines.push_back(std::string("Then=") + thenAction);
        if (elseAction) lines.push_back(std::string("Else=") + elseAction);
        return Object("CIfExpressionAction", lines);
    };
    const std::string succeeds = Recording(true);
    const std::string fails = Recording(false);
    // The branches differ in their answers: Then passes on the answer of its action, while Else
    // gives false even when its action succeeds. A true expression without Then answers true with
    // no run. The values near 0.01 fix the truth rule: 0.005 is false, 0.01 and -0.02 are true, so
    // the size counts and not the sign.
    const ActionCase cases[] = {
        {"then answers for the action", ifAction(Constant("1"), fails.c_str(), nullptr), false, 1},
        {"true without then", ifAction(Constant("1"), nullptr, succeeds.c_str()), true, 0},
        {"else never answers true", ifAction(Constant("0"), nullptr, succeeds.c_str()), false, 1},
        {"0.005 counts as false", ifAction(Constant("0.005"), succeeds.c_str(), fails.c_str()), false, 1},
        {"-0.02 counts as true", ifAction(Constant("-0.02"), succeeds.c_str(), fails.c_str()), true, 1},
        {"no expression takes else", ifAction("", succeeds.c_str(), succeeds.c_str()), false, 1},
        {"a failing expression takes else", ifAction(kFailing, succeeds.c_str(), nullptr), false, 0},
        {"comparison truth", Object("CExpressionAction", {"Expression=" + Constant("-1")}), true, 0},
        {"0.01 is true", Object("CExpressionAction", {"Expression=" + Constant("0.01")}), true, 0},
        {"0 is false", Object("CExpressionAction", {"Expression=" + Constant("0")}), false, 0},
        {"a failing expression is false", Object("CExpressionAction", {"Expression=" + kFailing}), false, 0},
        {"no expression is false", Object("CExpressionAction"), false, 0},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestRecordingAction::s_nRuns = 0;
        EXPECT_EQ(ExecuteText(c.text), c.answer);
        EXPECT_EQ(CTestRecordingAction::s_nRuns, c.runs);
    }
}

TEST(ExpressionActions, HeldActionsRunWithTheSubjectsReceived)
{
    auto action = Load<CAction>(Object("CIfExpressionAction", {"If Expression=" + Constant("1"),
                                                               "Then=" + Recording(true)}));
    CMap map;
    // Two separate parts, so that trigger and instigator passed in the wrong places would be
    // noticed.
    CLayerPart trigger, instigator;
    EXPECT_TRUE(action->Execute(&map, &trigger, nullptr, &instigator));
    EXPECT_EQ(CTestRecordingAction::s_LastRun.map, &map);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerPart, &trigger);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.instigator, &instigator);
}

TEST(ExpressionActions, DelayQueuesACopyAtTheComputedTime)
{
    auto delay = Load<CAction>(Object("CDelayWithExpressionAction",
                                      {"Next Action=" + Recording(true), "Seconds To Delay=" + Constant("3")}));
    ASSERT_TRUE(delay);
    CMap map;
    CLayerPart trigger, instigator;
    CTestRecordingAction::s_nRuns = 0;
    // Queuing answers false although it worked. The second call shows that the action can be
    // executed again and queues once more.
    EXPECT_FALSE(delay->Execute(&map, &trigger, nullptr, &instigator));
    EXPECT_FALSE(delay->Execute(&map, &trigger, nullptr, &instigator));
    EXPECT_EQ(CTestRecordingAction::s_nRuns, 0);

    const CActionQueue& queue = map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        const CActionQueue::SItem& item = queue.GetItem(i);
        // The test never advances the map's clock, so both entries are due at 3; the second is not
        // put 3 seconds after the first.
        EXPECT_EQ(item.timeToExecute, 3.0f);
        EXPECT_EQ(item.instigator, &instigator);
        EXPECT_EQ(item.triggerPart, &trigger);
        EXPECT_EQ(item.target, nullptr);
        auto* copy = dynamic_cast<CTestRecordingAction*>(item.action);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->m_bSucceeds);
    }
    // Different pointers show that the two entries do not share one action.
    EXPECT_NE(queue.GetItem(0).action, queue.GetItem(1).action);

    // Each case breaks or leaves out one of the two parts. Execute answers false when it does
    // queue as well, so the empty queue is the check that matters.
    const struct {
        const char* what;
        std::string text;
    } nothingQueued[] = {
        {"failing delay", Object("CDelayWithExpressionAction", {"Next Action=" + Recording(true),
                                                                "Seconds To Delay=" + kFailing})},
        {"no next action", Object("CDelayWithExpressionAction", {"Seconds To Delay=" + Constant("1")})},
        {"no delay", Object("CDelayWithExpressionAction", {"Next Action=" + Recording(true)})},
    };
    for (const auto& c : nothingQueued) {
        SCOPED_TRACE(c.what);
        // A new map for each case, because the one above already holds two entries.
        CMap empty;
        auto action = Load<CAction>(c.text);
        EXPECT_FALSE(action->Execute(&empty, &trigger, nullptr, &instigator));
        EXPECT_EQ(empty.GetActionQueue().GetCount(), 0u);
    }
}

TEST(ExpressionActions, TheCharacterDefaultsToTheInstigator)
{
    CExpressionAction action;
    // The action is constructed directly and not loaded, so its defaults are applied by hand
    // before the property is read.
    action.ResetToDefaults();
    CStr text;
    CExpressionAction::GetStaticClassInfo()->FindProperty("Character to get attributes from")->GetValueText(&action, text);
    EXPECT_STREQ(text.GetCString(), "$Instigator");
}

}  // namespace
