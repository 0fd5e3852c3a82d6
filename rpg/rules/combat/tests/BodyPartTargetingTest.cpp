// Aiming at body parts: the choices a character keeps (with their defaults and limits), the
// targeting variables of the combat formulas and their explanations, and the critical-hit table
// of the body part a roll names, whose windows include their minimum and exclude their maximum.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/combat/TargetingExpressions.h"
#include "rpg/rules/critical/CriticalHitRoll.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

// Adds two effects and three body parts to the combat scene, with windows chosen to overlap in one
// table and to leave a gap in another.
class BodyPartTargetingTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        for (const char* name : {"Dazed", "Bleeding"})
            Put(std::string("Resources/Critical Hits/") + name + ".CriticalHitEffect.txt",
                Object("CCriticalHitEffect", std::string("Display Name=") + name + "\n"));
        // Builds the text of one table row; the effect is referred to by the name of its file.
        const auto row = [](const char* effect, int minimum, int maximum) {
            return "Critical Hit=CCriticalHitEffectChance\n{\nCritical Hit Change Minimum=" + std::to_string(minimum) +
                   "\nCritical Hit Change Maximum=" + std::to_string(maximum) + "\nCritical Hit=" + effect + "\n}\n";
        };
        // A roll of 42 falls between these windows: the first excludes its maximum and the second
        // starts at 43.
        Put("Resources/Target Body Parts/Arms.TargetBodyPart",
            Object("CTargetBodyPart", "Critical Hits=Array\n{\n" + row("Dazed", 0, 42) + row("Bleeding", 43, 100) + "}\n"));
        // The four numbers all differ, so a variable that reads the wrong field shows up. The
        // windows overlap from 40 to 49.
        Put("Resources/Target Body Parts/Head.TargetBodyPart",
            Object("CTargetBodyPart", "Ranged Weapon ToHit Penaly=-0.25\nRanged Weapon CriticalHit Bonus=-0.5\n"
                                      "Melee Weapon ToHit Penaly=0.3\nMelee Weapon CriticalHit Bonus=0.4\n"
                                      "Critical Hits=Array\n{\n" +
                                          row("Dazed", 0, 50) + row("Bleeding", 40, 100) + "}\n"));
        Put("Resources/Target Body Parts/Legs.TargetBodyPart", Object("CTargetBodyPart", ""));
        Rescan();
        // The list is one static object that outlives a single test, so it is refreshed to take in
        // the files just written.
        GetTargetBodyPartList().Refresh();
    }
    // Looked up by name, so the tests do not depend on the order of the list.
    static std::uint32_t Part(const char* name) { return GetTargetBodyPartList().FindIndexByName(name, 0); }
    // The effects a roll of `dice` on the part names.
    std::string Roll(const char* part, std::uint32_t dice)
    {
        CStr            names;
        CCriticalHitRoll roll;
        roll.bodyPart = Part(part);
        roll.dice = dice;
        // Only the describing pass is asked for, so the outcome can be read from the collected
        // names.
        roll.passFlags = CriticalRollDescribe;
        roll.attacker = m_a;
        roll.defender = m_b;
        roll.description = &names;
        ApplyBodyPartCriticalHits(roll);
        return names.GetCString();
    }
};

