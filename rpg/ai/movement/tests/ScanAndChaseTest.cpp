// The scan AI's rhythm at the edges of its settings, and the chase AIs' walks and reports.

#include "rpg/ai/movement/chase/ChaseInvestigateAI.h"
#include "rpg/ai/movement/chase/ChasePursueAI.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/movement/patrol/ScanAIs.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST_F(MonsterScene, AScanWithoutPauseOrSpeedKeepsItsRhythmWithoutTurning)
{
    CEntityWalking* guard = AddWalker(450.0f, 60.0f, 1.0f, 0);
    auto*           scan = new CScanAreaAI;
    scan->ResetToDefaults();
    scan->m_fTurningSpeed = 0.0f;
    scan->m_pEndTurnAction = new CCountingAction;
    guard->AddAI(scan);
    CCountingAction::s_nRuns = 0;
    for (int i = 0; i < 8; ++i) scan->Update(guard, kStep);
    EXPECT_FLOAT_EQ(guard->GetFacingAngle(), 1.0f) << "speed 0 never turns";
    // Each update ends a sweep or a pause; the action runs at the end of every second pause.
    EXPECT_EQ(CCountingAction::s_nRuns, 2);

    // Not reset at Begin: the sweep and the first facing stay.
    scan->m_bResetEachBegin = 0;
    const float facing = scan->m_fStartingFacing;
    guard->SetMovingAngle(2.0f, true);
    scan->Begin(guard);
    EXPECT_EQ(scan->m_fStartingFacing, facing);
}

TEST_F(MonsterScene, AScanSweepsBetweenItsAnglesAndWalksOnceToATargetAtASweepsEnd)
{
    CEntityWalking* guard = AddWalker(450.0f, 60.0f, 0.0f, 0);
    auto*           scan = new CScanAreaAI;
    scan->ResetToDefaults();
    scan->m_fTurningSpeed = 90.0f;
    guard->AddAI(scan);
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 120; ++i) {
        scan->Update(guard, kStep);
        float a = guard->GetFacingAngle();
        if (a > 3.1415927f) a -= 6.2831855f;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_NEAR(lowest, -0.785f, 0.02f);
    EXPECT_NEAR(highest, 0.785f, 0.02f);

    CEntityWalking* target = AddPlayer(500.0f, 60.0f);
    guard->SetTarget(target);
    scan->m_fNextTryToMove = 0.0f;  // walks are ordered at most once a second
    int updates = 0;
    while (scan->m_nState == ScanState::kScanning && updates++ < 120) scan->Update(guard, kStep);
    EXPECT_EQ(scan->m_nState, ScanState::kPursuing);
}

TEST_F(MonsterScene, ChaseAIsWalkReportAndLeaveThePassFlagAsTheyFoundIt)
{
    // Without a target the pursue AI walks to where it stands.
    CEntityWalking* hunter = AddWalker(450.0f, 60.0f, 0.0f, 0);
    auto*           pursue = new CChasePursueAI;
    pursue->ResetToDefaults();
    hunter->AddAI(pursue);
    EXPECT_FLOAT_EQ(pursue->GetGetWithinRadius(), 0.0f);

    // The target's exclusion flag comes back as it was.
    CEntityWalking* target = AddPlayer(550.0f, 60.0f);
    for (bool alreadySet : {false, true}) {
        if (alreadySet) target->AddFlags(LayerPartFlags::kTemporarilyExcluded);
        hunter->SetTarget(target);
        pursue->Begin(hunter);
        EXPECT_EQ(target->HasFlags(LayerPartFlags::kTemporarilyExcluded), alreadySet);
    }

    // An investigation with no time and no radius: chase to the point, then give up once.
    std::vector<std::string> log;
    CLoggingAI*              listener = MakeLoggingAI(log, "part");
    hunter->AddAI(listener);
    auto* investigate = new CChaseInvestigateAI;
    investigate->ResetToDefaults();
    investigate->m_fTimeToInvestigate = 0.0f;
    hunter->SetTargetingPosition({450.0f, 60.0f});
    investigate->Begin(hunter);
    for (int i = 0; i < 10; ++i) investigate->Update(hunter, kStep);
    EXPECT_EQ(investigate->GetState(), ChaseInvestigateState::kIdle);
    EXPECT_EQ(std::count(log.begin(), log.end(), "part:msg CFailedTargetMessage"), 1);
    delete investigate;
}
