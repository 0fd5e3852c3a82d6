// The damage coordinator: the strike's order of steps on a bundle of 12 Fire and 3 Cold against
// a defender resisting half of the fire, the log line it writes, the critical increase, evasion,
// the guards, resistances and healing, and the mana shields.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/combat/QURNProjectile.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs whole strikes between the characters of CombatScene and reads the result as hit points,
// mana and log lines. Strike takes one coordinator through its steps in a fixed order; each step
// works on what the earlier ones left there, starting from InitializeForHit. Most tests change one
// input first: the bundle, a type definition, a derived attribute or a name. After new definitions
// are written, the data is rescanned and whatever was already loaded or cached is dropped, so that
// the strike sees them.
class DamageCoordinatorTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        m_bundle.ResetToDefaults();
        m_bundle.SetDamage(Type("Fire"), 12.0f);
        m_bundle.SetDamage(Type("Cold"), 3.0f);
    }
    // The steps of a weapon's strike, in its order.
    void Strike(CLayerPart* attacker, CLayerPart* defender, CCanOfWhoopAss* bundle)
    {
        CDamageCoordinator& c = m_coordinator;
        // The same coordinator serves strike after strike, so this call has to replace the earlier
        // strike's state. The attacker and the bundle may be null.
        c.InitializeForHit(1, attacker, defender, bundle, nullptr, 0, nullptr, false);
        c.AddBonusDamage(1);
        // The first total is taken before resistances, 15 for the standard bundle; the one after
        // them gives the 9 that is dealt.
        c.TotalDamageToDefender();
        c.DetermineCriticalHit(1);
        c.ApplyCriticalHitEffects();
        // Described after the critical increase but before resistances, so the log lists the
        // amounts as struck, such as 12 Fire, and not the 6 that get through.
        c.DescribeDamageByType();
        c.ApplyDefenderResistances();
        // Negative amounts become healing before the second total, so an over-resisted type does
        // not lower the sum of the others.
        c.ConvertNegativeDamageToHealing();
        c.TotalDamageToDefender();
        c.FinishDamageDescriptions();
        c.ReportAndApplyToDefender();
        c.ComputeLifeDrain(1);
        c.ComputeDamageReturnedToAttacker();
        c.ApplyToAttacker();
        // Kept for the tests of stopped strikes, which expect 0.0001 here and not 0.
        m_toDefender = c.GetHitPointsToSubtractFromDefender();
    }
    void HealFully(CEntityWalking* part) { part->Heal(part->GetCurDamage()); }

    CCanOfWhoopAss     m_bundle;
    CDamageCoordinator m_coordinator;
    float              m_toDefender = 0.0f;
};

TEST_F(DamageCoordinatorTest, AStrikeResistsHalfTheFireAndLogsOnePlayerLine)
{
    Strike(m_a, m_b, &m_bundle);
    // Half of 12 Fire is 6, and with 3 Cold that makes 9 off 100.
    EXPECT_EQ(m_b->GetHitPoints(), 91.0f);
    EXPECT_EQ(m_a->GetHitPoints(), 100.0f);
    const auto lines = CombatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 7) << "the attacker is a player";
    EXPECT_EQ(lines[0].second, "A hit B for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9");
}

TEST_F(DamageCoordinatorTest, ACriticalHitRaisesThePhysicalDamageAndLogsAsKindFive)
{
    g_ForceEveryHitCritical.SetValue(true);
    // Of the 18 Fire 9 remain, and with 4 Cold that makes 13 off 100.
    Strike(m_a, m_b, &m_bundle);
    // 12 Fire and 3 Cold grow by half to 18 and 4 (4.5, halves to even); half the fire resisted.
    EXPECT_EQ(m_b->GetHitPoints(), 87.0f);
    const auto lines = CombatLines();
    ASSERT_EQ(lines.size(), 1u);
    // The attacker is a player here too, but the critical kind 5 goes before the player's kind 7.
    EXPECT_EQ(lines[0].first, 5);
    EXPECT_NE(lines[0].second.find(" +50%"), std::string::npos) << lines[0].second;
}

