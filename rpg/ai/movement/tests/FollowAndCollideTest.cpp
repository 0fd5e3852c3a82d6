// Following a leader, passing through parts by category, and the simpler attack and
// investigate AIs.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/SelectiveCollideAI.h"
#include "rpg/ai/movement/companions/FollowAI.h"
#include "rpg/ai/skeleton/OtherAttackAIs.h"
#include "rpg/ai/skeleton/TenaciousInvestigateAI.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FollowScene : MonsterScene {
    // The leader must already be on the map under its name when this is called, since the tests
    // read the leader and the measured offset right after it, before any update.
    FollowAI* AddFollower(CEntityWalking* follower)
    {
        auto* ai = new FollowAI;
        ai->ResetToDefaults();
        ai->m_LeaderName = "Leader";
        follower->AddAI(ai);
        return ai;
    }
};

}  // namespace

TEST_F(FollowScene, TheOffsetIsMeasuredInTheLeadersFrameAndTurnsWithIt)
{
    CEntityWalking* leader = AddWalker(450.0f, 200.0f, 0.0f, 0);
    leader->SetName("Leader");
    FollowAI* ai = AddFollower(AddWalker(450.0f, 240.0f, 0.0f, 0));
    ASSERT_EQ(ai->GetLeader(), leader);
    EXPECT_FLOAT_EQ(ai->m_fRelativeX, 0.0f);
    EXPECT_FLOAT_EQ(ai->m_fRelativeY, 40.0f);
    // The offset (0, 40) turned by 90 degrees becomes (-40, 0), so the point moves from (450, 240)
    // to (410, 200) although the leader has not changed place.
    leader->SetMovingAngle(3.1415927f / 2, true);  // a quarter turn: the point swings round
    const SFloatPoint point = ai->GetFollowPoint();
    EXPECT_NEAR(point.x, 450.0f - 40.0f, 0.1f);
    EXPECT_NEAR(point.y, 200.0f, 0.1f);

    // A follower on the leader's spot measures 0, 0 and measures again at its next Begin.
    CEntityWalking* twin = AddWalker(450.0f, 200.0f, 0.0f, 0);
    FollowAI*       second = AddFollower(twin);
    EXPECT_FLOAT_EQ(second->m_fRelativeX, 0.0f);
    EXPECT_FLOAT_EQ(second->m_fRelativeY, 0.0f);
    twin->SetPosition(450.0f, 230.0f);
    // The leader is turned back first because the offset is measured in its frame: with the
    // quarter turn still in place, the 30 units would show up in m_fRelativeX and leave
    // m_fRelativeY at 0.
    leader->SetMovingAngle(0.0f, true);
    second->Begin(twin);
    EXPECT_FLOAT_EQ(second->m_fRelativeY, 30.0f);

    // The leader is taken off the map before it is deleted, so the map does not keep a pointer to
    // it during the updates below.
    scene.map.RemoveLayerPart(leader);
    delete leader;  // the follower forgets its leader and stands
    EXPECT_EQ(ai->GetLeader(), nullptr);
    Run(2);
}

TEST(SelectiveCollide, PassesThroughAllButItsCategories)
{
    auto part = MakeTestPart();
    auto other = MakeTestPart();
    other->AddFlags(0x4);
    CSelectiveCollideAI ai;
    ai.ResetToDefaults();
    // The other part carries 0x4, so only the mask 0x4 shares a bit with it and collides; 0 and
    // 0x8 let it pass. The message counts as handled in all three cases, and the answer is in the
    // message itself.
    for (std::uint32_t collidesWith : {0u, 0x4u, 0x8u}) {
        ai.m_nCollidesWith = collidesWith;
        CWasCollision_CheckIfShouldPassThrough_Message check(other.get(), nullptr);
        EXPECT_TRUE(ai.HandleMessage(part.get(), &check));
        EXPECT_EQ(check.ShouldPassThrough(), collidesWith != 0x4u) << collidesWith;
    }
    CAIDoneMessage done;
    EXPECT_FALSE(ai.HandleMessage(part.get(), &done));
}

TEST_F(FollowScene, StandStillAttackersNeverMoveAndTenaciousInvestigatorsReaimEveryTwoSeconds)
{
    CEntityWalking* target = AddPlayer(450.0f, 60.0f);
    CEntityWalking* archer = AddWalker(600.0f, 60.0f, 3.1415927f, 0);
    archer->SetTarget(target);
    auto* stand = new CStandStillAttackAI;
    stand->ResetToDefaults();
    archer->AddAI(stand);
    // The archer has running speed and a target 150 units away, so standing still is the AI's
    // doing. The position is compared exactly, since even a small step would be wrong.
    EXPECT_EQ(archer->GetMovementSpeed(), CEntityWalking::kRun);
    Run(30);
    SFloatPoint p;
    archer->GetPosition(p);
    EXPECT_EQ(p.x, 600.0f);
    EXPECT_EQ(p.y, 60.0f);

    CEntityWalking* seeker = AddWalker(600.0f, 160.0f, 0.0f, 0);
    seeker->SetTarget(target);
    auto* tenacious = new CTenaciousInvestigateAI;
    tenacious->ResetToDefaults();
    seeker->AddAI(tenacious);
    Run(1);
    EXPECT_NEAR(tenacious->m_Walk.GetFinalDest().first, 450.0f, 0.5f);
    // The move comes one update after the first aim. At 30 updates a second, the first check falls
    // at about 1 s and the second, after 66 updates, at 2.2 s, on either side of the two-second
    // mark.
    target->SetPosition(500.0f, 100.0f);
    Run(30);  // 1 s: the old destination holds
    EXPECT_NEAR(tenacious->m_Walk.GetFinalDest().first, 450.0f, 0.5f);
    Run(35);
    EXPECT_NEAR(tenacious->m_Walk.GetFinalDest().first, 500.0f, 0.5f);
}

TEST(OtherAttackAIs, ChargeAndStrafeAreNamesOnly)
{
    EXPECT_TRUE(CChargeAttackAI::GetStaticClassInfo()->IsAbstract());
    EXPECT_TRUE(CStrafeAttackAI::GetStaticClassInfo()->IsAbstract());
    // Asking an abstract class for an instance gives null, so code that creates an AI from its
    // class info has to allow for that.
    EXPECT_EQ(CChargeAttackAI::GetStaticClassInfo()->CreateInstance(0, 0), nullptr);
}
