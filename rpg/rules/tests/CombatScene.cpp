/*
 * Writes a small set of rule files into the test's data folder, loads them and builds a map with
 * characters for combat tests. SetUp works in a fixed order: files first, then Rescan and the
 * category and damage type look-ups, and the characters last, since they draw on the loaded rules.
 * The helpers work on that finished scene: AddCharacter puts more walkers on the same map and
 * CombatLines reads back what the log holds for the profile of "A". TearDown resets what outlives
 * a single test, namely the forced-critical toggle, the player table and the category lists.
 */
#include "rpg/rules/tests/CombatScene.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// SetUp writes each of these with the value 0. Hit points are not in the table because they need
// 100.
const char* const kDerived[] = {
    "Sneak Enabled", "Is Backstab Mode Enabled", "Additional Poison Damage Minimum",
    "Additional Poison Damage Maximum", "Successful Backstab Attack Extra Damage Percentage Zero To One",
    "Is Sniper Mode Enabled", "Is Slayer Mode Enabled", "Mana Shield Percentage Zero To One",
    "Melee Damage Percentage Gives Health To Attacker Zero To One", "Elemental Deflector Percentage Zero To One",
    "Physical Damage Percentage Given To Attacker Zero To One",
    "Should Give Backlash Fire Damage To Attacker Percentage", "Backlash Fire Damage To Give Attacker",
    "Mana Capacity"};

}  // namespace

// The name becomes a file directly under Resources, so "CriticalHitExpressionLuck" ends up as
// Resources/CriticalHitExpressionLuck.txt, and className heads the object text inside it.
void CombatScene::PutGeneral(const char* name, const char* className, const std::string& body)
{
    Put(std::string("Resources/") + name + ".txt", Object(className, body));
}

void CombatScene::SetUp()
{
    RolePlayingDataTest::SetUp();
    for (const char* type : {"Cold", "Electrical", "Poison"})
        Put(std::string("Resources/Damage Types/") + type + ".DamageType",
            Object("CQURNDamageType", std::string("Short Description=") + type + "\n"));
    // Fire stays out of the loop above because it alone carries a resistance.
    Put("Resources/Damage Types/Fire.DamageType",
        Object("CQURNDamageType", "Short Description=Fire\nResistance=" + Constant(50.0f)));
    for (const char* name : kDerived) PutDerived(name, 0.0f);
    PutDerived("(HP) Hit Points", 100.0f);
    // With all three expressions at 0, a critical hit has to be asked for, for example through
    // g_ForceEveryHitCritical, which TearDown switches off again.
    PutGeneral("CriticalHitExpressionMelee", "CCriticalHitExpressionMelee", "Should Critical Hit Occur=" + Constant(0));
    PutGeneral("CriticalHitExpressionRanged", "CCriticalHitExpressionRanged", "Should Critical Hit Occur=" + Constant(0));
    PutGeneral("CriticalHitExpressionLuck", "CCriticalHitExpressionLuck", "Should Critical Hit Occur=" + Constant(0));
    PutGeneral("CriticalHitDamageIncreasePercentExpression", "CCriticalHitDamageIncreaseExpressionContainer",
               "Damage Increase Percent=" + Constant(50.0f));
    Put("Resources/Target Body Parts/Torso.TargetBodyPart", Object("CTargetBodyPart", ""));
    Put("Resources/Damage Types/Damage Hit Or Miss/Sword.DamageHitOrMiss",
        Object("CDamageHitOrMiss", "Attackers Hit Or Miss Value=" + Constant(10.0f) +
                                       "Defenders Hit Or Miss Value=" + Constant(5.0f)));
    for (const char* name : {"Enemy", "Neutral", "Player", "Player Friend"})
        Put(std::string("Categories/Entity Categories/") + name + ".txt", "CCategoryDefinition\n{\n}\n");
    // Without the log window's font the log keeps each line whole.
    std::filesystem::remove("Data/Resources/Fonts/Dialog Window Font.FONT.TXT");
    // Must follow the last file written above and come before the two look-ups below, which work
    // from the loaded data.
    Rescan();
    CLayerHolder::LookUpCategoryBits();
    GetQURNDamageTypeList().Refresh();

    // TearDown deletes this map but neither the parts nor the profiles by themselves.
    m_map = new CLayer;
    ASSERT_TRUE(m_map->SetSize(400, 400));
    // Builds one named character. The part is returned and its profile comes back through the
    // reference, so both members are filled by one call. AddAI and SetActor link the two in both
    // directions.
    const auto make = [&](const char* name, CAICharacterProfile*& profile, float x) {
        auto* part = new CEntityWalking;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetMapPositionXY(x, 100.0f);
        m_map->AddLayerPart(part);
        profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        profile->SetUserAssignedName(name);
        part->AddAI(profile);
        profile->SetActor(part);
        return part;
    };
    // The three stand on one line at y 100, 20 apart, at x 100, 120 and 140.
    m_a = make("A", m_profileA, 100.0f);
    m_b = make("B", m_profileB, 120.0f);
    m_monster = make("Orc", m_profileMonster, 140.0f);
    // The category bit has its value only after LookUpCategoryBits. The monster does not get it,
    // which keeps it off the players' side.
    m_a->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    m_b->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    CLayerHolder::SetPlayers(2, {m_a, m_b});
    // Proves that the hit points from the data file reached a character, so broken data stops here
    // and not in a test's damage figures.
    ASSERT_EQ(m_b->GetHitPoints(), 100.0f);
}

// Unlike the characters of SetUp, this one gets no name but has its skill values initialized. With
// player set it receives the category flag only; it is not entered in the table given to
// SetPlayers.
CEntityWalking* CombatScene::AddCharacter(float x, bool player)
{
    auto* part = new CEntityWalking;
    part->ResetToDefaults();
    part->SetMapPositionXY(x, 100.0f);
    m_map->AddLayerPart(part);
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    part->AddAI(profile);
    profile->SetActor(part);
    profile->InitializeSkillValues();
    if (player) part->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    return part;
}

void CombatScene::TearDown()
{
    g_ForceEveryHitCritical.SetValue(false);
    // The player table was given m_a and m_b, so it is emptied before the map is deleted.
    CLayerHolder::SetPlayers(0, {});
    delete m_map;
    GetCategoryDefinitionList().SetFolder("Entity Categories", "", 0);
    GetCategoryDefinitions().UnloadAll();
    RolePlayingDataTest::TearDown();
}

// Returns the lines in the log's own order. A missing log and a log without combat entries both
// give an empty vector.
std::vector<std::pair<int, std::string>> CombatScene::CombatLines() const
{
    std::vector<std::pair<int, std::string>> lines;
    const CGameCharacterEventLog* log = CGameCharacterEventLog::GetForProfile(*m_profileA, false);
    if (!log) return lines;
    for (std::uint32_t i = 0; i < log->GetCount(CGameCharacterEventLog::kCombat); ++i) {
        const CGameEventLogItem* entry = log->GetEntry(CGameCharacterEventLog::kCombat, i);
        lines.emplace_back(entry->m_nType, entry->m_Description.GetCString());
    }
    return lines;
}

std::uint32_t CombatScene::Type(const char* name) { return GetQURNDamageTypeList().FindIndexByName(name, 0); }
