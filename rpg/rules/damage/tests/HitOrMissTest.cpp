// Hit-or-miss margins with their second chances, the attack and damage plug-ins of a weapon
// sharing one cached margin, the weapon's strike through the coordinator, and the damage-range
// text.
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/combat/PlugInBehaviorAttack.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageHitOrMiss.h"
#include "rpg/rules/damage/PlugInBehaviorDamage.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/script/expressions/GameLinkedExpressions.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Builds hit-or-miss definitions and a weapon from text, lets A strike B with it and keeps the
// strike flags. Definitions must be written and the lists rescanned before a weapon or a lookup
// uses their names.
class HitOrMissTest : public CombatScene {
protected:
    // A hit-or-miss definition; second chances and extra damage are written when given.
    static void PutHitOrMiss(const char* name, float attacker, float defender, std::optional<float> hitAgain = {},
                             std::optional<float> missAgain = {}, const char* type = "Melee",
                             std::optional<float> extra = {})
    {
        // The text of an expression ends its own line, so the next key can follow directly; the
        // plain Type value needs its newline added.
        std::string body = "Attackers Hit Or Miss Value=" + Constant(attacker) +
                           "Defenders Hit Or Miss Value=" + Constant(defender) + "Type=" + type + "\n";
        // A missing second chance leaves the key out, which is not the same as writing a chance of
        // 0: the HitStays case writes 0 and must keep its margin.
        if (hitAgain) body += "Try to hit again if we missed=" + Constant(*hitAgain);
        if (missAgain) body += "Try to miss again if we hit=" + Constant(*missAgain);
        if (extra) body += "Extra Damage To Apply=" + Constant(*extra);
        Put(std::string("Resources/Damage Types/Damage Hit Or Miss/") + name + ".DamageHitOrMiss",
            Object("CDamageHitOrMiss", body));
    }
    static std::uint32_t HitOrMiss(const char* name) { return GetDamageHitOrMissList().FindIndexByName(name, 0); }
    // A damage plug-in's text: the definition, caching, and damages "Type=amount text".
    static std::string DamagePlugIn(const char* hitOrMiss, bool cache, const std::string& damages)
    {
        return "PlugIn Behavior=CPlugInBehaviorDamage\n{\nHit Or Miss=" + std::string(hitOrMiss) +
               "\nCache Hit Or Miss Result=" + (cache ? "1" : "0") + "\nDamages=Array\n{\n" + damages + "}\n}\n";
    }
    // The amount is the text of an expression, not a number, so a constant and a random range both
    // fit.
    static std::string Damage(const char* type, const std::string& amount)
    {
        return "Damage=CQURNDamage\n{\nDamage Type=" + std::string(type) + "\nDamage Amount=" + amount + "}\n";
    }
    void LoadWeapon(const std::string& plugIns)
    {
        ASSERT_TRUE(LoadText(m_weapon, Object("CContainerForPlugInBehaviors",
                                              "PlugIn Behaviors=Array\n{\n" + plugIns + "}\n")));
    }
    void StrikeB()
    {
        // Each blow gets a new context, so the flags of one strike do not show up in the next.
        // They are copied to m_flags because the context ends with this method.
        CPlugInUseContext blow;
        blow.user = m_a;
        blow.target = m_b;
        blow.weaponContainer = &m_weapon;
        m_weapon.Strike(blow);
        m_flags = blow.flags;
    }

    CContainerForPlugInBehaviors m_weapon;
    std::uint32_t                m_flags = 0;
};

TEST_F(HitOrMissTest, TheMarginAndItsSecondChances)
{
    // The margin starts as the attacker's value less the defender's: 12 - 10 = 2 is a hit and 9 -
    // 10 = -1 a miss. A second chance to hit that succeeds replaces the margin with 0.0001, just
    // enough to count as a hit, while a second chance to miss that succeeds gives kEvaded. For the
    // miss of -1, a chance of 0.005 fails, but 0.01 and -3 both succeed.
    struct Case {
        const char*          name;
        float                attacker, defender;
        std::optional<float> hitAgain, missAgain;
        float                margin;
    };
    const Case cases[] = {
        {"Even", 10, 10, {}, {}, 0.0f},
        {"EvenHitAgain", 10, 10, 1.0f, 1.0f, 0.0001f},  // a margin of 0 hits and gets no chance to miss
        {"MissTooLittle", 9, 10, 0.005f, {}, -1.0f},
        {"MissHitAgain", 9, 10, 0.01f, {}, 0.0001f},
        {"MissHitAgainNegative", 9, 10, -3.0f, {}, 0.0001f},
        {"Evaded", 12, 10, {}, 1.0f, CCanOfWhoopAss::kEvaded},
        {"HitStays", 12, 10, {}, 0.0f, 2.0f},
    };
    for (const Case& c : cases) PutHitOrMiss(c.name, c.attacker, c.defender, c.hitAgain, c.missAgain);
    Rescan();
    BuildMathTables();
    for (const Case& c : cases) {
        // The comparison is exact, so the chances in the table have to be ones whose outcome does
        // not depend on a random roll.
        EXPECT_EQ(ComputeHitMargin(HitOrMiss(c.name), m_a, m_b, true), c.margin) << c.name;
        EXPECT_EQ(ComputeHitMargin(HitOrMiss(c.name), m_a, nullptr, true), 0.0f)
            << "no defender's profile: a hit";
    }
    // This is read after the loop, whose last call had no defender, so that call must leave the
    // range at 20.
    EXPECT_EQ(CExpressionAttackRange::s_AttackRange, 20.0f) << "A and B stand 20 apart";
    // Evaded comes before Even by name although it is written later. A new definition that takes
    // the first place would change the margin expected here.
    EXPECT_EQ(ComputeHitMargin(9999, m_a, m_b, false), CCanOfWhoopAss::kEvaded) << "past the end: the first, Evaded";
}

