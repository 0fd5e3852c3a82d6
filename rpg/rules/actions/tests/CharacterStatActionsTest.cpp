// Experience from a slain monster for every player, the level table's thresholds, perks at the
// first perk level, and the mana actions' limits.
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/CharacterStatActions.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map with three walking parts: 0 and 1 are players with profiles, and 2 is the monster, without
// one. The derived values written in SetUp fix the numbers that the tests expect.
class StatActions : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Levels 1, 2 and 3 begin at 0, 1000 and 3000 points, and perks begin at the last of them.
        Put("Resources/CharacterLevels.txt",
            Object("CCharacterLevels", "First Perk Level=3\nCharacter Levels=Array\n{\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points Needed=0\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points Needed=1000\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points Needed=3000\n}\n}\n"));
        // At 100 percent the experience is credited unchanged, and a mana capacity of 5 puts the
        // limit at 10.
        PutDerived("Experience Points Percent", 100.0f);
        PutDerived("Levels Per Perk", 0.0f);
        PutDerived("Mana Capacity", 5.0f);
        // The rescan follows the writing, so that the new files are found.
        Rescan();
        ASSERT_TRUE(m_map.SetSize(200, 200));
        for (int i = 0; i < 3; ++i) {
            auto* part = new CEntityWalking;
            part->ResetToDefaults();
            m_map.AddLayerPart(part);
            m_parts.push_back(part);
        }
        // Stops at two, which leaves the monster without a profile for the "no profile" case.
        for (int i = 0; i < 2; ++i) {
            m_profiles[i] = new CAICharacterProfile;
            m_profiles[i]->ResetToDefaults();
            m_parts[i]->AddAI(m_profiles[i]);
            m_profiles[i]->SetActor(m_parts[i]);
        }
        CLayerHolder::SetPlayers(2, {m_parts[0], m_parts[1]});
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;  // two players and a monster, the map's
    // Borrowed: each profile was handed to its part by AddAI.
    CAICharacterProfile*     m_profiles[2] = {};
};

TEST_F(StatActions, AMonstersExperienceGoesWhollyToEveryPlayerOnce)
{
    const CCharacterLevels* levels = GetCharacterLevels();
    ASSERT_NE(levels, nullptr);
    // A threshold counts as reached at its exact value: 999 is still level 1 and 1000 is level 2.
    // Points beyond the table, such as 5000, stay at its last level, 3.
    for (const auto& [experience, level] : {std::pair{999, 1}, {1000, 2}, {5000, 3}})
        EXPECT_EQ(levels->GetLevelForExperience(experience), level) << experience;

    CGiveExperiencePointsToAllPlayersAction give;
    give.ResetToDefaults();
    EXPECT_FALSE(give.Execute(&m_map, m_parts[2], nullptr, m_parts[0])) << "worth nothing";
    SetExperiencePointsOf(*m_parts[2], 3000);
    EXPECT_EQ(GetExperiencePointsOf(*m_parts[2]), 3000);
    EXPECT_TRUE(give.Execute(&m_map, m_parts[2], nullptr, m_parts[0]));
    // Each player gets the full 3000, not a share of 1500. That passes 1000 and reaches 3000, the
    // last level, so nothing is left to the next one.
    for (CAICharacterProfile* profile : m_profiles) {
        EXPECT_EQ(profile->GetExperiencePoints(), 3000);
        EXPECT_EQ(profile->GetCharacterLevel(), 3) << "two levels in one gift";
        EXPECT_EQ(profile->GetPerksEarned(), 1) << "at the first perk level";
        EXPECT_EQ(profile->GetExperienceToNextLevel(), 0);
    }
    // The first gift must have used up the monster's worth, or a trigger firing again would pay
    // twice.
    EXPECT_FALSE(give.Execute(&m_map, m_parts[2], nullptr, m_parts[0])) << "collected once";
}

TEST_F(StatActions, ManaIsLimitedToTwiceTheCapacityAndTakenOnlyWhenThereIsEnough)
{
    CGiveManaToCharacterAction give;
    // 30 is far above the limit, so the gift is cut to 10 and still counts as a success.
    ASSERT_TRUE(LoadText(give, Object("CGiveManaToCharacterAction", "Amount of mana to give=" + Constant(30.0f))));
    EXPECT_TRUE(give.Execute(&m_map, nullptr, nullptr, m_parts[0]));
    EXPECT_EQ(m_profiles[0]->GetManaAvailable(), 10.0f);
    CTakeManaFromCharacterAction take;
    // 10.5 is just more than the 10 available; the action must refuse and not take what there is.
    ASSERT_TRUE(LoadText(take, Object("CTakeManaFromCharacterAction", "Amount of mana to take=" + Constant(10.5f))));
    EXPECT_FALSE(take.Execute(&m_map, nullptr, nullptr, m_parts[0]));
    EXPECT_EQ(m_profiles[0]->GetManaAvailable(), 10.0f);
    EXPECT_FALSE(take.Execute(&m_map, nullptr, nullptr, m_parts[2])) << "no profile";
}

TEST_F(StatActions, HealingShowsTheAmountToTheNearestWholePointHalvesToEven)
{
    // 24.5 and 25.5 together tell half-to-even from rounding up, which would show 25 for the
    // first, and from cutting off, which would show 25 for the second. 1e10 does not fit 32 bits
    // and must stop at the largest value.
    const struct {
        float       amount;
        const char* shown;
    } cases[] = {{24.5f, "+24"}, {25.5f, "+26"}, {1e10f, "+2147483647"}};
    for (const auto& c : cases) {
        CGiveHealthToCharacterAction heal;
        ASSERT_TRUE(
            LoadText(heal, Object("CGiveHealthToCharacterAction", "Amount of health to give=" + Constant(c.amount))));
        EXPECT_TRUE(heal.Execute(&m_map, nullptr, nullptr, m_parts[0])) << c.shown;
        // The static cast relies on FindAI having searched by this very class.
        const auto* stack =
            static_cast<const CAIFloatingText*>(m_parts[0]->FindAI(CAIFloatingText::GetStaticClassInfo(), false));
        ASSERT_NE(stack, nullptr);
        EXPECT_STREQ(stack->GetLine(0)->m_Text.GetCString(), c.shown);
    }
}

}  // namespace
