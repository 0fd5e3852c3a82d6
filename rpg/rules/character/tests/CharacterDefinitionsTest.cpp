// Attributes in display order; perks with ranks, requirements and unspent perks; traits and
// factions given by scripts, with their plug-ins told.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/rules/actions/CharacterSelectionActions.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Counts how often its owner is selected for a character and taken away again.
class CTestSelectionCounter : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestSelectionCounter)
public:
    // The counts belong to the plug-in object, and so to the definition that owns it: they add up
    // over every character and every call within a test.
    void OnSelected(PlugInSelectionRecord& record) override
    {
        ++m_nSelected;
        m_pLastCharacter = record.character;
    }
    void OnDeselected(PlugInSelectionRecord&) override { ++m_nDeselected; }
    int         m_nSelected = 0;
    int         m_nDeselected = 0;
    CLayerPart* m_pLastCharacter = nullptr;
};
// The class info makes the class known by name, which is how the kCounter text gets an instance
// created. No properties are registered, so the counters can't be set from a file.
IMPLEMENT_CLASS_INFO(CTestSelectionCounter, CPlugInBehavior, 1.0f)
void CTestSelectionCounter::RegisterProperties(CClassInfo&) {}

namespace {

// A piece of object text to append to a definition's own properties. It gives the definition one
// plug-in, at index 0, where Counter looks for it.
const std::string kCounter = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CTestSelectionCounter\n{\n}\n}\n";

// A requirement that always evaluates to the given number. std::to_string writes six decimals, so
// 0.005 becomes "0.005000" and keeps its value.
std::string Requirement(float value)
{
    return "Requirements=Array\n{\nRequirements=CConstant\n{\nConstant Value=" + std::to_string(value) + "\n}\n}\n";
}

class CharacterDefinitions : public RolePlayingDataTest {
protected:
    // Builds a map with one hero, who has a profile and is the only player. The base set-up has to
    // come first, and both objects are reset to their defaults before they are attached. The map
    // then owns the hero and the hero the profile, so the fixture deletes neither.
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        ASSERT_TRUE(m_map.SetSize(200, 200));
        m_pHero = new CEntityWalking;
        m_pHero->ResetToDefaults();
        m_pHero->SetName("Hero");
        m_map.AddLayerPart(m_pHero);
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        m_pHero->AddAI(m_pProfile);
        CLayerHolder::SetPlayers(1, {m_pHero});
    }

    // The cast is unchecked: use this only on definitions written with kCounter, whose plug-in 0
    // is the counter.
    template <typename T>
    static CTestSelectionCounter& Counter(T* definition)
    {
        return *static_cast<CTestSelectionCounter*>(definition->GetPlugIn(0));
    }
    static std::uint32_t Index(CNamedResourceList<CCharacterPerk>& list, const char* name)
    {
        return list.FindIndexByName(name, 0);
    }

    CLayer               m_map;
    CEntityWalking*      m_pHero = nullptr;     // the map's
    CAICharacterProfile* m_pProfile = nullptr;  // the hero's
};

// Four files give three attributes, because "Luck" and "luck" share one entry. The display order
// holds list indexes sorted by rising priority: -5 (STR), 0 (AGI), 7 (LCK).
TEST_F(CharacterDefinitions, AttributesListByPriorityAndNamesDifferingInCaseAreOne)
{
    Put("Resources/Character Attributes/Agility.CharacterAttribute",
        Object("CCharacterAttribute", "Short Name=AGI\nSort Priority=0\n"));
    Put("Resources/Character Attributes/Strength.CharacterAttribute",
        Object("CCharacterAttribute", "Short Name=STR\nSort Priority=-5\n"));
    for (const char* name : {"Luck", "luck"})
        Put(std::string("Resources/Character Attributes/") + name + ".CharacterAttribute",
            Object("CCharacterAttribute", "Short Name=LCK\nSort Priority=7\n"));
    // The lists are read after this call, once all the files have been put in place.
    Rescan();
    CNamedResourceList<CCharacterAttribute>& list = GetCharacterAttributeList();
    ASSERT_EQ(list.GetCount(), 3u);
    std::vector<std::string> shown;
    for (std::uint32_t index : GetCharacterAttributeDisplayOrder())
        shown.emplace_back(list.GetAt(index)->GetShortName().GetCString());
    EXPECT_EQ(shown, (std::vector<std::string>{"STR", "AGI", "LCK"}));
}

