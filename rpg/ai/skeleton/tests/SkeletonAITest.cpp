// The monster brain on the L-wall map: spotting, attacking, investigating and patrolling, the
// leash with its roam permits, the targeting rules and the state machine's bad input.

#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/movement/goto/GoToAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SkeletonState;


TEST_F(MonsterScene, SpotsAttacksInvestigatesBehindTheWallAndPatrolsAgain)
{
    CEntityWalking* player = AddPlayer(350.0f, 250.0f);  // 150 px ahead
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 3.1415927f, &monster);
    AddRule(*brain, TransitionTrigger::kEveryTime, kAny, kTargetAcquired, new CCountingAction);
    AddRule(*brain, TransitionTrigger::kEveryTime, kAny, kTargetLost, new CCountingAction);
    EXPECT_EQ(brain->GetState(), kPatrol);
    CCountingAction::s_nRuns = 0;

    Run(1);  // the first search
    EXPECT_EQ(brain->GetState(), kAttack);
    EXPECT_EQ(monster->GetTarget(), player);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);  // Target Acquired, once
    EXPECT_TRUE(brain->m_bHasSeenTarget);
    Run(30);
    EXPECT_GE(CMonsterBowPlugIn::s_nShots, 1);
    EXPECT_EQ(brain->GetState(), kAttack);

    player->SetPosition(250.0f, 250.0f);  // behind the column
    int steps = 0;
    while (brain->GetState() == kAttack && steps++ < 60) Run(1);
    EXPECT_EQ(brain->GetState(), kInvestigate);
    const int acquired = CCountingAction::s_nRuns;
    steps = 0;
    while (brain->GetState() == kInvestigate && steps++ < 120) Run(1);
    EXPECT_EQ(brain->GetState(), kPatrol);
    EXPECT_EQ(CCountingAction::s_nRuns, acquired + 1);  // one Target Lost
    Run(30);  // the searches see the player only through the wall: no new target
    EXPECT_EQ(brain->GetState(), kPatrol);
    EXPECT_EQ(monster->GetTarget(), nullptr);
}

// A bow that plays no animation: each shot ends after its filler, so the monster fires at the
// bow's pace and still notices that its target has gone behind the wall.
TEST_F(MonsterScene, AWeaponWithoutAShotAnimationStillLetsTheMonsterLeaveAttack)
{
    CMonsterBowPlugIn::s_bAnimated = false;
    CEntityWalking* player = AddPlayer(350.0f, 250.0f);
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 3.1415927f);
    Run(31);
    EXPECT_EQ(brain->GetState(), kAttack);
    EXPECT_GE(CMonsterBowPlugIn::s_nShots, 1);
    EXPECT_LE(CMonsterBowPlugIn::s_nShots, 5) << "a shot each half second or so, not one each update";

    player->SetPosition(250.0f, 250.0f);  // behind the column
    int steps = 0;
    while (brain->GetState() == kAttack && steps++ < 60) Run(1);
    EXPECT_EQ(brain->GetState(), kInvestigate);
}

TEST_F(MonsterScene, OnePermitLetsExactlyOneMonsterChaseBeyondItsLeash)
{
    CEntityWalking* player = AddPlayer(450.0f, 100.0f);
    CEntityWalking *first = nullptr, *second = nullptr;
    CSkeletonAI*    a = AddMonster(500.0f, 100.0f, 3.1415927f, &first);
    CSkeletonAI*    b = AddMonster(500.0f, 140.0f, 3.1415927f, &second);
    // Both stand 200 px from home on a 20 px leash.
    first->SetHomePosition({700.0f, 100.0f});
    second->SetHomePosition({700.0f, 140.0f});
    for (CSkeletonAI* brain : {a, b}) brain->m_fMaxDistFromHome = 20.0f;
    Run(1);
    ASSERT_TRUE(a->HoldsRoamPermit() != b->HoldsRoamPermit());
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 1);
    CSkeletonAI* chaser = a->HoldsRoamPermit() ? a : b;
    CSkeletonAI* other = chaser == a ? b : a;
    EXPECT_EQ(chaser->GetState(), kAttack);
    Run(30);
    EXPECT_EQ(chaser->GetState(), kAttack);
    EXPECT_EQ(other->GetState(), kPatrol);
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 1);

    player->SetPosition(250.0f, 250.0f);  // behind the column: the chaser investigates, then patrols
    int steps = 0;
    while (chaser->GetState() != kPatrol && steps++ < 200) Run(1);
    EXPECT_EQ(chaser->GetState(), kPatrol);
    EXPECT_FALSE(chaser->HoldsRoamPermit());
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 0);
}