TEST_F(HitOrMissTest, ASwordStrikeDealsItsDamageThroughTheCoordinator)
{
    LoadWeapon("PlugIn Behavior=CPlugInBehaviorAttack\n{\n}\n" +
               DamagePlugIn("Sword", true, Damage("Fire", Constant(12)) + Damage("Cold", Constant(3))));
    StrikeB();
    // The blow is 12 Fire + 3 Cold = 15, of which 6 are resisted; the 9 left take B from 100 to
    // 91.
    EXPECT_EQ(m_b->GetHitPoints(), 91.0f);
    EXPECT_EQ(m_flags & StrikeFlagMelee, StrikeFlagMelee);
    EXPECT_EQ(CExpressionHitMargin::s_HitMargin, 5.0f);
    EXPECT_EQ(CombatLines(), (std::vector<std::pair<int, std::string>>{
                                 {7, "A hit B for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9"}}));
}

TEST_F(HitOrMissTest, DamagePlugInsShareTheCachedMarginUnlessTheyRollTheirOwn)
{
    // With values of 0 and 10 this definition misses by 10 when it is rolled, and its Ranged type
    // shows in the flags whether it was rolled.
    PutHitOrMiss("Miss", 0, 10, {}, {}, "Ranged");
    PutHitOrMiss("Dodge", 12, 10, {}, 1.0f);
    Rescan();
    // The second caching plug-in reuses the first one's hit and adds no strike flag of its own.
    LoadWeapon(DamagePlugIn("Sword", true, Damage("Cold", Constant(2))) +
               DamagePlugIn("Miss", true, Damage("Cold", Constant(3))));
    StrikeB();
    // Both damages apply, 100 - 2 - 3 = 95, although Miss would have failed by itself.
    EXPECT_EQ(m_b->GetHitPoints(), 95.0f);
    EXPECT_EQ(m_flags & (StrikeFlagMelee | StrikeFlagRanged), StrikeFlagMelee);
    // Without caching it rolls its own miss: only the first plug-in's damage applies.
    LoadWeapon(DamagePlugIn("Sword", true, Damage("Cold", Constant(2))) +
               DamagePlugIn("Miss", false, Damage("Cold", Constant(3))));
    StrikeB();
    // Only the 2 points of the first plug-in are taken, 95 - 2 = 93.
    EXPECT_EQ(m_b->GetHitPoints(), 93.0f);
    // The ranged flag is set even though that roll missed: the flags tell which kinds of attack
    // were rolled, not which ones hit.
    EXPECT_EQ(m_flags & (StrikeFlagMelee | StrikeFlagRanged), StrikeFlagMelee | StrikeFlagRanged);
    // An evasion changes no hit points and is told as kind 8.
    LoadWeapon(DamagePlugIn("Dodge", true, Damage("Cold", Constant(2))));
    // Dodge first hits with 12 - 10 = 2, then its second chance to miss turns the hit into an
    // evasion.
    StrikeB();
    EXPECT_EQ(m_b->GetHitPoints(), 93.0f);
    EXPECT_EQ(CombatLines().back(), (std::pair<int, std::string>{8, "B evaded a blow!"}));
}

TEST_F(HitOrMissTest, TheDamageRangeTextGivesEachTypesRangeAndPlusDamage)
{
    PutHitOrMiss("Plus", 10, 5, {}, {}, "Melee", 2.0f);
    PutHitOrMiss("Trick", 10, 5, {}, {}, "Special");
    Rescan();
    const std::string random = "CRandom\n{\nMinimum=" + Constant(3) + "Maximum=" + Constant(8) + "}\n";
    LoadWeapon(DamagePlugIn("Plus", true, Damage("Fire", random) + Damage("Cold", Constant(2))) +
               DamagePlugIn("Trick", true, Damage("Poison", Constant(4))));
    PlugInDamageRangeRecord description(m_a, m_profileA, ", ");
    m_weapon.DescribeDamageRange(description);
    // The types come out as Cold, Fire although the weapon lists Fire first. A constant is written
    // as one number and a random amount as its minimum and maximum. The extra 2 stands behind Fire
    // because its 8 is above Cold's 2.
    EXPECT_EQ(std::string(description.text.GetCString()), "Cold 2, Fire 3-8 +2") << "the plus damage goes to the largest type; the special plug-in adds nothing";
    EXPECT_EQ(description.pass, 3);
    EXPECT_EQ(description.bundles[0], nullptr);
}

TEST_F(HitOrMissTest, AttackParametersMergeOverTheWeaponsPlugIns)
{
    // The longest range is in the middle, so neither the first nor the last plug-in simply wins:
    // the merge must keep the largest, 96. Sniper mode is set by that one plug-in alone, and the
    // 64 that follows must not clear it.
    LoadWeapon("PlugIn Behavior=CPlugInBehaviorAttack\n{\nMax Attack Range=32\n}\n"
               "PlugIn Behavior=CPlugInBehaviorAttack\n{\nMax Attack Range=96\nCan Use Sniper Mode=1\n}\n"
               "PlugIn Behavior=CPlugInBehaviorAttack\n{\nMax Attack Range=64\n}\n");
    PlugInAttackParameters parameters;
    m_weapon.GetAttackParameters(parameters);
    EXPECT_EQ(parameters.range, 96.0f);
    EXPECT_TRUE(parameters.sniperModeAllowed);
    // No plug-in sets slayer mode or names an action on hit, so both keep the values the
    // parameters start with.
    EXPECT_FALSE(parameters.slayerModeAllowed);
    EXPECT_EQ(parameters.actionOnHit, nullptr);
}

}  // namespace
