// The state machine's actions and transition rules, and the skeleton script actions.

#include "rpg/ai/movement/patrol/PatrolAreaAI.h"
#include "rpg/ai/skeleton/NormalAttackAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonActions.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

using namespace SkeletonState;

namespace {

// A rule whose action counts into its own counter.
class CRuleCounter : public CAction {
    // Each instance has its own count, unlike CCountingAction, whose static s_nRuns is shared by
    // all its instances; that lets one test tell several rules on the same brain apart. The
    // instigator kept is that of the last run.
    DECLARE_CLASS_INFO(CRuleCounter)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart* instigator) override
    {
        ++m_nRuns;
        m_pInstigator = instigator;
        return true;
    }
    int         m_nRuns = 0;
    CLayerPart* m_pInstigator = nullptr;
};

// Returns the same object that the rule runs, so a test can read its count after each change of
// state. The tests only read through this pointer and never delete it.
CRuleCounter* AddCountedRule(CSkeletonAI& brain, std::uint32_t trigger, std::uint32_t from, std::uint32_t to)
{
    auto* counter = new CRuleCounter;
    AddRule(brain, trigger, from, to, counter);
    return counter;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CRuleCounter, CAction, 1.0f)
void CRuleCounter::RegisterProperties(CClassInfo&) {}

TEST_F(MonsterScene, RulesFireByTriggerAndStatePair)
{
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 60.0f, 3.1415927f, &monster);
    CRuleCounter* toPatrol = AddCountedRule(*brain, TransitionTrigger::kEveryTime, kAny, kPatrol);
    // From Any to Any matches every change, so the entry into patrol in Begin uses up its single
    // run; the target announcements further down must leave the count at 1.
    CRuleCounter* first = AddCountedRule(*brain, TransitionTrigger::kFirstTime, kAny, kAny);
    CRuleCounter* perTarget = AddCountedRule(*brain, TransitionTrigger::kOncePerNewTarget, kAny, kTargetAcquired);
    CRuleCounter* never = AddCountedRule(*brain, TransitionTrigger::kEveryTime, kPatrol, kTargetLost);
    // Set before Begin, because Begin itself enters the patrol and runs this action.
    brain->m_pPatrolStartAction = new CCountingAction;
    // The count is static and may still hold runs from an earlier test.
    CCountingAction::s_nRuns = 0;

    brain->Begin(monster);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(toPatrol->m_nRuns, 1);
    EXPECT_EQ(toPatrol->m_pInstigator, monster);
    brain->ChangeState(monster, kPatrol);  // the current state: nothing runs
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(toPatrol->m_nRuns, 1);
    EXPECT_EQ(first->m_nRuns, 1);

    CEntityWalking* a = AddPlayer(450.0f, 60.0f);
    CEntityWalking* b = AddPlayer(440.0f, 60.0f);
    brain->AcquireTarget(monster, a);
    // The same target again is no new target, so the count stays at 1; b then raises it to 2. The
    // instigator of these rules is the target, whereas the patrol rule gets the monster itself.
    brain->AcquireTarget(monster, a);
    EXPECT_EQ(perTarget->m_nRuns, 1);
    EXPECT_EQ(perTarget->m_pInstigator, a);
    brain->AcquireTarget(monster, b);
    EXPECT_EQ(perTarget->m_nRuns, 2);
    brain->LoseTarget(monster, kStep);
    EXPECT_EQ(never->m_nRuns, 0) << "Target Lost is announced from Any only";
    EXPECT_EQ(first->m_nRuns, 1);
}

TEST_F(MonsterScene, ReplacingTheAttackAIWhileAttackingRestartsThePatrol)
{
    // The player stands 50 px in front of the monster, which faces left, so a single step is
    // enough to find it and attack.
    AddPlayer(450.0f, 60.0f);
    CEntityWalking* monster = nullptr;
    CSkeletonAI*    brain = AddMonster(500.0f, 60.0f, 3.1415927f, &monster);
    brain->m_pAttackEndAction = new CCountingAction;
    Run(1);
    ASSERT_EQ(brain->GetState(), kAttack);
    // Cleared after the step that started the attack, so the one run expected below can come only
    // from SetAttackAI ending it.
    CCountingAction::s_nRuns = 0;
    auto* attack = new CNormalAttackAI;
    attack->ResetToDefaults();
    brain->SetAttackAI(monster, attack);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // The swap leaves the brain in no particular state; the next step picks the patrol.
    EXPECT_EQ(brain->GetState(), kAny);
    EXPECT_EQ(brain->m_pAttackAI, attack);
    // Puts off the search for targets beyond the coming step. The player is still 50 px away, and
    // finding it again would hide the patrol this test looks for.
    brain->m_fTimeUntilNextSearch = 1.0f;
    Run(1);
    EXPECT_EQ(brain->GetState(), kPatrol);
}

