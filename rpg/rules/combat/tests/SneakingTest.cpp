// Sneaking: the switch and its canned reactions, the roll of a creature that tries to take a
// sneaking character as its target (seeded), the reward for getting past it, and the pulse of a
// sneaking character's opacity.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/combat/TargetingMessages.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <string>

// Counts how often a sneaking switch ran.
class CSneakSwitchCounter : public CAction {
    DECLARE_CLASS_INFO(CSneakSwitchCounter)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    static int s_nRuns;
};
int CSneakSwitchCounter::s_nRuns = 0;
IMPLEMENT_CLASS_INFO(CSneakSwitchCounter, CAction, 1.0f)
void CSneakSwitchCounter::RegisterProperties(CClassInfo&) {}

namespace {

class SneakingTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        PutDerived("SkillMultiplier", 1.0f);
        PutDerived("Experience Points Percent", 100.0f);
        Put("Resources/Skills/!None.Skill", Object("CSkillDescription", ""));
        Put("Resources/Skills/Sneak.Skill",
            Object("CSkillDescription", "Initial Value=" + Constant(0) + "Initial Minimum & Maximum=0,100\n"));
        Put("Resources/Canned/Start Sneaking.can", Object("CCannedObject", "Object=CSneakSwitchCounter\n{\n}\n"));
        Rescan();
        CSneakSwitchCounter::s_nRuns = 0;
        RegisterSneakSkillTimeUnit();
    }
    // The sneaker (player A) with the sneak skill, and a seeker at `distance` px, facing it or not.
    void Place(std::int32_t skill, float distance, bool fromBehind)
    {
        m_sneaker = AddCharacter(100.0f, true);
        CLayerHolder::SetPlayers(1, {m_sneaker});  // the party that a sneak past a seeker rewards
        const std::uint32_t sneak = GetSkillDescriptionList().FindIndexByName("Sneak", 0);
        Profile(m_sneaker)->AddSkillModifier(sneak, skill);
        ASSERT_EQ(Profile(m_sneaker)->GetSkillValue(sneak), skill);
        m_seeker = AddCharacter(100.0f + distance, false);
        m_seeker->SetMovingAngle(fromBehind ? 0.0f : 3.1415927f, false);  // 0 faces away along +x
        Profile(m_sneaker)->SetSneaking(true);
        ASSERT_TRUE(Profile(m_sneaker)->IsSneaking());
    }
    static CAICharacterProfile* Profile(CLayerPart* part) { return CAICharacterProfile::GetFromLayerPart(part); }
    // How many of `tries` seeded rolls notice the sneaker.
    int Noticed(int tries)
    {
        g_FirstRandom.Seed(7);
        int noticed = 0;
        for (int i = 0; i < tries; ++i) {
            CAttemptingToBeAcquiredAsTargetMessage message(m_seeker, 10.0f, 0);
            EXPECT_TRUE(m_sneaker->HandleMessage(&message));
            noticed += message.m_bAllowed;
        }
        return noticed;
    }

    CEntityWalking* m_sneaker = nullptr;
    CEntityWalking* m_seeker = nullptr;
};

TEST_F(SneakingTest, SwitchingOnTwiceRunsTheReactionOnceAndBeingTrackedEndsIt)
{
    Place(50, 100, false);
    Profile(m_sneaker)->SetSneaking(true);
    EXPECT_EQ(CSneakSwitchCounter::s_nRuns, 1);
    CYouAreBeingTrackedAsATargetMessage tracked(m_seeker);
    EXPECT_TRUE(m_sneaker->HandleMessage(&tracked));
    EXPECT_FALSE(Profile(m_sneaker)->IsSneaking());
}

TEST_F(SneakingTest, TheRollDependsOnTheSkillTheDistanceInFrontAndBeingBehind)
{
    const struct {
        std::int32_t skill;
        float        distance;
        bool         behind;
        int          minimum, maximum;  // noticed of 400
    } cases[] = {
        {50, 100, false, 160, 240},  // half of the time
        {50, 52.5f, false, 260, 340},  // three quarters, halfway into the near band
        {50, 30, false, 400, 400},   // always, close in front
        {90, 100, true, 0, 0},       // 112.5 held at 100: never
    };
    for (const auto& c : cases) {
        Place(c.skill, c.distance, c.behind);
        const int noticed = Noticed(400);
        EXPECT_GE(noticed, c.minimum) << c.skill << " at " << c.distance;
        EXPECT_LE(noticed, c.maximum) << c.skill << " at " << c.distance;
        m_map->DeleteLayerPart(m_sneaker);
        m_map->DeleteLayerPart(m_seeker);
    }
}

TEST_F(SneakingTest, GettingPastASeekerGivesThePartyAFifthOfItsWorth)
{
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    for (const auto& [worth, award] : {std::pair(50, 10), std::pair(4, 0), std::pair(most, most / 5)}) {
        Place(90, 100, true);
        SetExperiencePointsOf(*m_seeker, worth);
        const std::int64_t before = Profile(m_sneaker)->GetExperiencePoints();
        Noticed(1);
        EXPECT_EQ(GetExperiencePointsOf(*m_seeker), worth - award) << worth;
        // The party's share passes through the float percent of its experience rule.
        EXPECT_NEAR(static_cast<double>(Profile(m_sneaker)->GetExperiencePoints() - before), award, award * 1e-6)
            << worth;
    }
}

TEST_F(SneakingTest, ASneakerPulsesBetweenHalfAndSevenTenthsAndComesBackWhole)
{
    Place(50, 100, false);
    CAICharacterProfile* profile = Profile(m_sneaker);
    float lowest = 1.0f, highest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        profile->Update(m_sneaker, 0.05f);
        if (frame >= 100) {
            lowest = std::min(lowest, m_sneaker->GetFadeFactor(3));
            highest = std::max(highest, m_sneaker->GetFadeFactor(3));
        }
    }
    EXPECT_NEAR(lowest, 0.5f, 0.02f);
    EXPECT_NEAR(highest, 0.7f, 0.02f);
    profile->StopSneaking();
    for (int frame = 0; frame < 20; ++frame) profile->Update(m_sneaker, 0.05f);
    EXPECT_EQ(m_sneaker->GetFadeFactor(3), 1.0f) << "0.6 a second back to whole";
}

}  // namespace
