// The go-away AI: the fan of directions it tries, where a wall behind the walker leaves it a
// place or none, a walker that flees a player through the map's update and reports done, and
// how a failed path reports.

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/movement/goto/GoAwayAI.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(GoAwaySearchAngles, TheFanTriesTheDirectWayThenPairsOutToHalfItsWidth)
{
    const struct {
        float         fan;
        std::uint32_t tries;
    } cases[] = {
        {2.0f, 13},   // +-0.15 ... +-0.90
        {0.3f, 1},    // the first pair would be at the edge
        {0.31f, 3},
        {0.0f, 1},
        {100.0f, CGoAwayAI::kMaxSearchAngles},  // never round past the opposite direction
        {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto& c : cases) {
        float angles[CGoAwayAI::kMaxSearchAngles];
        EXPECT_EQ(CGoAwayAI::GetSearchAngles(1.0f, c.fan, angles), c.tries) << "fan " << c.fan;
        EXPECT_EQ(angles[0], 1.0f);
    }
    float angles[CGoAwayAI::kMaxSearchAngles];
    ASSERT_EQ(CGoAwayAI::GetSearchAngles(1.0f, 2.0f, angles), 13u);
    EXPECT_NEAR(angles[1], 1.15f, 1e-6f);
    EXPECT_NEAR(angles[2], 0.85f, 1e-6f);
    EXPECT_NEAR(angles[12], 0.10f, 1e-5f);
}

struct GoAwayScene : MonsterScene {
    // A walker with a go-away AI that flees "Threat"; the AI's block lines follow.
    CGoAwayAI* AddFleer(float x, float y, const std::string& lines)
    {
        fleer = AddWalker(x, y, 0.0f, 0);
        auto* ai = new CGoAwayAI;
        EXPECT_TRUE(LoadText(*ai, "CGoAwayAI\r\n{\r\n\tAway From=Threat\r\n" + lines + "}\r\n"));
        fleer->AddAI(ai);
        return ai;
    }
    CEntityWalking* AddThreat(float x, float y, const char* name = "Threat")
    {
        CEntityWalking* threat = AddWalker(x, y, 0.0f, playerBit);
        threat->SetName(name);
        return threat;
    }

    CEntityWalking* fleer = nullptr;
};

// The L-shaped wall's column stands from x = 300: fleeing east along y = 200 meets it.
TEST_F(GoAwayScene, AWallTooNearLeavesNoPlaceAndOneFartherGivesTheHitPoint)
{
    AddThreat(150.0f, 200.0f);
    CGoAwayAI* far = AddFleer(200.0f, 200.0f, "\tMax Search Angle=0.2\r\n");  // the direct way only
    ASSERT_TRUE(far->SearchGoAwayPosition(fleer, nullptr));
    EXPECT_LT(far->GetGoAwayPosition().first, 300.0f) << "stops at the wall";
    EXPECT_GE(far->GetGoAwayPosition().first, 200.0f + 64.0f - 20.0f);
    EXPECT_NEAR(far->GetGoAwayPosition().second, 200.0f, 1.0f);
    EXPECT_EQ(fleer->GetTarget()->GetName(), std::string("Threat")) << "the AI set the target";

    CEntityWalking* second = AddThreat(230.0f, 250.0f, "Second");
    CGoAwayAI* near = AddFleer(270.0f, 250.0f, "\tMax Search Angle=0.2\r\n");
    fleer->SetTarget(second);
    EXPECT_FALSE(near->SearchGoAwayPosition(fleer, nullptr)) << "the wall is nearer than the least move";
    EXPECT_FALSE(near->IsGoAwayPositionValid());
}

TEST_F(GoAwayScene, AFleerWalksAwayThroughTheMapUpdateAndReportsDone)
{
    AddThreat(150.0f, 150.0f);
    CGoAwayAI* ai = AddFleer(200.0f, 150.0f, "");
    auto* listener = new CLoggingAI;
    listener->ResetToDefaults();
    std::vector<std::string> log;
    listener->m_pLog = &log;
    fleer->AddAI(listener);
    for (int step = 0; step < 30 * 20 && !ai->IsFinished(); ++step) Run(1);
    ASSERT_TRUE(ai->IsFinished());
    EXPECT_FALSE(ai->HasFailedPath());
    EXPECT_GT(fleer->GetX(), 200.0f + 50.0f) << "away from the threat, to the east";
    EXPECT_EQ(fleer->GetTarget(), nullptr) << "the target the AI set is cleared";
    EXPECT_NE(std::find(log.begin(), log.end(), "ai:msg AI Done"), log.end()) << "the done action";
}

// A failed path tells the part "AI Done" at once; a walk that arrived runs "Done action".
TEST(GoAwayDone, AFailedPathSendsAIDoneInsteadOfRunningTheDoneAction)
{
    struct CTestGoAway : CGoAwayAI {
        void SetFailedPath(bool failed) { m_bFailedPath = failed ? 1 : 0; }
    };
    for (const bool failed : {true, false}) {
        auto part = MakeTestPart();
        std::vector<std::string> log;
        auto* listener = new CLoggingAI;
        listener->ResetToDefaults();
        listener->m_pLog = &log;
        part->AddAI(listener);
        CTestGoAway ai;
        ASSERT_TRUE(LoadText(ai, "CGoAwayAI\r\n{\r\n\tDone action=CCountingAction\r\n\t{\r\n\t}\r\n}\r\n"));
        CCountingAction::s_nRuns = 0;
        ai.SetFailedPath(failed);
        ai.ReportDone(part.get());
        EXPECT_EQ(std::count(log.begin(), log.end(), "ai:msg AI Done"), failed ? 1 : 0) << "failed " << failed;
        EXPECT_EQ(CCountingAction::s_nRuns, failed ? 0 : 1) << "failed " << failed;
    }
}

}  // namespace
