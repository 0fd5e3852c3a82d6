// The character profile over game data the tests write: a hero of the race "Elf" tagging skill
// B, initialised, rewarded with experience, upgraded, written and read back.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/modifiers/CharacterModifier.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SkillsNamedExpressionExpression.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/saves/SavedCharacter.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// Counts how often the canned actions of the level-up run.
class CCountingLevelAction : public CAction {
    // The registered class name lets "Object=CCountingLevelAction" in the canned file that SetUp
    // writes turn into an instance of this class.
    DECLARE_CLASS_INFO(CCountingLevelAction)
public:
    // Takes no notice of its arguments, so it counts a run whatever character or map the level-up
    // passes in.
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    // Static because the loader creates the instance from the canned file and the tests hold no
    // pointer to it. The count therefore outlives a test, and SetUp has to zero it.
    static int s_nRuns;
};
int CCountingLevelAction::s_nRuns = 0;
IMPLEMENT_CLASS_INFO(CCountingLevelAction, CAction, 1.0f)
void CCountingLevelAction::RegisterProperties(CClassInfo&) {}

// Counts how often its owner is selected for a character and taken away again.
class CSelectionCountingPlugIn : public CPlugInBehavior {
    // Registered by name as well, since the faction files create it through their "PlugIn
    // Behavior" entries.
    DECLARE_CLASS_INFO(CSelectionCountingPlugIn)
public:
    void OnSelected(PlugInSelectionRecord&) override { ++m_nSelected; }
    void OnDeselected(PlugInSelectionRecord&) override { ++m_nDeselected; }
    // Counted per instance, unlike the level action: each faction file creates its own plug-in, so
    // joins and leaves of two factions can be told apart.
    int m_nSelected = 0;
    int m_nDeselected = 0;
};
IMPLEMENT_CLASS_INFO(CSelectionCountingPlugIn, CPlugInBehavior, 1.0f)
void CSelectionCountingPlugIn::RegisterProperties(CClassInfo&) {}

namespace {

// Writes a small rule set whose numbers the expected values below are worked out from. A change to
// one of them shifts results in several tests, so follow a number through its uses before altering
// it.
class CharacterProfileTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called explicitly, and before the
        // files below are added.
        RolePlayingDataTest::SetUp();
        for (const char* name : {"Agility", "Strength"})
            Put(std::string("Resources/Character Attributes/") + name + ".CharacterAttribute",
                Object("CCharacterAttribute", ""));
        PutDerived("SkillMultiplier", 1.0f);
        // Rewards count double: 1500 points given become 3000, exactly the threshold of level 3.
        PutDerived("Experience Points Percent", 200.0f);
        PutDerived("Skill Points Per Level", 2.0f);
        // Together with "First Perk Level=3" further down this puts the perks at levels 3, 5, 7
        // and so on.
        PutDerived("Levels Per Perk", 2.0f);
        PutDerived("Initial Spell Bonus", 0.0f);
        // The export flag of 0 makes ClearTemporaryState drop a permanent modifier of this
        // attribute, while one on SkillMultiplier, which has no such line, stays.
        PutDerived("Hit Points", 12.0f, "Include in character Import and Export=0\n");
        // A has no value of its own to start from: it reads as B plus C. The maximum of 500 leaves
        // room for the 135 the hero reaches.
        Put("Resources/Skills/A.Skill", Object("CSkillDescription", "Value Type=Sum of childrens values\nMaximum Value=500\n"));
        // Shared by B and C, so both start at 25 within 0 to 100 and differ only through tagging
        // and the race's preset.
        const std::string child = "Parent Skill=A\nInitial Value=" + Constant(25.0f) + "Initial Minimum & Maximum=0,100\n";
        Put("Resources/Skills/B.Skill", Object("CSkillDescription", child));
        Put("Resources/Skills/C.Skill", Object("CSkillDescription", child));
        // Prices rise with the skill's present value: 1 point up to 10, 2 up to 20 and 3 up to
        // 100. A skill at 35 thus costs 3 points, and one at 4 costs 1.
        Put("Resources/Skill Spending Levels.txt",
            Object("CSkillSpendingLevels", "Skill Spending Levels=Array\n{\n"
                                           "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=10\n"
                                           "Skill points required to upgrade skill's value=1\n}\n"
                                           "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=20\n"
                                           "Skill points required to upgrade skill's value=2\n}\n"
                                           "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=100\n"
                                           "Skill points required to upgrade skill's value=3\n}\n}\n"));
        // The table ends at level 3 with 3000 points. Tests that need higher levels call LevelUp
        // directly instead of giving experience.
        Put("Resources/CharacterLevels.txt",
            Object("CCharacterLevels", "Character Levels=Array\n{\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=0\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=1000\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=3000\n}\n}\n"
                                       "First Perk Level=3\n"));
        Put("Resources/Canned/New Skill Points Available.can",
            Object("CCannedObject", "Object=CCountingLevelAction\n{\n}\n"));
        // Added once to a tagged skill at initialisation: B goes from 25 to 35.
        Put("Resources/Canned/Skill point bonus to tagged skills.can", Object("CCannedObject", "Object=" + Constant(10)));
        // The race supplies value, minimum and maximum for each attribute, 5 starting points and
        // two presets. The preset of 1000 for C is far above that skill's maximum on purpose, to
        // show the limit being applied.
        Put("Resources/Elf.Race",
            Object("CRaceWithPresets", "Head Model Name=Elf\nSpendable Skill Points to Start With=5\n"
                                       "Initial CharacterAttribute Values=Array\n{\nAgility=18,4,40\nStrength=12,3,30\n}\n"
                                       "DerivedCharacterAttribute=Array\n{\n"
                                       "DerivedCharacterAttribute Preset=CPresetDerivedCharacterAttribute\n{\n"
                                       "Derived Character Attribute=Hit Points\nValue To Preset=20\n}\n}\n"
                                       "Skill=Array\n{\nSkill Preset=CPresetSkill\n{\nSkill=C\nValue To Preset=1000\n}\n}\n"));
        // The resource lists take up new or changed files on a rescan, so this comes after the
        // last Put. Tests that add resources of their own rescan again for the same reason.
        Rescan();
        CCountingLevelAction::s_nRuns = 0;
    }

    // Looks the index up at each call, as list positions may shift when a test adds files and
    // rescans. A name that is not in the list gives kNoIndex.
    static std::uint32_t Skill(const char* name) { return GetSkillDescriptionList().FindIndexByName(name, 0); }
    static std::uint32_t Derived(const char* name) { return GetDerivedCharacterAttributeList().FindIndexByName(name, 0); }
};