TEST_F(MonsterScene, TheTargetingEdgesHold)
{
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 3.1415927f, &monster);
    CEntityWalking* player = AddPlayer(200.0f, 250.0f);  // exactly "Max Distance" ahead, no wall
    monster->SetPosition(500.0f, 60.0f);
    player->SetPosition(200.0f, 60.0f);
    EXPECT_TRUE(brain->ConsiderTarget(monster, player)) << "a candidate at exactly Max Distance is taken";
    player->SetPosition(199.0f, 60.0f);
    monster->SetTarget(nullptr);
    EXPECT_FALSE(brain->ConsiderTarget(monster, player));

    // 5 px away is always in sight, even across the column.
    monster->SetPosition(322.0f, 250.0f);
    player->SetPosition(317.0f, 250.0f);
    EXPECT_TRUE(brain->HasLineOfSight(monster, player));
    monster->SetPosition(340.0f, 250.0f);
    player->SetPosition(280.0f, 250.0f);
    EXPECT_FALSE(brain->HasLineOfSight(monster, player));

    // A 90 degree cone: the search finds within 45 degrees, the cone test sees up to 90.
    monster->SetPosition(500.0f, 250.0f);
    monster->SetMovingAngle(0.0f, true);
    monster->SetAimingAngle(0.0f, true);
    const struct {
        float dx, dy;
        bool  seen;
    } cones[] = {{100, 0, true}, {70, 60, true}, {5, 80, true}, {-60, 80, false}};
    for (const auto& c : cones) {
        player->SetPosition(500.0f + c.dx, 250.0f + c.dy / 1.4029851f);
        EXPECT_EQ(brain->CanSeeInVisionCone(monster, player), c.seen) << c.dx << "," << c.dy;
    }
    player->SetPosition(500.0f + 5.0f, 250.0f + 80.0f / 1.4029851f);  // 86 degrees off
    monster->SetTarget(nullptr);
    brain->ChangeState(monster, kPatrol);
    brain->m_fTimeUntilNextSearch = 0.0f;
    Run(1);
    EXPECT_EQ(monster->GetTarget(), nullptr) << "the search sees half the cone";
}

TEST_F(MonsterScene, RetreatRunsOnceAtExactlyItsThreshold)
{
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 0.0f, &monster);
    brain->m_fRetreatWhen = monster->GetHealthFraction() * 100.0f;  // exactly the threshold
    brain->m_pRetreatStartAction = new CCountingAction;
    CCountingAction::s_nRuns = 0;
    for (int i = 0; i < 2; ++i) {
        CDamagedMessage damage(0.0f, 0, nullptr);
        monster->HandleMessage(&damage);
    }
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_TRUE(brain->m_bHasStartedRetreat);
    EXPECT_EQ(brain->GetState(), kPatrol);
}

// ---- bad input ----------------------------------------------------------------------------------

TEST_F(MonsterScene, APermitGoesBackToTheMapItCameFrom)
{
    CEntityWalking* player = AddPlayer(450.0f, 100.0f);
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(600.0f, 100.0f, 3.1415927f, &monster);
    brain->m_fMaxDistFromHome = 10.0f;
    monster->SetTarget(player);
    monster->SetHomePosition({620.0f, 100.0f});
    ASSERT_FALSE(brain->IsOutsideHomeRange(monster, player));
    ASSERT_TRUE(brain->HoldsRoamPermit());
    ASSERT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 1);

    // Another loaded map keeps its count; the permit goes back where it came from, once.
    player->SetPosition(40.0f, 400.0f);
    CLayer other;
    other.SetSize(640, 480);
    brain->ChangeState(monster, kPursue);
    brain->ChangeState(monster, kPatrol);
    monster->UpdateAIs(kStep);
    EXPECT_FALSE(brain->HoldsRoamPermit());
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 0);
    EXPECT_EQ(other.GetSaveData().GetRoamPermitsOut(), 0);
    scene.map.GetSaveData().ReturnRoamPermit();
    EXPECT_EQ(scene.map.GetSaveData().GetRoamPermitsOut(), 0) << "never below 0";
}

TEST(GoToRecord, AnswersForTheAskingPartOnly)
{
    auto a = MakeTestPart();
    auto b = MakeTestPart();
    CGoToAI::NoteUpdated(*a);
    EXPECT_FALSE(CGoToAI::WasAnyUpdated(*b));
    EXPECT_TRUE(CGoToAI::WasAnyUpdated(*a));
    EXPECT_FALSE(CGoToAI::WasAnyUpdated(*a));
}

TEST_F(MonsterScene, IgnoredTargetsAreHeldByHandle)
{
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 0.0f, &monster);
    auto            gone = MakeTestPart();
    CFailedTargetMessage failed(gone.get());
    monster->HandleMessage(&failed);
    ASSERT_TRUE(brain->IsIgnored(gone.get()));
    gone.reset();
    auto fresh = MakeTestPart();  // may reuse the freed memory
    EXPECT_FALSE(brain->IsIgnored(fresh.get()));
}

TEST_F(MonsterScene, AStateOutsideTheListReadsAsAnyAndChangesStopAfter99Passes)
{
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 250.0f, 0.0f, &monster);
    brain->m_nState = 0xFFFFFFFFu;  // as a binary save names a state the list lacks
    brain->m_fTimeUntilNextSearch = 10.0f;
    monster->UpdateAIs(kStep);
    EXPECT_EQ(brain->GetState(), kPatrol);

    // A patrol AI that leaves Patrol every time it runs makes every pass change the state.
    std::vector<std::string> log;
    auto* flipper = MakeLoggingAI(log, "flip");
    int   passes = 0;
    flipper->m_onUpdate = [&](CLayerPart& part, CLoggingAI&) {
        ++passes;
        brain->ChangeState(&part, kAny);
    };
    brain->SetPatrolAI(monster, flipper);
    passes = 0;
    brain->m_fTimeUntilNextSearch = 10.0f;
    monster->UpdateAIs(kStep);
    EXPECT_LE(passes, 50);
    EXPECT_GE(passes, 40);
}