TEST_F(DamageCoordinatorTest, StoppedResolutionsChangeNoHitPoints)
{
    // The bundle still holds its 15 points; the hit margin alone must stop them from landing.
    m_bundle.SetHitMargin(CCanOfWhoopAss::kEvaded);
    Strike(m_a, m_b, &m_bundle);
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f);
    EXPECT_EQ(m_toDefender, 0.0001f);
    auto lines = CombatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::pair<int, std::string>{8, "B evaded a blow!"}));

    Strike(m_a, m_b, nullptr);
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f) << "no bundle";
    EXPECT_EQ(CombatLines().size(), 1u);

    // A new bundle is needed because m_bundle is still marked as evaded, which would stop the
    // strike before the defender's death could matter.
    CCanOfWhoopAss fresh;
    fresh.ResetToDefaults();
    fresh.SetDamage(Type("Cold"), 5.0f);
    m_b->TakeDamage(100.0f, 0, nullptr, true);
    Strike(m_a, m_b, &fresh);
    EXPECT_EQ(m_toDefender, 0.0001f) << "already dead";
    EXPECT_EQ(CombatLines().size(), 1u);
}

TEST_F(DamageCoordinatorTest, CreaturesFightingEachOtherLogNothingUnlessSomethingIsResisted)
{
    CCanOfWhoopAss cold;
    cold.ResetToDefaults();
    cold.SetDamage(Type("Cold"), 4.0f);
    // Attacker and defender are the same creature. The 4 Cold meets no resistance, so the hit
    // points fall but no line is written.
    Strike(m_monster, m_monster, &cold);
    EXPECT_EQ(m_monster->GetHitPoints(), 96.0f);
    EXPECT_TRUE(CombatLines().empty()) << "a creature hurting itself, nothing resisted";
    Strike(m_monster, m_monster, &m_bundle);
    EXPECT_EQ(CombatLines(), (std::vector<std::pair<int, std::string>>{
                                 {6, "Orc hit Orc for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9"}}));
}

TEST_F(DamageCoordinatorTest, ABlowWithoutANamedCharacterBehindItIsNamedTrap)
{
    CCanOfWhoopAss nothing;
    nothing.ResetToDefaults();
    // A bundle without damage gives the "missed" line, which is enough to show the attacker's
    // name.
    Strike(nullptr, m_b, &nothing);
    EXPECT_TRUE(m_coordinator.IsCreatedByTrap());
    m_profileA->SetUserAssignedName("");
    Strike(m_a, m_b, &nothing);
    EXPECT_TRUE(m_coordinator.IsCreatedByTrap());
    // Both blows are named Trap, but the kinds differ: 6 with no attacker at all, 7 when the
    // attacker is a player whose name is empty.
    EXPECT_EQ(CombatLines(), (std::vector<std::pair<int, std::string>>{{6, "Trap missed B"}, {7, "Trap missed B"}}));
}

TEST_F(DamageCoordinatorTest, ResistancesFollowThePointRules)
{
    struct Case {
        float resistance, amount, result;
    };
    // 10 percent of 5 is 0.5, which counts as a whole point and leaves 4; 10 percent of 1 likewise
    // leaves 0. At 250 percent the result is -10 and not -15, so healing does not exceed the
    // amount struck. A negative resistance adds damage: 10 becomes 15.
    const Case cases[] = {{50, 10, 5}, {10, 5, 4}, {10, 1, 0}, {250, 10, -10}, {-50, 10, 15}, {10, 0, 0}};
    for (const Case& c : cases) {
        Put("Resources/Damage Types/Poison.DamageType",
            Object("CQURNDamageType", "Short Description=Poison\nResistance=" + Constant(c.resistance)));
        Rescan();
        // The type loaded in the round before still has the old resistance; unloading makes the
        // next lookup read the new text.
        GetQURNDamageTypeList().UnloadAll();
        EXPECT_EQ(m_profileB->ResistDamage(c.amount, Type("Poison")), c.result) << c.resistance << " " << c.amount;
    }
    // This text has no resistance, so the threshold acts alone: 3 is below 5 and gives 0, and so
    // does -4, which therefore heals nothing.
    Put("Resources/Damage Types/Poison.DamageType",
        Object("CQURNDamageType", "Short Description=Poison\nThreshold=" + Constant(5)));
    Rescan();
    GetQURNDamageTypeList().UnloadAll();
    EXPECT_EQ(m_profileB->ResistDamage(3.0f, Type("Poison")), 0.0f);
    EXPECT_EQ(m_profileB->ResistDamage(-4.0f, Type("Poison")), 0.0f);
}