// Follows one character through its whole life, and the steps build on each other: the points left
// after the upgrade, for instance, depend on the levels gained before it.
TEST_F(CharacterProfileTest, AHeroOfTheRaceLevelsUpSpendsItsPointsAndRoundTripsItsFile)
{
    Put("Characters/Hero.RPG", Object("CAICharacterProfile", "QURN/User Assigned Name=Hero\nQURN/Race=Elf\n"
                                                             "Selected TagSkills=Array\n{\nTagSkill=B\n}\n"));
    std::unique_ptr<CObject> loaded(LoadObjectFromFile(CStr("Characters/Hero.RPG"), 0, false, nullptr));
    ASSERT_NE(loaded, nullptr);
    // The loader returns a plain CObject, so the class has to be confirmed before the static_cast
    // below may be relied on.
    ASSERT_TRUE(loaded->IsKindOf(CAICharacterProfile::GetStaticClassInfo()));
    // From the release until AddAI nothing owns the profile; the entity then takes it over, and
    // deleting the entity deletes it.
    auto* hero = static_cast<CAICharacterProfile*>(loaded.release());
    EXPECT_TRUE(hero->IsTagSkill(Skill("B")));

    CEntityBase* actor = new CEntityBase;  // owns the profile from here on
    actor->ResetToDefaults();
    CLayerHolder::SetPlayers(1, {actor});
    actor->AddAI(hero);  // begins: a profile that was never initialised is, in full
    ASSERT_EQ(hero->GetActor(), actor);
    ASSERT_TRUE(hero->WasInitialized());

    const std::uint32_t agility = GetCharacterAttributeList().FindIndexByName("Agility", 0);
    ASSERT_EQ(hero->GetAttributeCount(), 2u);
    // The triple holds value, minimum and maximum, in the order of the race's line
    // "Agility=18,4,40".
    EXPECT_EQ(*hero->GetAttributeTriple(agility), (SVector3{18.0f, 4.0f, 40.0f}));
    EXPECT_EQ(hero->GetSkillPoints(), 5);
    EXPECT_EQ(hero->GetSkillValue(Skill("B")), 35) << "initial 25, tag bonus 10";
    EXPECT_EQ(hero->GetSkillValue(Skill("C")), 100) << "the preset, limited to the skill's maximum";
    EXPECT_EQ(hero->GetSkillValue(Skill("A")), 135) << "the sum of its children";
    float hitPoints = 0.0f;
    ASSERT_TRUE(hero->GetDerivedAttributeValue(Derived("Hit Points"), hitPoints));
    EXPECT_EQ(hitPoints, 20.0f);
    // A preset is kept as the difference to the attribute's own value, in the permanent modifier:
    // 20 - 12 = 8.
    EXPECT_EQ(hero->GetDerivedPermanentModifier(Derived("Hit Points")), 8.0f);

    // Doubled to 3000, this passes the thresholds 1000 and 3000 in a single call, so two level-ups
    // have to run before it returns.
    hero->GiveExperiencePoints(1500, true);
    EXPECT_EQ(hero->GetExperiencePoints(), 3000);
    EXPECT_EQ(hero->GetCharacterLevel(), 3);
    EXPECT_EQ(CCountingLevelAction::s_nRuns, 2) << "once per level gained";
    // The 5 points from the race plus 2 for each of the two levels gained.
    EXPECT_EQ(hero->GetSkillPoints(), 9);
    EXPECT_EQ(hero->GetPerksEarned(), 1);
    // Level 3 is the last entry of the table, so there is no further threshold to count towards
    // and the answer is 0.
    EXPECT_EQ(hero->GetExperienceToNextLevel(), 0);
    const CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    // One entry for the whole reward, however many levels it brought, and the text below names the
    // doubled amount, not the 1500 passed in.
    ASSERT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 1u);
    EXPECT_STREQ(log->GetEntry(CGameCharacterEventLog::kCombat, 0)->m_Description.GetCString(), "Gained 3000 experience");

    // The return value is the number of points left: 9 - 3 = 6. The price of 3 comes from B
    // standing at 35, in the bracket up to 100.
    EXPECT_EQ(hero->UpgradeSkill(Skill("B")), 6) << "a tag skill at an odd cost: 3 points";
    EXPECT_EQ(hero->GetSkillValue(Skill("B")), 37) << "two steps";

    hero->SetActor(nullptr);  // the file form of a character carries no entity
    const std::string first = WriteText(*hero);
    CAICharacterProfile reread;
    ASSERT_TRUE(LoadText(reread, first));
    // Comparing the two texts covers every property that is written, without listing them here. It
    // works only if writing is repeatable, hence the detached entity above.
    EXPECT_EQ(WriteText(reread), first);
    EXPECT_EQ(reread.GetSkillValue(Skill("B")), 37);
    hero->SetActor(actor);
    // Deletes the profile too, so hero must not be used after this line.
    delete actor;
}

