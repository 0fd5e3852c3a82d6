// Races padded to their lists, derived attribute limits, the level table and non-accumulating
// modifiers.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/modifiers/NonAccumulatingModifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture for tests that point the shared resource lists at files written into the test's data
// folder. The lists are reached through global accessors and so outlive a single test, which is
// why TearDown gives each of the three an empty path again before the base class does its own
// cleanup.
class RaceAndLevels : public DataFolderTest {
protected:
    void TearDown() override
    {
        GetRaceList().SetFolder("Races", "", 0);
        GetCharacterAttributeList().SetFolder("Character Attributes", "", 0);
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        DataFolderTest::TearDown();
    }
};

TEST_F(RaceAndLevels, ARaceWithTooFewTriplesOrModelsIsPaddedWithTheDefaults)
{
    // Three attributes set the length that both races below are measured against, hence the
    // expected count of 3.
    for (const char* name : {"Agility", "Luck", "Strength"})
        Put(std::string("Data/Resources/Character Attributes/") + name + ".CharacterAttribute", "CCharacterAttribute\n{\n}\n");
    // One triple and one model are given, so two triples and the second gender's model have to
    // come from padding.
    Put("Data/Resources/Short.Race", "CRace\n{\nInitial CharacterAttribute Values=Array\n{\nItem Count=1\nLuck=9,1,20\n}\n"
                                     "Character Model=Array\n{\nItem Count=1\n}\n}\n");
    Put("Data/Resources/Plain.Race", "CRace\n{\n}\n");
    // The attribute folder is set before the races because the padding takes its length from that
    // list.
    GetCharacterAttributeList().SetFolder("Character Attributes", "Resources|Character Attributes", 0);
    GetRaceList().SetFolder("Races", "Resources", 0);
    CNamedResourceList<CRace>& races = GetRaceList();

    // Plain.Race names no property at all, so these checks pin down the defaults themselves.
    const CRace* plain = races.GetAt(races.FindIndexByName("Plain", 0));
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetAttributeCount(), 3u);
    EXPECT_EQ(plain->GetAttributes()[2], (SVector3{15.0f, 3.0f, 33.0f}));
    EXPECT_EQ(plain->GetStartingSkillPoints(), 5);
    EXPECT_STREQ(plain->GetHeadModelName().GetCString(), "Human");

    const CRace* shortRace = races.GetAt(races.FindIndexByName("Short", 0));
    ASSERT_NE(shortRace, nullptr);
    ASSERT_EQ(shortRace->GetAttributeCount(), 3u) << "padded to the attribute list";
    EXPECT_EQ(shortRace->GetAttributes()[2], (SVector3{15.0f, 3.0f, 33.0f}));
    // Index 1 is the padded gender. Index 7 lies past both genders and must still give 0 instead
    // of reading beyond the array.
    EXPECT_EQ(shortRace->GetCharacterModelIndex(1), 0u) << "padded to both genders";
    EXPECT_EQ(shortRace->GetCharacterModelIndex(7), 0u);
}

TEST_F(RaceAndLevels, DerivedLimitsAreWordsWhenAbsentAndTheMaximumIsAppliedLast)
{
    // A limit that is absent has to survive a round trip: written as words, then read back as
    // kNoLimit.
    CDerivedCharacterAttribute open;
    open.ResetToDefaults();
    const std::string text = WriteText(open);
    EXPECT_NE(text.find("Minimum Value=No Minimum"), std::string::npos) << text;
    CDerivedCharacterAttribute reread;
    ASSERT_TRUE(LoadText(reread, text));
    EXPECT_EQ(reread.GetMinimum(), CDerivedCharacterAttribute::kNoLimit);

    CDerivedCharacterAttribute limited;
    ASSERT_TRUE(LoadText(limited, "CDerivedCharacterAttribute\n{\nMinimum Value=0\nMaximum Value=10\n}\n"));
    // The minimum lies above the maximum here, which makes the order of the two steps visible: 5
    // is raised to 20, then cut to 10.
    CDerivedCharacterAttribute crossed;
    ASSERT_TRUE(LoadText(crossed, "CDerivedCharacterAttribute\n{\nMinimum Value=20\nMaximum Value=10\n}\n"));
    // The last case sends -1e6 through the reread attribute and expects it unchanged, so kNoLimit
    // must not act as a number to clamp to.
    const struct {
        const CDerivedCharacterAttribute* attribute;
        float in, out;
    } cases[] = {{&limited, -3.0f, 0.0f}, {&limited, 12.0f, 10.0f}, {&limited, 4.5f, 4.5f},
                 {&crossed, 5.0f, 10.0f}, {&reread, -1e6f, -1e6f}};
    for (const auto& c : cases) {
        float value = c.in;
        ClampDerivedValue(*c.attribute, value);
        EXPECT_EQ(value, c.out) << c.in;
    }

    Put("Data/Resources/Derived Character Attributes/Skill Points Per Level.DerivedCharacterAttribute",
        "CDerivedCharacterAttribute\n{\n}\n");
    // The long path and the short name must lead to the same entry.
    RegisterDerivedCharacterAttributeFolder();
    CDerivedCharacterAttributeList& list = GetDerivedCharacterAttributeList();
    EXPECT_EQ(list.FindIndexByName("Derived Character Attributes/Perk and Trait Support/Extra Skill Points Per Level", 0),
              list.FindIndexByName("Skill Points Per Level", 0));
    // TearDown does not reset this list, so the test does it here.
    list.SetFolder("Derived Character Attributes", "", 0);
}