TEST_F(BodyPartTargetingTest, AChoiceDefaultsToTheTorsoAndHalfAccuracyAndStaysWithinItsLimits)
{
    EXPECT_EQ(GetTargetedBodyPartIndex(m_profileA), Part("Torso"));
    EXPECT_EQ(GetAttackAccuracy(*m_profileA), 0.5f);
    SetTargetedBodyPart(*m_profileA, Part("Head"));
    // Follows a valid choice, so the check below shows that the refused index left "Head" in
    // place. It needs a list of at most seven parts.
    SetTargetedBodyPart(*m_profileA, 7);
    EXPECT_EQ(GetTargetedBodyPartIndex(m_profileA), Part("Head")) << "a part past the list is refused";

    // The order of the rows matters: NaN is refused, so the last row expects the 0 stored by the
    // -1 before it. Speed is 1 minus the stored accuracy, and these values are exact in binary,
    // which allows the plain equality checks.
    const struct {
        float accuracy, stored, speed;
    } cases[] = {{1, 1, 0}, {0, 0, 1}, {0.25f, 0.25f, 0.75f}, {2, 1, 0}, {-1, 0, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0, 1}};  // no number: the last one stays
    CAttackSpeedUISliderExpression speed;
    CAttackAccuracyExpression      accuracy;
    for (const auto& c : cases) {
        SetAttackAccuracy(*m_profileA, c.accuracy);
        // Starts outside the range 0 to 1, so an evaluation that succeeds without writing its
        // result is caught.
        float value = -1.0f;
        EXPECT_TRUE(accuracy.Evaluate(m_profileA, value));
        EXPECT_EQ(value, c.stored) << c.accuracy;
        EXPECT_TRUE(speed.Evaluate(m_profileA, value));
        EXPECT_EQ(value, c.speed) << c.accuracy;
    }
}

TEST_F(BodyPartTargetingTest, TheFormulasReadTheTargetedPartAndExplainThemselves)
{
    // "Head" is the part whose file sets all four numbers; with the default aim the expected
    // values would not appear.
    SetTargetedBodyPart(*m_profileA, Part("Head"));
    const struct {
        std::unique_ptr<CExpression> expression;
        float                        value;
        const char*                  explained;
    } cases[] = {
        {std::make_unique<CRangedWeaponToHitPenalyForTergetedBodyPartExpression>(), -0.25f,
         "RangedWeaponToHitPenalyForTergetedBodyPart{-0.25}"},
        {std::make_unique<CRangedWeaponCriticalHitBonusForTergetedBodyPartExpression>(), -0.5f,
         "RangedWeaponCriticalHitBonusForTergetedBodyPart{-0.5}"},
        {std::make_unique<CMeleeWeaponToHitPenalyForTergetedBodyPartExpression>(), 0.3f,
         "MeleeWeaponToHitPenalyForTargetedBodyPart{0.3}"},
        {std::make_unique<CMeleeWeaponCriticalHitBonusForTergetedBodyPartExpression>(), 0.4f,
         "MeleeWeaponCriticalHitBonusForTargetedBodyPart{0.4}"},
    };
    for (const auto& c : cases) {
        float value = 0.0f;
        CStr  text;
        EXPECT_TRUE(c.expression->EvaluateAndExplain(m_profileA, value, text, nullptr, 0));
        EXPECT_EQ(value, c.value) << c.explained;
        EXPECT_STREQ(text.GetCString(), c.explained);
        // Must fail although a null profile has a default body part: a formula without a character
        // has no value.
        EXPECT_FALSE(c.expression->Evaluate(nullptr, value)) << "no context";
    }
    float value = 0.0f;
    CStr  text;
    CAttackSpeedUISliderExpression speed;
    // The explanation is still written when the evaluation fails, with question marks in place of
    // the number.
    EXPECT_FALSE(speed.EvaluateAndExplain(nullptr, value, text, nullptr, 0));
    EXPECT_STREQ(text.GetCString(), "AttackSpeedUISlider{??}");
    // The object is of the present class and the text names the old one, so the load succeeds only
    // through the alias.
    CAttackSpeedUISliderExpression old;
    EXPECT_TRUE(LoadText(old, "CAttackSpeedExpression\n{\n}\n")) << "the old class name still reads";
}

TEST_F(BodyPartTargetingTest, ARollAppliesEveryWindowThatHoldsIt)
{
    // 42 is at least 0 and below 50, and at least 40 and below 100, so both rows apply in table
    // order. Each name is added with a space before it.
    EXPECT_EQ(Roll("Head", 42), " Dazed Bleeding") << "windows 0-50 and 40-100";
    EXPECT_EQ(Roll("Arms", 42), "") << "windows 0-42 and 43-100";
    // The minimum belongs to the window, so 43 is the first roll that reaches the second row.
    EXPECT_EQ(Roll("Arms", 43), " Bleeding");
    EXPECT_EQ(Roll("Legs", 7), "") << "an empty table";
}

}  // namespace