// Checks what a profile holds before and after InitializeStats, without an entity or a character
// file.
TEST_F(CharacterProfileTest, ANewProfileHasTheDefaultsAndOneEntryPerListEntry)
{
    CAICharacterProfile profile;
    EXPECT_EQ(profile.GetCharacterLevel(), 1);
    EXPECT_EQ(profile.GetExperiencePoints(), 0);
    EXPECT_EQ(profile.GetGender(), 0u);
    EXPECT_TRUE(profile.GetUserAssignedName().IsEmpty());
    // The attribute arrays already match the game data before InitializeStats is called, one entry
    // for each of the two files.
    EXPECT_EQ(profile.GetAttributeCount(), 2u);
    profile.InitializeStats(false);
    // One entry each for A, B and C; the parent skill is counted like its children.
    EXPECT_EQ(profile.GetSkillCount(), 3u);
    EXPECT_EQ(profile.GetEquipmentSlotArrayCount(), 0u) << "no slot types in this data";
    const std::string text = WriteText(profile);
    EXPECT_NE(text.find("Weapon Mode"), std::string::npos) << text;
}

// The tags form a list, not a set: a skill added twice stays tagged until it has been removed
// twice.
TEST_F(CharacterProfileTest, TagSkillsKeepDuplicatesAndRemoveOneAtATime)
{
    CAICharacterProfile profile;
    profile.AddTagSkill(1);
    profile.AddTagSkill(1);
    profile.RemoveTagSkill(1);
    EXPECT_TRUE(profile.IsTagSkill(1));
    profile.RemoveTagSkill(1);
    EXPECT_FALSE(profile.IsTagSkill(1));
}

// Two permanent modifiers that differ only in their attribute's export flag show which of them
// outlives the clearing.
TEST_F(CharacterProfileTest, ClearingTemporaryStateKeepsOnlyExportedPermanentModifiers)
{
    CAICharacterProfile profile;
    profile.InitializeStats(false);
    profile.AddDerivedPermanentModifier(Derived("Hit Points"), 5.0f);
    profile.AddDerivedPermanentModifier(Derived("SkillMultiplier"), 1.0f);
    profile.AddSkillModifier(Skill("B"), 3);
    profile.SetClientPlayerID(2);
    profile.ClearTemporaryState();
    EXPECT_EQ(profile.GetDerivedPermanentModifier(Derived("Hit Points")), 0.0f) << "not exported";
    EXPECT_EQ(profile.GetDerivedPermanentModifier(Derived("SkillMultiplier")), 1.0f);
    EXPECT_EQ(profile.GetClientPlayerID(), 0);
}

// The file mixes property names such as "Portrait" and "Mana" with current ones; loading must
// accept them and still read the race and head lines that follow.
TEST_F(CharacterProfileTest, OldPropertyNamesLoadAndTheHeadModelFollowsTheRace)
{
    Put("Resources/Human.Race", Object("CRace", ""));  // the default head model prefix
    // The race is stored by name, so "Human" has to be in the list before the profile below is
    // loaded.
    Rescan();
    CAICharacterProfile profile;
    ASSERT_TRUE(LoadText(profile, Object("CAICharacterProfile", "Portrait=x\nMana=3\nDelay Between Damage Application=2\n"
                                                                "QURN/Race=Human\nQURN/Head=2\n")));
    // The head index counts from 0 and the model name from 1: head 2 with the prefix "Human" gives
    // "Human3".
    EXPECT_STREQ(profile.GetHeadModelName().GetCString(), "Human3");
    // Changing the race rebuilds the model name with the new prefix and keeps the head index, so
    // the 3 stays.
    profile.SetRaceIndex(GetRaceList().FindIndexByName("Elf", 0));
    EXPECT_STREQ(profile.GetHeadModelName().GetCString(), "Elf3");
}

// The limited reading has a floor of 1, while the unlimited one shows the real sum of base value
// and modifiers.
TEST_F(CharacterProfileTest, AttributesNeverReadBelowOneUnlessUnlimited)
{
    CAICharacterProfile profile;
    // With false the race's attribute values are not taken over, which leaves Strength at 0 in the
    // range 0 to 0. The derived presets are still applied, as the caching test below shows.
    profile.InitializeStats(false);
    const std::uint32_t strength = GetCharacterAttributeList().FindIndexByName("Strength", 0);
    profile.SetAttributeValue(strength, 1);  // limited to the default range 0..0
    EXPECT_EQ(profile.GetAttributeBaseValue(strength), 0);
    // The sum is 0 + 0.3 + 0.1 = 0.4, below the floor, so the two readings must differ. Neither
    // fraction is exact in binary, hence the FLOAT_EQ comparisons.
    profile.AddAttributePermanentModifier(strength, 0.3f);
    profile.AddAttributeTemporaryModifier(strength, 0.1f);
    EXPECT_FLOAT_EQ(profile.GetAttributeValue(strength), 1.0f);
    EXPECT_FLOAT_EQ(profile.GetAttributeValueUnlimited(strength), 0.4f);
    // A missing entry contributes 0 and the floor then lifts it to 1, so a bad index gives the
    // same answer as a very weak attribute.
    EXPECT_FLOAT_EQ(profile.GetAttributeValue(99), 1.0f) << "an index past the arrays reads as nothing";
}