TEST_F(DamageCoordinatorTest, OverResistedDamageHealsTheDefender)
{
    Put("Resources/Damage Types/Cold.DamageType",
        Object("CQURNDamageType", "Short Description=Cold\nResistance=" + Constant(250.0f)));
    Rescan();
    GetQURNDamageTypeList().UnloadAll();
    // B is first brought down to 80 so that the healing of 10 has room to show.
    m_b->TakeDamage(20.0f, 0, nullptr, true);
    CCanOfWhoopAss cold;
    cold.ResetToDefaults();
    cold.SetDamage(Type("Cold"), 10.0f);
    Strike(m_a, m_b, &cold);
    EXPECT_EQ(m_b->GetHitPoints(), 90.0f) << "250 heals 10";
    EXPECT_EQ(std::string(m_coordinator.GetHealedDescription().GetCString()), "(Resistance healed 10)");
    // The healing outweighs the damage of 0: the resisted text goes and no damage line fits.
    EXPECT_EQ(CombatLines(), (std::vector<std::pair<int, std::string>>{{7, "A missed B"}}));
}

TEST_F(DamageCoordinatorTest, TheManaShieldTakesItsShareWhileThereIsMana)
{
    PutDerived("Mana Shield Percentage Zero To One", 0.5f);
    PutDerived("Mana Capacity", 100.0f);
    Rescan();
    // Derived values read earlier are cached in the profile; without this the new shield
    // attributes could go unnoticed.
    m_profileB->InvalidateDerivedCache();
    // Here passes is what reaches the hit points. With 30 mana the shield takes 10 of the 20 and
    // the mana falls to 20. With 4 mana it absorbs only 4, so 16 pass, yet the full share of 10 is
    // charged and leaves -6.
    struct Case {
        float mana, passes, manaLeft;
    };
    // 20 points of damage against a half shield; mana at or below 0 shields nothing.
    for (const Case& c : {Case{30, 10, 20}, Case{4, 16, -6}, Case{0, 20, 0}, Case{-6, 20, -6}}) {
        HealFully(m_b);
        // Spending the difference sets the mana to exactly c.mana; a negative difference raises
        // it, as from -6 to 0.
        m_profileB->SpendMana(m_profileB->GetMana() - c.mana);
        CCanOfWhoopAss cold;
        cold.ResetToDefaults();
        cold.SetDamage(Type("Cold"), 20.0f);
        Strike(m_monster, m_b, &cold);
        EXPECT_EQ(m_b->GetHitPoints(), 100.0f - c.passes) << c.mana;
        EXPECT_EQ(m_profileB->GetMana(), c.manaLeft) << c.mana;
    }
    // Damage returned to an attacker: the same shield, also only while the mana is above 0.
    for (const Case& c : {Case{30, 5, 25}, Case{-6, 10, -6}, Case{0, 10, 0}}) {
        HealFully(m_b);
        m_profileB->SpendMana(m_profileB->GetMana() - c.mana);
        // A static call that needs no prepared strike. The first argument is the one who takes the
        // damage.
        CDamageCoordinator::ApplyDamageThroughManaShield(m_b, m_a, 10.0f);
        EXPECT_EQ(m_b->GetHitPoints(), 100.0f - c.passes) << c.mana;
        EXPECT_EQ(m_profileB->GetMana(), c.manaLeft) << c.mana;
    }
}

