// Animation and debug AIs: timeout shapes that take their part, the animation tester's sequence
// groups and keys, and the sequence AIs' stop actions, one play per part.
#include "rpg/ai/debug/AIAnimationTester.h"
#include "rpg/ai/debug/DebugShapeAIs.h"
#include "rpg/ai/debug/PlaySequenceAIs.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

namespace {

class DebugAIs : public EntityModels {};

// Steps of 0.25 are exact in binary, so 1.0 reaches exactly 0 at the fourth update and covers the
// "at 0" edge. A count of 0.6 passes below zero at the third.
TEST_F(DebugAIs, TimeoutShapeFlagsItsPartWhenTheTimeIsUp)
{
    const struct {
        float seconds;
        int   flaggedAtUpdate;  // 0: never
    } cases[] = {{1.0f, 4}, {0.6f, 3}, {-1.0f, 0}};
    for (const auto& c : cases) {
        auto part = MakeTestPart();
        CDrawTimeoutOvalAI oval;
        oval.ResetToDefaults();
        // Set after the reset, so that the case's value stands and not the default.
        oval.m_fSecondsLeft = c.seconds;
        int flagged = 0;
        // Six updates go beyond the latest expected one, so a result of 0 means that nothing was
        // flagged in 1.5 seconds.
        for (int update = 1; update <= 6 && !flagged; ++update) {
            oval.Update(part.get(), 0.25f);
            if (part->HasFlags(LayerPartFlags::kMarkedForDeletion)) flagged = update;
        }
        EXPECT_EQ(flagged, c.flaggedAtUpdate) << c.seconds;
    }
}

TEST_F(DebugAIs, AnimationTesterPicksTheFirstSequenceOfEachNameGroup)
{
    // "Walk E" comes after "Run N" on purpose: it must open a third group and not rejoin the
    // first.
    AddModel("Walker", {{"Walk N", 1, 1}, {"Walk S", 1, 1}, {"Run N", 1, 1}, {"Walk E", 1, 1}});
    const CModel& model = *GetModelList().GetAt(FindModel("Walker"));
    const struct {
        std::uint32_t rank;
        std::int32_t  sequence;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, -1}};
    for (const auto& c : cases) EXPECT_EQ(CAIAnimationTester::FindGroupSequence(model, c.rank), c.sequence) << c.rank;

    CKeyboardState& keyboard = CKeyboardState::GetInstance();
    EXPECT_EQ(CAIAnimationTester::ChosenRank(), -1);
    // Key 2 gives rank 1 and the held 0 adds 9, hence the 10 expected below.
    keyboard.KeyDown(0x0B);  // 0
    keyboard.KeyDown(0x03);  // 2
    EXPECT_EQ(CAIAnimationTester::ChosenRank(), 10);
    // The keyboard is one shared instance, and ChosenRank looks at both held keys and recorded
    // presses. Both are therefore dealt with here, so that later tests do not start with a chosen
    // rank.
    keyboard.KeyUp(0x0B);
    keyboard.KeyUp(0x03);
    keyboard.WasKeyPressed(0x0B);
    keyboard.WasKeyPressed(0x03);
}

// Two dancers get three updates of a second each. With the action limited to once there is one run
// per dancer, 2 in all; otherwise each update finds the play ended, giving 2 x 3 = 6.
TEST_F(DebugAIs, SequenceAIsRunTheirStopActionPerPart)
{
    AddModel("Dancer", {{"Dance", 2, 1}});
    auto a = Make<CEntityAnimated>("Dancer"), b = Make<CEntityAnimated>("Dancer");
    const struct {
        bool once;
        int  runs;
    } cases[] = {{true, 2}, {false, 6}};
    for (const auto& c : cases) {
        CPlaySequenceOnceAI ai;
        ai.ResetToDefaults();
        ai.m_bActionOnlyOnce = c.once;
        // The AI owns its stop action, so the one in place is freed before the pointer is
        // replaced.
        delete ai.m_pStopAction;
        ai.m_pStopAction = new CCountingAction;
        ai.m_pStopAction->ResetToDefaults();
        // The counter is static and would otherwise carry over from the case before.
        CCountingAction::s_nRuns = 0;
        // Both plays begin before any update, so neither starts out with the other's executed
        // state.
        ai.Begin(a.get());
        ai.Begin(b.get());
        for (int update = 0; update < 3; ++update)
            for (CEntityAnimated* entity : {a.get(), b.get()}) ai.Update(entity, 1.0f);
        EXPECT_EQ(CCountingAction::s_nRuns, c.runs) << c.once;
    }

    // Parts that are no animated entities are left alone.
    CPlaySequenceLoopedAI looped;
    looped.ResetToDefaults();
    auto plain = MakeTestPart();
    looped.Begin(plain.get());
    looped.Update(plain.get(), 1.0f);
    CMessage message("Start Animation");
    // Begin made no play for the plain part, so there is nothing to pass the message to.
    EXPECT_FALSE(looped.HandleMessage(plain.get(), &message));
}

}  // namespace