// Reads the value before the change on purpose: this fills the cache, and without it the reading
// after the modifier would prove nothing about invalidation.
TEST_F(CharacterProfileTest, DerivedValuesAreCachedUntilAModifierChangesThem)
{
    CAICharacterProfile profile;
    profile.InitializeStats(false);
    const std::uint32_t hitPoints = Derived("Hit Points");
    float value = 0.0f;
    ASSERT_TRUE(profile.GetDerivedAttributeValue(hitPoints, value));
    EXPECT_EQ(value, 20.0f) << "12, brought to 20 by the race's preset";
    profile.AddDerivedTemporaryModifier(hitPoints, 3.0f);
    ASSERT_TRUE(profile.GetDerivedAttributeValue(hitPoints, value));
    EXPECT_EQ(value, 23.0f) << "the adder invalidated the cache";
    ASSERT_TRUE(profile.GetDerivedAttributeBaseValue(hitPoints, value));
    EXPECT_EQ(value, 20.0f) << "base values leave out temporary modifiers";
    // Runs a frame without an entity: the null pointer must be accepted and the temporary modifier
    // must stay in force.
    profile.Update(nullptr, 0.05f);
    ASSERT_TRUE(profile.GetDerivedAttributeValue(hitPoints, value));
    EXPECT_EQ(value, 23.0f);
    // The return value, not the output argument, tells whether the attribute exists.
    EXPECT_FALSE(profile.GetDerivedAttributeValue(999, value)) << "no such attribute";
}

// A requirement is an expression whose number is read as true or false: -0.5 counts as true, while
// 0.005 is close enough to zero to count as false.
TEST_F(CharacterProfileTest, RequirementsFailOnlyOnValuesThatCountAsFalse)
{
    CAICharacterProfile profile;
    // These files are loaded by path and not through a resource list, so no rescan is needed.
    Put("Near.txt", Constant(0.005f));
    Put("Negative.txt", Constant(-0.5f));
    std::unique_ptr<CObject> small(LoadObjectFromFile(CStr("Near.txt"), 0, false, nullptr));
    std::unique_ptr<CObject> negative(LoadObjectFromFile(CStr("Negative.txt"), 0, false, nullptr));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(negative, nullptr);
    // The null entry is passed over, so a gap in the list does not fail the character.
    CObject* const passing[] = {negative.get(), nullptr};
    // The failing entry comes second, so a check that stopped at the first met requirement would
    // wrongly accept this list.
    CObject* const failing[] = {negative.get(), small.get()};
    // No requirements at all are met by everyone, and the null list must not be read when the
    // count is 0.
    EXPECT_TRUE(profile.MeetsRequirements(nullptr, 0));
    EXPECT_TRUE(profile.MeetsRequirements(passing, 2));
    EXPECT_FALSE(profile.MeetsRequirements(failing, 2));
}

TEST_F(CharacterProfileTest, UpgradesAddTheSpellBonusFromZeroAndNeedAPricedTable)
{
    // Replaces the 0 written by SetUp; the rescan below makes it take effect.
    PutDerived("Initial Spell Bonus", 4.0f);
    // D gets from its parent what C has above the differential of 200. C can reach 100 at most, so
    // the difference is negative and must count as 0 instead of pulling D down.
    Put("Resources/Skills/D.Skill", Object("CSkillDescription", "Parent Skill=C\nValue Differential=200\n"
                                                                "Initial Value=" + Constant(0)));
    Rescan();
    CAICharacterProfile profile;
    profile.InitializeStats(false);
    profile.SetSkillPoints(10);
    const std::uint32_t d = Skill("D");
    EXPECT_EQ(profile.GetSkillValue(d), 0) << "a parent below the differential contributes nothing";
    // One step at the lowest price, 10 - 1 = 9 points left. The spell bonus itself costs nothing.
    EXPECT_EQ(profile.UpgradeSkill(d), 9);
    EXPECT_EQ(profile.GetSkillValue(d), 5) << "bonus 4, then one step";

    // An empty price table takes the place of the full one. The skill files stay as they are, so
    // the index in d remains valid after the rescan.
    Put("Resources/Skill Spending Levels.txt", Object("CSkillSpendingLevels", ""));
    Rescan();
    // A refusal also returns 0, so 0 does not by itself mean that the points are used up;
    // GetSkillPoints still answers 9.
    EXPECT_EQ(profile.UpgradeSkill(d), 0) << "refused: no price";
    EXPECT_EQ(profile.GetSkillPoints(), 9);
    // Even an upgrade that costs no points needs the table: without a price the value stays at 5.
    profile.GiveFreeSkillUpgrade(d, 5);
    EXPECT_EQ(profile.GetSkillValue(d), 5);
}

// The expression names a skill and one of the skill's own named expressions, which can be picked
// by index or by the name in the file.
TEST_F(CharacterProfileTest, ASkillsNamedExpressionIsReadThroughTheSkill)
{
    Put("Resources/Skills/E.Skill",
        Object("CSkillDescription", "Display Name=Fireball\nDescription/Expressions=CNamedExpressionsArray\n{\n"
                                    "Expressions=Array\n{\nArray Count=1\nArray Item=CNamedExpressionsArrayItem\n{\nName=Damage\n"
                                    "Expression=" + Constant(9.0f) + "}\n}\n}\n"));
    Rescan();
    CSkillsNamedExpressionExpression read;
    ASSERT_TRUE(LoadText(read, Object("CSkillsNamedExpressionExpression", "Skill=E\n")));
    read.SelectExpressionByIndex(0);
    float value = 0.0f;
    // No character is passed: Damage is a constant, so it can be worked out without one.
    ASSERT_TRUE(read.Evaluate(nullptr, value)) << WriteText(read);
    EXPECT_EQ(value, 9.0f);
    CStr text;
    read.Explain(text, nullptr, 0);
    // The explanation uses the skill's display name "Fireball", not the file name "E" by which it
    // was found.
    EXPECT_STREQ(text.GetCString(), "Fireball's Damage");
    // E has a single named expression, so index 5 lies past its list; the call has to cope with
    // that.
    read.SelectExpressionByIndex(5);
    CSkillsNamedExpressionExpression missing;
    ASSERT_TRUE(LoadText(missing, Object("CSkillsNamedExpressionExpression", "Skill=E\nExpression Name=Heal\n")));
    // An unknown expression name is no loading error. It shows when the value is asked for, as a
    // false return.
    EXPECT_FALSE(missing.Evaluate(nullptr, value));
}

