/*
 * Checks the expressions that read their value from game state or run an action as part of being
 * evaluated. The combat values and the recorder's counter and last run are static, so the fixture
 * clears the counter before each test and the combat values after it. The action tests follow the
 * character from the profile given as context to the subjects that the action receives.
 */
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/script/expressions/GameLinkedExpressions.h"
#include "rpg/script/expressions/tests/ExpressionText.h"
#include "rpg/script/tests/RecordingAction.h"
#include "rpg/world/parts/LayerPart.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

namespace {

using namespace expression_text;

std::string Action(bool succeeds)
{
    return Object("CTestRecordingAction", {std::string("Succeeds=") + (succeeds ? "1" : "0")});
}

class GameLinkedExpressions : public ::testing::Test {
protected:
    void SetUp() override { CTestRecordingAction::s_nRuns = 0; }
    void TearDown() override
    {
        CExpressionAttackRange::s_AttackRange = 0.0f;
        CExpressionHitMargin::s_HitMargin = 0.0f;
    }
};

TEST_F(GameLinkedExpressions, CombatValuesReadTheLastPublishedValues)
{
    auto range = Load(Object("CExpressionAttackRange"));
    auto margin = Load(Object("CExpressionHitMargin"));
    // EvaluateOrZero would give 0 for a failure too; the checks below, with other values and with
    // the returned flag, show that the evaluation really succeeds.
    EXPECT_EQ(CExpression::EvaluateOrZero(range.get(), nullptr), 0.0f);
    // Set after the expressions were loaded, so the values must be read at evaluation and not at
    // loading.
    CExpressionAttackRange::s_AttackRange = 4.5f;
    CExpressionHitMargin::s_HitMargin = -3.0f;
    EXPECT_EQ(CExpression::EvaluateOrZero(range.get(), nullptr), 4.5f);

    const struct {
        CExpression* expression;
        const char*  explained;
        const char*  withValues;
    } cases[] = {{range.get(), "AttackRange", "AttackRange{4.5}"}, {margin.get(), "HitMargin", "HitMargin{-3}"}};
    for (const auto& c : cases) {
        CStr explained;
        c.expression->Explain(explained, "Expression", 0);
        EXPECT_STREQ(explained.GetCString(), c.explained);
        CStr withValues;
        float value = 0.0f;
        EXPECT_TRUE(c.expression->EvaluateAndExplain(nullptr, value, withValues, "Expression", 0));
        EXPECT_STREQ(withValues.GetCString(), c.withValues);
    }
}

TEST_F(GameLinkedExpressions, ActionExpressionsRunTheirActionAtEveryEvaluation)
{
    // CActionExpression turns the answer of its action into -1 or 0, so a failing action still
    // counts as a successful evaluation. The proxy runs its action, ignores the answer and yields
    // the 5 of its expression; without an action it fails, even though that expression could be
    // evaluated.
    const struct {
        const char* what;
        std::string text;
        bool        evaluates;
        float       value;
        int         runs;
    } cases[] = {
        {"succeeding action", Object("CActionExpression", {"Action=" + Action(true)}), true, -1.0f, 1},
        {"failing action", Object("CActionExpression", {"Action=" + Action(false)}), true, 0.0f, 1},
        {"no action", Object("CActionExpression"), false, 0.0f, 0},
        {"proxy of a failing action", Object("CActionProxyExpression", {"Action=" + Action(false),
                                                                        "Expression=" + Constant("5")}), true, 5.0f, 1},
        {"proxy of a succeeding action", Object("CActionProxyExpression", {"Action=" + Action(true),
                                                                           "Expression=" + Constant("5")}), true, 5.0f,
         1},
        {"proxy without action", Object("CActionProxyExpression", {"Expression=" + Constant("5")}), false, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestRecordingAction::s_nRuns = 0;
        const SOutcome outcome = EvaluateText(c.text);
        EXPECT_EQ(outcome.evaluated, c.evaluates);
        // Compared only on success: after a failure the value may still be the -12345 that
        // EvaluateText starts with, not the 0 in the table.
        if (c.evaluates) { EXPECT_EQ(outcome.value, c.value); }
        EXPECT_EQ(CTestRecordingAction::s_nRuns, c.runs);
    }
}

TEST_F(GameLinkedExpressions, TheActionRunsForTheContextsCharacter)
{
    auto expression = Load(Object("CActionExpression", {"Action=" + Action(false)}));
    float value = 1.0f;
    // Without a context the action still runs, but with null subjects.
    ASSERT_TRUE(expression->Evaluate(nullptr, value));
    EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerPart, nullptr);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.instigator, nullptr);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.map, nullptr);

    CLayerPart character;
    auto*      profile = new CAICharacterProfile;  // the character's from now on
    character.AddAI(profile);
    // The same expression is evaluated again with another context, so the character has to be
    // looked up each time and not kept from the first run.
    ASSERT_TRUE(expression->Evaluate(profile, value));
    EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerPart, &character);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.instigator, &character);
    // The profile only leads to the character; it is not itself passed on as the triggering AI.
    EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerAI, nullptr);
    // The failing action makes the value 0, and this call runs it once more.
    EXPECT_EQ(CExpression::EvaluateOrZero(expression.get(), profile), 0.0f);
}

TEST_F(GameLinkedExpressions, AProfileWithoutACharacterRunsTheActionForNoOne)
{
    auto expression = Load(Object("CActionExpression", {"Action=" + Action(false)}));
    // No character takes this profile over, so it can live on the stack. It has no actor, and the
    // action must then run as it does without a context.
    CAICharacterProfile profile;
    EXPECT_EQ(profile.GetActor(), nullptr);
    float value = 1.0f;
    ASSERT_TRUE(expression->Evaluate(&profile, value));
    EXPECT_EQ(CTestRecordingAction::s_LastRun.triggerPart, nullptr);
    EXPECT_EQ(CTestRecordingAction::s_LastRun.instigator, nullptr);
}

TEST_F(GameLinkedExpressions, TheProxyTakesOnlyAConstant)
{
    // Loading a sum where the proxy expects a constant ends the process. CatchProcessExit turns
    // that exit into a value, so the test goes on. The sum itself is valid and would give 3; it is
    // refused for its class, not for its value.
    EXPECT_TRUE(CatchProcessExit([] {
        Load(Object("CActionProxyExpression", {"Action=" + Action(true),
                                               "Expression=" + Binary("CAdd", Constant("1"), Constant("2"))}));
    }).has_value());
}

}  // namespace