TEST_F(DamageCoordinatorTest, ABackstabNeedsTheAttackerBehindAcrossTheSeamToo)
{
    PutDerived("Sneak Enabled", 1.0f);
    PutDerived("Is Backstab Mode Enabled", 1.0f);
    PutDerived("Successful Backstab Attack Extra Damage Percentage Zero To One", 1.0f);
    Rescan();
    BuildMathTables();
    // From B, an attacker at (140, 100.5) lies at angle 0.025. Facing 6.2 is about 0.11 away from
    // that across 2 pi, but plain subtraction gives about 6.18 and would pass for behind. The
    // third row crosses the seam the other way. Only A at (100, 100), half a turn from facing 0,
    // is behind.
    struct Case {
        float attackerX, attackerY, facing;
        bool  backstab;
    };
    // B stands at (120, 100). Facing just below 2 pi with A just above angle 0 is facing A.
    const Case cases[] = {{140, 100.5f, 6.2f, false}, {140, 99.5f, 6.2f, false}, {140, 99.5f, 0.05f, false},
                          {100, 100, 0.0f, true},        {140, 100, 0.0f, false}};
    const std::uint32_t sneak = GetDerivedCharacterAttributeList().FindIndexByName("Sneak Enabled", 0);
    for (const Case& c : cases) {
        // Every hit ends the sneaking; A sneaks again for each case.
        float sneaking = 0.0f;
        // The current value is read afresh and only the missing part is added, so Sneak Enabled
        // comes to 1 in every round however far the last hit lowered it.
        m_profileA->InvalidateDerivedCache();
        ASSERT_TRUE(m_profileA->GetDerivedAttributeValue(sneak, sneaking));
        m_profileA->AddDerivedTemporaryModifier(sneak, 1.0f - sneaking);
        m_a->SetMapPositionXY(c.attackerX, c.attackerY);
        m_b->SetAimingAngle(c.facing, true);
        CDamageCoordinator hit;
        CCanOfWhoopAss     cold;
        cold.ResetToDefaults();
        // Initialising alone decides the backstab, so no further steps are run and the bundle can
        // stay empty.
        hit.InitializeForHit(1, m_a, m_b, &cold, nullptr, 0, nullptr, false);
        EXPECT_EQ(hit.IsSuccessfulSneak(), c.backstab) << c.attackerX << " " << c.facing;
    }
}

TEST_F(DamageCoordinatorTest, AProjectileKeepsTheLaunchedHitUntilItsImpact)
{
    CQURNProjectile arrow;
    arrow.ResetToDefaults();
    arrow.SetCreatedBy(m_a);
    // The hit is worked out at launch and kept in the projectile; B's hit points change only in
    // ResolveImpact.
    arrow.PrepareDamage(m_a, m_b, &m_bundle, nullptr);
    EXPECT_EQ(m_b->GetHitPoints(), 100.0f) << "nothing before the impact";
    arrow.ResolveImpact(m_b);
    EXPECT_EQ(m_b->GetHitPoints(), 91.0f);
    // The first impact uses up the prepared hit, so a second one must find nothing to deal until
    // PrepareDamage is called again.
    arrow.ResolveImpact(m_b);
    EXPECT_EQ(m_b->GetHitPoints(), 91.0f) << "dealt once";

    // The shooter is gone by the impact: the line keeps the launch's names, no player's side.
    CCanOfWhoopAss cold;
    cold.ResetToDefaults();
    cold.SetDamage(Type("Cold"), 4.0f);
    arrow.PrepareDamage(m_a, m_b, &cold, nullptr);
    // Without the shooter the line is of kind 6 instead of 7, while the name A, taken at launch,
    // stays. The 4 Cold brings 91 down to 87.
    arrow.SetCreatedBy(nullptr);
    arrow.ResolveImpact(m_b);
    EXPECT_EQ(m_b->GetHitPoints(), 87.0f);
    EXPECT_EQ(CombatLines().back(), (std::pair<int, std::string>{6, "A hit B for 4 (4 Cold) "}));
}

}  // namespace