TEST_F(CharacterProfileTest, PerksComeAtTheFirstPerkLevelThenEveryLevelsPerPerk)
{
    // Builds a new profile at each call, so the perks are counted from zero under whatever rate is
    // in force after the latest rescan.
    const auto perksAtLevelSeven = [] {
        CAICharacterProfile profile;
        profile.InitializeStats(false);
        while (profile.GetCharacterLevel() < 7) profile.LevelUp();
        return profile.GetPerksEarned();
    };
    EXPECT_EQ(perksAtLevelSeven(), 3) << "levels 3, 5 and 7";
    // A negative rate is raised to 1, which gives a perk at each of the levels 3, 4, 5, 6 and 7.
    PutDerived("Levels Per Perk", -4.0f);
    Rescan();
    EXPECT_EQ(perksAtLevelSeven(), 5) << "at least one level per perk";
    std::filesystem::remove("Data/Resources/Derived Character Attributes/Levels Per Perk.DerivedCharacterAttribute");
    Rescan();
    EXPECT_EQ(perksAtLevelSeven(), 5) << "a missing rate counts as one level per perk";
}

// Each rate here is chosen to land on a half: 2.5 must become 2 and 3.5 must become 4, which
// rounding up or cutting off would not both give.
TEST_F(CharacterProfileTest, RewardsRoundToTheNearestWholeNumberHalvesToEven)
{
    PutDerived("Experience Points Percent", 50.0f);
    PutDerived("Skill Points Per Level", 2.5f);
    PutDerived("Levels Per Perk", 2.5f);
    Rescan();
    CAICharacterProfile profile;
    profile.InitializeStats(false);
    for (const auto& [amount, gained] : {std::pair{5, 2}, {7, 4}}) {  // 2.5 and 3.5
        // Experience adds up over the two rewards, 2 and then 6 in total, so the gain is taken as
        // a difference. Both stay far below 1000 and cause no level-up.
        const std::int32_t before = profile.GetExperiencePoints();
        profile.GiveExperiencePoints(amount, true);
        EXPECT_EQ(profile.GetExperiencePoints() - before, gained) << amount;
    }
    const std::int32_t points = profile.GetSkillPoints();
    profile.LevelUp();
    // 2.5 points per level round to the even 2.
    EXPECT_EQ(profile.GetSkillPoints() - points, 2);
    while (profile.GetCharacterLevel() < 7) profile.LevelUp();
    EXPECT_EQ(profile.GetPerksEarned(), 3) << "levels 3, 5 and 7";
}

// Feeds extreme numbers through the loader for objects sent by a peer and checks that each comes
// out at its limit, with the sign kept where negative values are allowed.
TEST_F(CharacterProfileTest, AJoiningPlayersFileHasItsCountersAndModifiersHeldWithinTheirLimits)
{
    using P = CAICharacterProfile;
    const std::uint32_t agility = GetCharacterAttributeList().FindIndexByName("Agility", 0);
    const std::uint32_t hitPoints = Derived("Hit Points");
    // Without the limits a later reward would overflow: 2147483640 leaves room for 7 more points
    // in 32 bits, yet 1000 are given at the end of each case.
    const struct {
        const char* lines;
        // The readers capture nothing and so convert to plain function pointers. They return
        // double because it holds any 32-bit integer exactly, which lets counters and modifiers
        // share one expected column.
        double (*read)(P& profile, std::uint32_t agility, std::uint32_t hitPoints);
        double expected;
    } cases[] = {
        {"QURN/Experience Points=2147483640\n", [](P& p, auto, auto) { return double(p.GetExperiencePoints()); },
         P::kMaxExperiencePoints},
        {"QURN/Experience Points=-5\n", [](P& p, auto, auto) { return double(p.GetExperiencePoints()); }, 0},
        {"QURN/Character Level=-2000000000\n", [](P& p, auto, auto) { return double(p.GetCharacterLevel()); }, 1},
        {"QURN/Character Level=2000000000\n", [](P& p, auto, auto) { return double(p.GetCharacterLevel()); },
         P::kMaxCharacterLevel},
        {"QURN/Skill Points=2147483647\n", [](P& p, auto, auto) { return double(p.GetSkillPoints()); },
         P::kMaxSkillPoints},
        {"QURN/Skill Points=-2147483647\n", [](P& p, auto, auto) { return double(p.GetSkillPoints()); },
         -P::kMaxSkillPoints},
        {"Perks/Number of perks earned=-5\n", [](P& p, auto, auto) { return double(p.GetPerksEarned()); }, 0},
        {"Character Attribute Modifiers=Array\n{\nCharacter Attributes/Agility=1e10\n}\n",
         [](P& p, std::uint32_t a, auto) { return double(p.GetRawAttributeValue(a)); }, P::kMaxModifierMagnitude},
        {"Character Attribute Permanent Modifiers=Array\n{\nCharacter Attributes/Agility=-1e10\n}\n",
         [](P& p, std::uint32_t a, auto) { return double(p.GetRawAttributeValue(a)); }, -P::kMaxModifierMagnitude},
        {"Derived Character Attribute Permanent Modifiers=Array\n{\nDerived Character Attributes/Hit Points=1e30\n}\n",
         [](P& p, auto, std::uint32_t h) { return double(p.GetDerivedPermanentModifier(h)); },
         P::kMaxModifierMagnitude},
    };
    for (const auto& c : cases) {
        // The loader is asked for a CSavedCharacter, so the profile has to be wrapped in one.
        const std::string file =
            Object("CSavedCharacter", std::string("Character Profile=CAICharacterProfile\n{\n") + c.lines + "}\n");
        // The last argument leaves the memory with the string, so file has to outlive the buffer.
        // The cast is needed because CFileBuf takes a non-const pointer.
        CFileBuf bytes(reinterpret_cast<std::uint8_t*>(const_cast<char*>(file.data())), static_cast<int>(file.size()),
                       false);
        std::unique_ptr<CObject> read(LoadPeerObjectFromBuffer(bytes, *CSavedCharacter::GetStaticClassInfo()));
        ASSERT_NE(read, nullptr) << c.lines;
        // Ownership moves from the saved character to this pointer, so the profile does not depend
        // on how long the wrapper lives.
        std::unique_ptr<P> profile(static_cast<CSavedCharacter&>(*read).TakeProfile());
        ASSERT_NE(profile, nullptr) << c.lines;
        EXPECT_EQ(c.read(*profile, agility, hitPoints), c.expected) << c.lines;
        profile->GiveExperiencePoints(1000, false);  // UBSan: the reward overflows nothing, the level-ups end
    }
}

