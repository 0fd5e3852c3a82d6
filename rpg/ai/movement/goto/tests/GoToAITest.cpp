// The go-to order: walking onto a named part and turning there, touching the target, the older
// offset names, the record the skeleton AI asks; the approach AI that stops short of its target.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/chase/ApproachTargetAI.h"
#include "rpg/ai/movement/goto/GoToAI.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps the latest walker in goer and one message log for the whole scene. A second AddGoer
// replaces goer, but the listeners of both walkers go on writing to the same log, so Done() is
// true as soon as either of them has reported.
struct GoToScene : MonsterScene {
    // A walker with a go-to AI whose block lines follow, and a listener logging its messages.
    CGoToAI* AddGoer(float x, float y, const std::string& lines)
    {
        goer = AddWalker(x, y, 0.0f, 0);
        auto* ai = new CGoToAI;
        // The caller's lines are pasted between the braces as they are, so each must bring its own
        // line end.
        EXPECT_TRUE(LoadText(*ai, "CGoToAI\r\n{\r\n" + lines + "}\r\n"));
        auto* listener = new CLoggingAI;
        listener->ResetToDefaults();
        listener->m_pLog = &log;
        goer->AddAI(ai);
        goer->AddAI(listener);
        return ai;
    }
    CEntityWalking* AddFlag(float x, float y)
    {
        CEntityWalking* flag = AddWalker(x, y, 0.0f, 0);
        flag->SetName("Flag");
        return flag;
    }
    bool Done() const { return std::find(log.begin(), log.end(), "ai:msg AI Done") != log.end(); }

    CEntityWalking*          goer = nullptr;
    std::vector<std::string> log;
};

TEST_F(GoToScene, WalksOntoTheNamedPartTurnsThereAndReportsDone)
{
    CEntityWalking* flag = AddFlag(200.0f, 300.0f);
    CGoToAI* ai = AddGoer(100.0f, 150.0f,
                          "\tDestination=Flag\r\n\tFacing Angle/Set Facing Angle=1\r\n"
                          "\tFacing Angle/Facing Angle=CEntityBehaviorTurnToAngle\r\n\t{\r\n"
                          "\t\tAngle To Turn To=3\r\n\t}\r\n");
    // Checked before the first Run: the target is already set once the AI has been added, without
    // an update.
    EXPECT_EQ(goer->GetTarget(), flag) << "the destination is the target for the walk";
    // Steps one update at a time, 600 at most, so the checks below see the state right after the
    // update that finished the order.
    for (int step = 0; step < 30 * 20 && !ai->IsFinished(); ++step) Run(1);
    ASSERT_TRUE(ai->IsFinished());
    EXPECT_FALSE(ai->HasFailedPath());
    EXPECT_NEAR(goer->GetX(), 200.0f, 5.0f);
    EXPECT_NEAR(goer->GetY(), 300.0f, 5.0f);
    EXPECT_NEAR(goer->GetFacingAngle(), 3.0f, 0.2f) << "turned to the facing at the end";
    EXPECT_EQ(goer->GetTarget(), nullptr) << "the target it set is cleared";
    EXPECT_TRUE(Done()) << "the default done action says \"AI Done\"";
    EXPECT_TRUE(CGoToAI::WasAnyUpdated(*goer));
    EXPECT_FALSE(CGoToAI::WasAnyUpdated(*goer)) << "asking clears it";
    EXPECT_FALSE(CGoToAI::WasAnyUpdated(*flag)) << "another part's go-to never answers for this one";
}

TEST_F(GoToScene, TouchingTheTargetFinishesTheOrderInTheMiddleOfTheWalk)
{
    CEntityWalking* flag = AddFlag(250.0f, 150.0f);
    CGoToAI* ai = AddGoer(100.0f, 150.0f, "\tDestination=Flag\r\n");
    // Three updates put the walk under way but do not cover the 150 units to the flag, so the
    // order is still open when the message arrives.
    Run(3);
    ASSERT_FALSE(ai->IsFinished());
    CDoProcessCollision_Message touched(flag, nullptr, nullptr, false);
    goer->HandleMessage(&touched);
    EXPECT_TRUE(ai->IsFinished());
    EXPECT_TRUE(Done());
    EXPECT_LT(goer->GetX(), 200.0f) << "still on the way";
}

TEST_F(GoToScene, OlderOffsetNamesAreReadAndADestinationNamingNothingWaits)
{
    AddFlag(200.0f, 150.0f);
    CGoToAI* ai = AddGoer(100.0f, 150.0f, "\tDestination=Flag\r\n\tX Offset=12.5\r\n\tY Offset=nan\r\n");
    // 12.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(ai->m_Offset.first, 12.5f);
    EXPECT_EQ(ai->m_Offset.second, 0.0f) << "a coordinate that is not a number reads as 0";

    CGoToAI* lost = AddGoer(100.0f, 250.0f, "\tDestination=Nobody\r\n");
    Run(5);
    EXPECT_FALSE(lost->IsFinished());
    // AddGoer has replaced goer by now, so this looks at the walker whose destination names
    // nothing.
    EXPECT_EQ(goer->GetTarget(), nullptr);
}

TEST_F(GoToScene, TheApproachWalksToItsStopDistanceAndNoCloser)
{
    CEntityWalking* target = AddWalker(100.0f, 200.0f, 0.0f, playerBit);
    // Starts 40 units from the target, inside the stop distance of 60 set below, so thirty updates
    // should leave y at 240.
    CEntityWalking* walker = AddWalker(100.0f, 200.0f + 40.0f, 0.0f, 0);
    auto* approach = new CApproachTargetAI;
    approach->ResetToDefaults();
    approach->m_fStopDistance = 60.0f;
    walker->SetTarget(target);
    walker->AddAI(approach);
    Run(30);
    EXPECT_NEAR(walker->GetY(), 240.0f, 1.0f) << "closer than the stop distance: it stays";
    // A value below zero shows that the timer ran out and got no new interval; the lower bound
    // limits how far it may have counted on.
    EXPECT_GT(approach->m_fTimeToNextRevision, -10.0f);
    EXPECT_LT(approach->m_fTimeToNextRevision, 0.0f) << "and only counts down";

    walker->SetMapPositionXY(250.0f, 200.0f);
    approach->m_fTimeToNextRevision = 0.0f;
    for (int step = 0; step < 30 * 10; ++step) Run(1);
    SFloatPoint at;
    walker->GetMapPosition(at);
    // Walker and target share y = 200, so the difference in x is the whole distance: from 150
    // units away the walker should end near x = 160, give or take 8.
    EXPECT_NEAR(at.x - 100.0f, 60.0f, 8.0f) << "it stops the stop distance short of the target";
}

}  // namespace