TEST_F(RaceAndLevels, TheLevelTableCountsThresholdsReached)
{
    // The thresholds are 0, 1000 and 3000. The third entry uses the other property name, so level
    // 3 is reached below only if that name is still read.
    Put("Data/Resources/CharacterLevels.txt",
        "CCharacterLevels\n{\nCharacter Levels=Array\n{\n"
        "Level=CCharacterLevelInfo\n{\nExperience Points Needed=0\n}\n"
        "Level=CCharacterLevelInfo\n{\nExperience Points Needed=1000\n}\n"
        "Level=CCharacterLevelInfo\n{\nExperience Points=3000\n}\n}\n}\n");  // the old name
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    const CCharacterLevels* levels = GetCharacterLevels();
    ASSERT_NE(levels, nullptr);
    // The table's text gives no perk level, so 3 is the default.
    EXPECT_EQ(levels->GetFirstPerkLevel(), 3);
    // The level is the number of thresholds reached, but at least 1: -5 reaches none and still
    // gives 1, 999 gives 1, and exactly 1000 gives 2.
    for (const auto& [experience, level] : {std::pair{-5, 1}, {999, 1}, {1000, 2}, {2999, 2}, {3000, 3}, {5000, 3}})
        EXPECT_EQ(levels->GetLevelForExperience(experience), level) << experience;
}

TEST(NonAccumulatingModifiers, OnlyTheStrongestBonusAndPenaltyOfOneStatisticCount)
{
    CAICharacterProfile profile;
    // Operation 1 adds, -1 removes, and 7 changes nothing. For type 0, statistic 1, adding 2 and
    // then 3 changes the total by 2 and by 1; the penalty of -1 counts beside the bonus; removing
    // the 3 lets the 2 count again, a change of -1.
    const struct {
        std::int32_t operation, type, stat;
        float        amount, change;
    } steps[] = {
        {1, 0, 0, 2.0f, 2.0f},   {1, 0, 0, 2.0f, 0.0f},  {-1, 0, 0, 2.0f, 0.0f}, {-1, 0, 0, 2.0f, -2.0f},
        {1, 0, 1, 2.0f, 2.0f},   {1, 0, 1, 3.0f, 1.0f},  {1, 0, 1, -1.0f, -1.0f}, {-1, 0, 1, 3.0f, -1.0f},
        {1, 2, 1, 1.5f, 1.5f},   {-1, 2, 1, 1.5000001f, 0.0f}, {1, 1, 1, 4.0f, 4.0f}, {7, 1, 1, 9.0f, 0.0f},
    };
    // The steps share one profile, so each expected change depends on the steps before it.
    for (const auto& s : steps)
        EXPECT_EQ(RegisterNonAccumulating(profile, s.operation, s.type, s.stat, s.amount), s.change)
            << s.operation << " " << s.type << "/" << s.stat << " " << s.amount;
    EXPECT_EQ(GetNonAccumulatingTotal(profile, 0, 1), 1.0f) << "+2 and -1 remain";
    EXPECT_EQ(GetNonAccumulatingTotal(profile, 2, 1), 1.5f) << "removal matches amounts exactly";
    profile.ClearTemporaryState();
    EXPECT_EQ(profile.GetNonAccumulatingModifierCount(), 0u);
}

}  // namespace