// The binary form is read by ReadBinary and not by the text loader, so the limits need a check on
// this path too.
TEST_F(CharacterProfileTest, ABinaryProfileIsHeldWithinTheSameLimits)
{
    CAICharacterProfile saved;
    saved.InitializeStats(false);
    saved.SetSkillPoints(INT32_MAX);
    saved.AddDerivedPermanentModifier(Derived("Hit Points"), -1e20f);
    const std::string bytes =
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { saved.WriteBinary(stream); });
    CAICharacterProfile read;
    ASSERT_TRUE(
        ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& stream) { return read.ReadBinary(stream); }));
    EXPECT_EQ(read.GetSkillPoints(), CAICharacterProfile::kMaxSkillPoints);
    // The limit applies to the magnitude: -1e20 becomes the negative bound, not 0.
    EXPECT_EQ(read.GetDerivedPermanentModifier(Derived("Hit Points")), -CAICharacterProfile::kMaxModifierMagnitude);
}

// Covers the stored spirit, the condition that asks for it and the script action that sets it.
TEST_F(CharacterProfileTest, ACharacterHasTheFirstSpiritUntilAScriptSetsAnother)
{
    for (const char* name : {"Bear", "Wolf"})
        Put(std::string("Resources/") + name + ".Spirit.txt", Object("CSpirit", std::string("Display Name=") + name + "\n"));
    Rescan();
    CNamedResourceList<CSpirit>& spirits = GetSpiritList();
    const std::uint32_t wolf = spirits.FindIndexByName("Wolf", 0);
    ASSERT_NE(wolf, kNoIndex);
    CAICharacterProfile profile;
    EXPECT_EQ(GetCharacterSpirit(profile), 0u) << "no \"Spirit\" line: the first spirit";

    CHasSpirit hasWolf;
    ASSERT_TRUE(LoadText(hasWolf, Object("CHasSpirit", "Spirit=Wolf\n")));
    // Starts at 5 so that the 0 below is known to have been written by Evaluate and not left over.
    float value = 5.0f;
    // The return value says that there is an answer; the answer itself, false, is the 0 in value.
    ASSERT_TRUE(hasWolf.Evaluate(&profile, value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(hasWolf.Evaluate(nullptr, value)) << "no value without a character";

    CEntityBase* actor = new CEntityBase;
    actor->ResetToDefaults();
    CSetCharacterSpiritAction set;
    ASSERT_TRUE(LoadText(set, Object("CSetCharacterSpiritAction", "Spirit=Wolf\n")));
    EXPECT_FALSE(set.ExecuteOnTarget(nullptr, nullptr, nullptr, actor)) << "no profile: nothing happens";
    auto* owned = new CAICharacterProfile;  // the actor's from now on
    actor->AddAI(owned);
    // Returns false here as well, although the spirit is set this time. The return value does not
    // tell success from failure; the stored spirit does.
    EXPECT_FALSE(set.ExecuteOnTarget(nullptr, nullptr, nullptr, actor));
    EXPECT_EQ(GetCharacterSpirit(*owned), wolf);
    ASSERT_TRUE(hasWolf.Evaluate(owned, value));
    EXPECT_EQ(value, -1.0f) << "true reads as -1";
    const std::string text = WriteText(*owned);
    EXPECT_NE(text.find("Spirit=Wolf"), std::string::npos) << text;
    delete actor;
}

// Both reading and setting a switch need its derived attribute, so each of the four calls must end
// in the fatal report when the data lacks it.
TEST_F(CharacterProfileTest, GameDataWithoutTheSneakOrFollowSwitchEndsTheProgramWhenOneIsAsked)
{
    const struct {
        const char*                                 missing;
        std::function<void(CAICharacterProfile&)> ask;
    } cases[] = {
        {"Sneak Enabled", [](CAICharacterProfile& p) { p.IsSneaking(); }},
        {"Sneak Enabled", [](CAICharacterProfile& p) { p.SetSneaking(true); }},
        {"Companion Follow Enabled", [](CAICharacterProfile& p) { p.IsFollowedByCompanions(); }},
        {"Companion Follow Enabled", [](CAICharacterProfile& p) { p.SetCompanionFollow(nullptr, true); }},
    };
    for (const char* name : {"Sneak Enabled", "Companion Follow Enabled"})
        std::filesystem::remove(std::string("Data/Resources/Derived Character Attributes/") + name +
                                ".DerivedCharacterAttribute");
    Rescan();
    for (const auto& c : cases) {
        // A new profile for each case, since the call before was cut off in the middle by the
        // exit.
        CAICharacterProfile profile;
        // Without the reset, the message of an earlier case with the same missing name could
        // satisfy the checks below.
        ResetMessageBoxRecord();
        // CatchProcessExit turns the exit into a result holding the exit code, so the test process
        // lives on and can look at the message.
        EXPECT_EQ(CatchProcessExit([&] { c.ask(profile); }), std::optional<UINT>(static_cast<UINT>(-1))) << c.missing;
        EXPECT_NE(LastMessageBox().caption.find("Fatal Not Found Error"), std::string::npos) << c.missing;
        EXPECT_NE(LastMessageBox().text.find(std::string("\"") + c.missing + "\""), std::string::npos) << c.missing;
    }
}

// All steps share one character and continue from its current mana and hit points, so the order
// matters. Time steps of whole seconds keep the sums exact.
TEST_F(CharacterProfileTest, ManaAndHitPointsMoveTowardTheirMaximumEachFrame)
{
    PutDerived("Mana Capacity", 10.0f);
    PutDerived("Mana Replenishment Rate", 3.0f);
    PutDerived("HealingRate", 20.0f);
    PutDerived("(HP) Hit Points", 10.0f);
    for (const auto& [name, value] : {std::pair("Mana Over Max Decay", 2.0f), std::pair("HP Over Max Decay", 5.0f)})
        Put(std::string("Resources/Canned/") + name + ".can", Object("CCannedObject", "Object=" + Constant(value)));
    Rescan();
    // A destructable entity is needed here because the second half works on its hit points.
    std::unique_ptr<CEntityDestructable> actor(new CEntityDestructable);
    actor->ResetToDefaults();
    auto* profile = new CAICharacterProfile;  // the actor's from now on
    actor->AddAI(profile);
    ASSERT_EQ(actor->GetMaxHitPoints(), 10.0f) << "the profile answers the maximum";

    profile->AddMana(50.0f);
    EXPECT_EQ(profile->GetManaAvailable(), 20.0f) << "twice the capacity at most";
    // Spending a negative amount adds mana without the limit of AddMana: 20 becomes 25. One second
    // of decay at 2 then gives 23.
    profile->SpendMana(-5.0f);
    profile->UpdateMana(1.0f);
    EXPECT_EQ(profile->GetManaAvailable(), 23.0f) << "above the capacity it decays";
    // Twenty seconds would take off 40, far more than the 13 above the capacity, so a decay that
    // failed to stop would show.
    for (int frame = 0; frame < 20; ++frame) profile->UpdateMana(1.0f);
    EXPECT_EQ(profile->GetManaAvailable(), 10.0f) << "and stops at it";
    profile->SpendMana(6.0f);
    // 10 - 6 leaves 4, and one second at rate 3 gives 7. Two further seconds would reach 13 and
    // are cut at 10.
    profile->UpdateMana(1.0f);
    EXPECT_EQ(profile->GetManaAvailable(), 7.0f);
    profile->UpdateMana(2.0f);
    EXPECT_EQ(profile->GetManaAvailable(), 10.0f) << "regeneration stops at the capacity";
    profile->Update(actor.get(), 1.0f);
    EXPECT_EQ(profile->GetActor(), actor.get());

    // Healing may go above the maximum of 10; bringing the surplus back down is left to the
    // update.
    actor->Heal(2.0f);
    ASSERT_EQ(actor->GetHitPoints(), 12.0f);
    profile->Update(actor.get(), 1.0f);
    EXPECT_EQ(actor->GetHitPoints(), 10.0f) << "2 points of decay, not 5";
    // 10 - 4 leaves 6, and the healing rate of 20 gives 2 points in one second, so 8.
    actor->TakeDamage(4.0f, 0, nullptr, true);
    profile->Update(actor.get(), 1.0f);
    EXPECT_EQ(actor->GetHitPoints(), 8.0f) << "20 x 0.1 per second";

    // More damage than the 8 points left. The next update would heal 2 points if it did not look
    // for death first.
    actor->TakeDamage(20.0f, 0, nullptr, true);
    profile->Update(actor.get(), 1.0f);
    EXPECT_EQ(actor->GetHitPoints(), 0.0f) << "the dead do not heal";
}

}  // namespace

// Each modifier is applied and taken back, for both the permanent and the temporary store, and all
// three values are checked each time, so a change that lands on the wrong stat is noticed.
TEST_F(CharacterProfileTest, ModifiersChangeTheirStoreAndNonStackingOnesCountTheStrongest)
{
    const std::uint32_t agility = GetCharacterAttributeList().FindIndexByName("Agility", 0);
    struct Case {
        const char* text;       // the modifier's class and lines
        bool        permanent;
        float       attribute;  // Agility afterwards (base 10)
        std::int32_t skillB;    // skill B afterwards (initial 25)
        float       hitPoints;  // "Hit Points" afterwards (20, the race's preset)
    };
    // A half on purpose: attributes and skills take whole steps and get 2, while the derived
    // attribute gets the full 2.5.
    const std::string amount = "Modification Amount=" + Constant(2.5f);
    // Gives the attributes a range of 0 to 100. With the default range of 0 to 0 the base value of
    // 10 could not be held.
    const std::string attributes = Object(
        "CAICharacterProfile", "CharacterAttribute Values=Array\n{\nAgility=10,0,100\nStrength=10,0,100\n}\n");
    const Case cases[] = {
        {"CCharacterModifierAttribute", false, 12.0f, 25, 20.0f},  // 2.5 to the nearest even: 2
        {"CCharacterModifierAttribute", true, 12.0f, 25, 20.0f},
        {"CCharacterModifierSkill", true, 10.0f, 27, 20.0f},
        {"CCharacterModifierSkill", false, 10.0f, 27, 20.0f},
        {"CCharacterModifierDerivedAttribute", false, 10.0f, 25, 22.5f},  // fractional by default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.permanent ? " permanent" : " temporary"));
        CAICharacterProfile profile;
        // Loaded before InitializeStats(false), which leaves the attribute values from the file
        // alone.
        ASSERT_TRUE(LoadText(profile, attributes));
        profile.InitializeStats(false);
        // Each modifier class names its target under a property of its own, so the line has to
        // match the class.
        const std::string stat = std::string(c.text) == "CCharacterModifierSkill" ? "Skill to modify=B\n"
                               : std::string(c.text) == "CCharacterModifierAttribute"
                                   ? "Character attribute to modify=Agility\n"
                                   : "Derived character attribute to modify=Hit Points\n";
        std::unique_ptr<CObject> made(CClassRegistry::GetInstance().CreateObject(c.text, 0, 0));
        ASSERT_NE(made, nullptr);
        auto& modifier = static_cast<CCharacterModifier&>(*made);
        ASSERT_TRUE(LoadText(modifier, Object(c.text, amount + stat)));
        modifier.Apply(&profile, profile, 1.0f, "", c.permanent);
        float hitPoints = 0.0f;
        ASSERT_TRUE(profile.GetDerivedAttributeValue(Derived("Hit Points"), hitPoints));
        EXPECT_EQ(profile.GetAttributeValue(agility), c.attribute);
        EXPECT_EQ(profile.GetSkillValue(Skill("B")), c.skillB);
        EXPECT_EQ(hitPoints, c.hitPoints);
        // The factor -1 undoes the change and must be used with the same permanent flag, or the
        // other store would be altered. Rounding to even treats both signs alike, so 2 added is 2
        // taken away.
        modifier.Apply(&profile, profile, -1.0f, "", c.permanent);
        ASSERT_TRUE(profile.GetDerivedAttributeValue(Derived("Hit Points"), hitPoints));
        EXPECT_EQ(profile.GetAttributeValue(agility), 10.0f) << "removed again";
        EXPECT_EQ(profile.GetSkillValue(Skill("B")), 25);
        EXPECT_EQ(hitPoints, 20.0f);
    }

    // Two rings of +2 that do not stack give +2; a percent reads the value before the change.
    CAICharacterProfile profile;
    ASSERT_TRUE(LoadText(profile, attributes));
    profile.InitializeStats(false);
    // 20 percent of the base 10 is 2. One object is applied twice to stand for two equal rings,
    // which must not stack.
    CCharacterModifierAttribute ring;
    ASSERT_TRUE(LoadText(ring, Object("CCharacterModifierAttribute",
                                      "Modification Amount=" + Constant(20.0f) + "Modification amount is a percent=1\n"
                                      "Allow Accumulation=0\nCharacter attribute to modify=Agility\n")));
    ring.Apply(&profile, profile, 1.0f, "", false);
    EXPECT_EQ(ring.GetLastAmount(), 2.0f);
    ring.Apply(&profile, profile, 1.0f, "", false);
    EXPECT_EQ(ring.GetLastAmount(), 0.0f) << "the second ring adds nothing";
    EXPECT_EQ(profile.GetAttributeValue(agility), 12.0f);
    // Of the two equal entries one is left and is now the strongest, so the value stays at 12.
    ring.Apply(&profile, profile, -1.0f, "", false);
    EXPECT_EQ(profile.GetAttributeValue(agility), 12.0f) << "one ring is still worn";
    profile.ClearTemporaryState();  // drops both entries; the undo below must not count again
    ring.Apply(&profile, profile, -1.0f, "", false);
    // The undo after the clearing finds no entry to remove and must not leave a new one behind.
    EXPECT_EQ(profile.GetNonAccumulatingModifierCount(), 0u);
}

TEST_F(CharacterProfileTest, AFactionIsToldWhenACharacterJoinsAndLeavesIt)
{
    // Both factions carry the counting plug-in, so that a call to the wrong one would be seen.
    for (const char* name : {"Factionless", "Guild"})
        Put(std::string("Resources/Factions/") + name + ".Faction",
            Object("CCharacterFaction", "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CSelectionCountingPlugIn\n{\n}\n}\n"));
    Rescan();
    CNamedResourceList<CCharacterFaction>& factions = GetCharacterFactionList();
    // An unset faction reads as index 0, so the test relies on "Factionless" coming first in the
    // list.
    ASSERT_EQ(factions.FindIndexByName("Factionless", 0), 0u);
    const std::uint32_t guild = factions.FindIndexByName("Guild", 0);
    ASSERT_NE(guild, kNoIndex);
    auto counts = [&](std::uint32_t faction) {
        // The cast holds because each faction file written above has this class as its one
        // plug-in, at index 0.
        auto* counter = static_cast<CSelectionCountingPlugIn*>(factions.GetAt(faction)->GetPlugIn(0));
        return std::pair(counter->m_nSelected, counter->m_nDeselected);
    };
    CAICharacterProfile profile;
    EXPECT_EQ(GetCharacterFaction(profile), 0u) << "unset reads as the first faction";
    AssignFactionToCharacter(guild, profile, nullptr);
    EXPECT_EQ(counts(0), std::pair(0, 0)) << "the first faction is never told of leaving";
    AssignFactionToCharacter(guild, profile, nullptr);
    // The second assignment first leaves the guild, then joins it, although nothing changes for
    // the character: two joins and one leave in all.
    EXPECT_EQ(counts(guild), std::pair(2, 1)) << "re-joining leaves and joins again";
    CAICharacterProfile reread;
    // Loading restores the faction without telling it: the guild's join count is still 2 in the
    // last check.
    ASSERT_TRUE(LoadText(reread, WriteText(profile)));
    EXPECT_EQ(GetCharacterFaction(reread), guild) << "kept in the character's file";
    // The faction belongs to the temporary state, so clearing makes the character leave the guild
    // and the plug-in is told, which brings the leaves to 2.
    profile.ClearTemporaryState();
    EXPECT_EQ(GetCharacterFaction(profile), 0u);
    EXPECT_EQ(counts(guild), std::pair(2, 2));
}