// Follows one perk from refused to fully ranked, then gives it once more by script. The steps
// build on each other, since later counts include the perks given earlier.
TEST_F(CharacterDefinitions, PerksHonourRanksRequirementsAndUnspentPerks)
{
    Put("Resources/Perks/Tough.Perk", Object("CCharacterPerk", "Display Name=Tough\nNumber of ranks=3\n" + kCounter));
    Put("Resources/Perks/Blocked.Perk", Object("CCharacterPerk", Requirement(0.005f)));
    Put("Resources/Perks/Negative.Perk", Object("CCharacterPerk", Requirement(-0.5f)));
    Rescan();
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    const std::uint32_t tough = Index(perks, "Tough");
    // The two requirements probe how a number is read as a truth value: one very close to zero
    // fails, while a negative one passes.
    EXPECT_FALSE(CCharacterPerk::CanBeSelectedBy(Index(perks, "Blocked"), *m_pProfile)) << "0.005 counts as false";
    EXPECT_TRUE(CCharacterPerk::CanBeSelectedBy(Index(perks, "Negative"), *m_pProfile));

    EXPECT_FALSE(CCharacterPerk::GiveToCharacter(tough, m_pHero, *m_pProfile, true)) << "no perk earned";
    // Four perks are earned for three ranks, so one is still unspent at the next attempt. Its
    // refusal can then come only from the rank limit, not from a lack of perks.
    for (int i = 0; i < 4; ++i) m_pProfile->AwardPerk(true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(CCharacterPerk::GiveToCharacter(tough, m_pHero, *m_pProfile, true)) << i;
    EXPECT_FALSE(CCharacterPerk::GiveToCharacter(tough, m_pHero, *m_pProfile, true)) << "every rank held";
    EXPECT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 3u);
    EXPECT_EQ(Counter(perks.GetAt(tough)).m_nSelected, 3);
    EXPECT_EQ(Counter(perks.GetAt(tough)).m_pLastCharacter, m_pHero);
    // The count is the first index that is out of range.
    EXPECT_FALSE(CCharacterPerk::GiveToCharacter(perks.GetCount(), m_pHero, *m_pProfile, false)) << "past the list";

    // The action tests no rule: a fourth rank, and the unspent count stays.
    CGiveCharacterPerkAction give;
    give.ResetToDefaults();
    give.SetPropertyFromText("Perk to give", "Tough", nullptr);
    EXPECT_TRUE(give.Execute(&m_map, nullptr, nullptr, m_pHero));
    EXPECT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 4u);
    // The action raised the earned count from 4 to 5 along with the held count from 3 to 4, so the
    // unspent number stays 1.
    EXPECT_EQ(m_pProfile->GetPerksEarned(), 5);
    const CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    // One entry for each perk received: three given directly and one by the action. The refused
    // attempts add none.
    ASSERT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 4u);
    EXPECT_STREQ(log->GetEntry(CGameCharacterEventLog::kCombat, 0)->m_Description.GetCString(), "Received Tough Perk");
}

// Checks through the plug-in counters that a repeated trait is added again, while a repeated
// faction is first taken away and then given anew.
TEST_F(CharacterDefinitions, TraitsGivenTwiceAreHeldTwiceAndFactionsAreLeftBeforeJoined)
{
    Put("Resources/Traits/Gifted.Trait", Object("CCharacterTrait", kCounter));
    // The "!" puts this name ahead of "Guild", so it takes index 0, the index that stands for no
    // faction.
    for (const char* name : {"!None", "Guild"})
        Put(std::string("Resources/Factions/") + name + ".Faction", Object("CCharacterFaction", kCounter));
    Rescan();
    CGiveCharacterTraitAction trait;
    trait.ResetToDefaults();
    trait.SetPropertyFromText("Trait to give", "Gifted", nullptr);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(trait.Execute(&m_map, nullptr, nullptr, m_pHero));
    EXPECT_EQ(m_pProfile->GetSelectedTraits().GetCount(), 2u);
    // The list holds a single trait, so index 0 is "Gifted".
    EXPECT_EQ(Counter(GetCharacterTraitList().GetAt(0)).m_nSelected, 2);

    CNamedResourceList<CCharacterFaction>& factions = GetCharacterFactionList();
    const std::uint32_t guild = factions.FindIndexByName("Guild", 0);
    CAssignFactionToCharacterAction assign;
    assign.ResetToDefaults();
    assign.SetPropertyFromText("Faction To Assign", "Guild", nullptr);
    EXPECT_TRUE(assign.Execute(&m_map, nullptr, nullptr, m_pHero));
    // The hero started at index 0, and leaving it must not notify its plug-in.
    EXPECT_EQ(Counter(factions.GetAt(0)).m_nDeselected, 0) << "index 0 is no faction";
    EXPECT_TRUE(assign.Execute(&m_map, nullptr, nullptr, m_pHero));
    EXPECT_EQ(GetCharacterFaction(*m_pProfile), guild);
    // Two assignments select the guild twice. The second one first leaves the guild already held,
    // which accounts for the single deselection.
    EXPECT_EQ(std::pair(Counter(factions.GetAt(guild)).m_nSelected, Counter(factions.GetAt(guild)).m_nDeselected),
              std::pair(2, 1));

    // Targets without a profile change nothing.
    CEntityWalking* rock = new CEntityWalking;
    // A walking entity without an added AI, and so without a profile.
    rock->ResetToDefaults();
    m_map.AddLayerPart(rock);
    // The two actions answer differently for such a target: the trait action returns false, the
    // faction action true.
    EXPECT_FALSE(trait.Execute(&m_map, nullptr, nullptr, rock));
    EXPECT_TRUE(assign.Execute(&m_map, nullptr, nullptr, rock));
}

}  // namespace