TEST_F(MonsterScene, AStandingPhaseThatHasRunOutEndsTheWishToContinueShooting)
{
    CEntityWalking* archer = nullptr;
    AddMonster(100.0f, 60.0f, 0.0f, &archer);
    // This attack AI is driven by hand and is not the one in the archer's brain, so exactly two
    // updates reach it.
    CNormalAttackAI attack;
    attack.ResetToDefaults();
    attack.m_fMinimumDistance = 0.0f;  // stands and shoots
    attack.Begin(archer);
    archer->ReadCustomProperties("WantsToContinueShooting", "1", nullptr);  // as a script sets it
    attack.Update(archer, MonsterScene::kStep);  // the first standing phase begins with no time left
    EXPECT_FALSE(WantsToContinueShooting(*archer));
    // Set again because the update before has just cleared it; now the same wish has to survive an
    // update.
    archer->ReadCustomProperties("WantsToContinueShooting", "1", nullptr);
    attack.Update(archer, MonsterScene::kStep);  // the shot goes on with 3 s of standing ahead
    EXPECT_TRUE(WantsToContinueShooting(*archer));
}

TEST_F(MonsterScene, ScriptActionsSwapSubAIsCallForHelpAndReplaceTheBrain)
{
    CEntityWalking* player = AddPlayer(300.0f, 60.0f);
    CEntityWalking *caller = nullptr, *friendly = nullptr;
    CSkeletonAI*    callerBrain = AddMonster(500.0f, 60.0f, 0.0f, &caller);
    CSkeletonAI*    friendBrain = AddMonster(550.0f, 60.0f, 0.0f, &friendly);

    // Swapping the patrol twice restarts it each time with a fresh copy of the template.
    CSetPatrolAIAction swap;
    swap.ResetToDefaults();
    auto* patrol = new CPatrolAreaAI;
    patrol->ResetToDefaults();
    patrol->m_fRadius = 33.0f;
    swap.m_pAI = patrol;
    EXPECT_TRUE(swap.ExecuteOnTarget(nullptr, nullptr, nullptr, caller));
    CLayerPartAI* firstCopy = callerBrain->m_pPatrolAI;
    // The brain gets a copy, so the action keeps its template and can be executed again, as the
    // second swap below shows.
    EXPECT_NE(firstCopy, patrol);
    EXPECT_EQ(callerBrain->GetState(), kAny);
    Run(1);
    EXPECT_TRUE(swap.ExecuteOnTarget(nullptr, nullptr, nullptr, caller));
    // The 33 set on the template shows that the copy carries its settings and not the defaults.
    EXPECT_EQ(static_cast<CPatrolAreaAI*>(callerBrain->m_pPatrolAI)->m_fRadius, 33.0f);
    EXPECT_EQ(swap.m_pAI, patrol);
    EXPECT_FALSE(swap.ExecuteOnTarget(nullptr, nullptr, nullptr, player)) << "no skeleton AI";

    // A call for help: the friend takes on the caller's target; the caller ignores its own call.
    Run(1);
    caller->SetTarget(player);
    // The friend stands 50 px from the caller, well within the 500 px of the call.
    SendReinforcementsRequest(caller, player, 500.0f);
    EXPECT_EQ(friendly->GetTarget(), player);
    EXPECT_NE(friendBrain->GetState(), kPatrol);

    // The new brain keeps the old attack setup and its own patrol.
    CLayerPartAI* oldAttack = callerBrain->m_pAttackAI;
    // Kept to compare by address: the new brain must hold this very attack AI and not a copy of
    // it.
    CReplaceSkeletonAIAction replace;
    replace.ResetToDefaults();
    // A value that must not come through: the brain ends up with 200 as its attack distance, not
    // 77.
    replace.m_pNewSkeletonAI->m_fAttackMaxDist = 77.0f;
    EXPECT_TRUE(replace.ExecuteOnTarget(nullptr, nullptr, nullptr, caller));
    CSkeletonAI* brain = FindSkeletonAI(caller);
    ASSERT_NE(brain, callerBrain);
    EXPECT_EQ(brain->m_pAttackAI, oldAttack);
    EXPECT_EQ(brain->m_fAttackMaxDist, 200.0f);
    EXPECT_EQ(brain->GetState(), kPatrol);
    // The old brain is only marked, so it can still be read here; after the next step the test no
    // longer touches it.
    EXPECT_TRUE(callerBrain->IsMarkedForDeletion());
    Run(1);
}
