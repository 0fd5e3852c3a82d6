// Health thresholds, pushes, the designated-target collision filter and the AIs every new player
// character receives.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/rendering/PushFogOfWar.h"
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/script/AIHealthPercentThresholdTrigger.h"
#include "rpg/ai/script/AIListToAddToPlayer.h"
#include "rpg/ai/script/AIMoveRelative.h"
#include "rpg/ai/script/AITriggerWhenDamaged.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/animated/EntityMovable.h"

#include <gtest/gtest.h>

namespace {

using Trigger = CHealthPercentThresholdTrigger;

// Uses a threshold of 40 throughout. The crossing rules accept a previous value equal to the
// threshold but need the current one strictly past it: 40 to 39 fires, 41 to 40 does not. Moving
// from 50 to 45 stays on one side and fires nothing. The "while" rules fire without any change, as
// 10 to 10 shows, and 40 itself is not below 40. A rule number of 4 does not fire even from 0 to
// 100.
TEST(HealthPercentThreshold, RulesFireOnTheirSideOfTheThreshold)
{
    const struct {
        std::uint32_t when;
        float         previous, current;
        bool          fires;
    } cases[] = {
        {Trigger::kCrossesBelow, 40, 39, true},  {Trigger::kCrossesBelow, 41, 40, false},
        {Trigger::kCrossesBelow, 50, 45, false}, {Trigger::kCrossesAbove, 40, 41, true},
        {Trigger::kCrossesAbove, 39, 40, false}, {Trigger::kWhileBelow, 10, 10, true},
        {Trigger::kWhileBelow, 40, 40, false},   {Trigger::kWhileAbove, 90, 90, true},
        {4, 0, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trigger::Fires(c.when, 40.0f, c.previous, c.current), c.fires)
            << c.when << ": " << c.previous << " -> " << c.current;
}

class TriggerAIsTest : public LocalMapTest {
protected:
    // The map takes the part, so tests use the returned pointer without deleting it.
    CTestAnimatedEntity* AddPart(float x, float y)
    {
        auto* part = new CTestAnimatedEntity;
        part->ResetToDefaults();
        part->SetPosition(x, y);
        m_map->AddLayerPart(part);
        return part;
    }
};

// At 0 percent the part is below 40 from the start, yet the first update runs nothing. The two
// updates after it run the action once each, which gives the count of 2.
TEST_F(TriggerAIsTest, WhileBelowFiresEveryUpdateButNeverOnTheFirst)
{
    CTestAnimatedEntity* part = AddPart(10.0f, 10.0f);  // no hit points: 0 percent
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    part->AddAI(profile);
    CAIHealthPercentThresholdTrigger ai;
    ai.ResetToDefaults();
    auto* entry = new Trigger;
    entry->ResetToDefaults();
    entry->m_nWhen = Trigger::kWhileBelow;
    // ResetToDefaults may have left an expression here, so it is deleted before the constant
    // replaces it.
    delete entry->m_pPercent;
    entry->m_pPercent = new CConstant(40.0f);
    entry->m_pAction = new CCountingAction;
    ai.m_ppTriggers = new CHealthPercentThresholdTrigger*[1]{entry};
    ai.m_nTriggers = ai.m_nCapacity = 1;
    CCountingAction::s_nRuns = 0;
    ai.Update(part, 1 / 30.0f);
    EXPECT_EQ(CCountingAction::s_nRuns, 0);
    ai.Update(part, 1 / 30.0f);
    ai.Update(part, 1 / 30.0f);
    EXPECT_EQ(CCountingAction::s_nRuns, 2);
    // The entry and its array were allocated by the test and are freed by it. The pointer and
    // counts are then cleared so that the AI's destructor finds an empty list and does not free
    // them again.
    delete entry;
    delete[] ai.m_ppTriggers;
    ai.m_ppTriggers = nullptr;
    ai.m_nTriggers = ai.m_nCapacity = 0;
}

// A distance of 100 at speed 50 gives 2 seconds. After two updates of 1 second the time left is
// exactly 0, which already counts as finished. The mover faces along x, and the velocity is
// compared with a small tolerance because the cosine comes from a table.
TEST_F(TriggerAIsTest, PushLastsDistanceOverSpeedThenStopsAndGoes)
{
    CEntityMovable mover;
    mover.ResetToDefaults();
    CAIMoveRelative push;
    push.ResetToDefaults();
    push.m_fDistance = 100.0f;
    push.m_fSpeed = 50.0f;
    push.Begin(&mover);
    EXPECT_FLOAT_EQ(push.m_fTimeLeft, 2.0f);
    EXPECT_NEAR(mover.GetVelocity().x, 50.0f, 0.01f);
    push.Update(&mover, 1.0f);
    EXPECT_FALSE(push.IsMarkedForDeletion());
    push.Update(&mover, 1.0f);
    EXPECT_TRUE(push.IsMarkedForDeletion());
    EXPECT_EQ(mover.GetVelocity().x, 0.0f);

    // A total of 0 and a speed of 0 with a positive distance both go on without end. The pair -10
    // and 0 keeps -10 as its time left, so one update finishes it. The same mover can be reused
    // because Begin overwrites its velocity.
    const struct {
        float distance, speed;
        bool  endless;
    } cases[] = {{0, 50, true}, {100, 0, true}, {-10, 0, false}};
    for (const auto& c : cases) {
        CAIMoveRelative other;
        other.ResetToDefaults();
        other.m_fDistance = c.distance;
        other.m_fSpeed = c.speed;
        other.Begin(&mover);
        other.Update(&mover, 1.0f);
        EXPECT_EQ(other.IsMarkedForDeletion(), !c.endless) << c.distance << " at " << c.speed;
    }
}

// "Passes through" means that no collision is calculated. A null part is not destructible, and the
// target is refused both as the current target and for having no hit points. The filter works
// without being attached, since the part comes with each call; a message of another type is left
// unhandled.
TEST_F(TriggerAIsTest, DesignatedTargetFilterPassesThroughTheTargetAndPartsWithoutHitPoints)
{
    CTestAnimatedEntity* missile = AddPart(0.0f, 0.0f);
    CTestAnimatedEntity* target = AddPart(5.0f, 0.0f);  // no hit points
    missile->SetTarget(target);
    CAIOnlyAllowCollisionWithDesignatedTarget filter;
    for (CLayerPart* other : {static_cast<CLayerPart*>(nullptr), static_cast<CLayerPart*>(target)}) {
        CCheckIfShouldCalculateCollision_Message check(other, nullptr);
        EXPECT_TRUE(filter.HandleMessage(missile, &check));
        EXPECT_FALSE(check.ShouldCalculate());
    }
    CAIDoneMessage other;
    EXPECT_FALSE(filter.HandleMessage(missile, &other));
}

// Checks the missing list first, then a list of two AIs. The file has to be written before
// SetFolder is called, so that the object can be found by its name afterwards.
TEST_F(TriggerAIsTest, NewPlayerCharactersGetACopyOfEveryListedAI)
{
    CTestAnimatedEntity* hero = AddPart(0.0f, 0.0f);
    AddPlayerAIs(*hero);
    EXPECT_EQ(hero->GetAI(0), nullptr) << "no list: nothing";
    Put("Data/Resources/AI List To Add To Player.txt",
        "CAIListToAddToPlayer\n{\nAI's To Add To Player=Array\n{\n"
        "AI To Add To Player=CAIPushFogOfWar\n{\n}\nAI To Add To Player=CAITriggerWhenDamaged\n{\n}\n}\n}\n");
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    ASSERT_NE(GetAIListToAddToPlayer(), nullptr);
    AddPlayerAIs(*hero);
    // The second AI is checked first: if it exists, so does the one at index 0, and both can be
    // followed below. The order matches the file.
    ASSERT_NE(hero->GetAI(1), nullptr);
    EXPECT_TRUE(hero->GetAI(0)->IsKindOf(CAIPushFogOfWar::GetStaticClassInfo()));
    EXPECT_TRUE(hero->GetAI(1)->IsKindOf(CAITriggerWhenDamaged::GetStaticClassInfo()));
    // Different pointers show that the list still owns its entry and that the hero got an object
    // of its own.
    EXPECT_NE(hero->GetAI(0), GetAIListToAddToPlayer()->GetAt(0)) << "a copy";
}

}  // namespace
