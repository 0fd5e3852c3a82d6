// The expression variables that read a character: raw and limited attributes, membership tests,
// hit points of entities that have none, and answers from the local sheet.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/RuleExpressionVariables.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/world/entities/EntityBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The resource files are written afresh for each test, so the names in an expression's text can be
// found in the attribute, trait and perk lists. Strength is the only attribute file, which is why
// the tests address it as index 0.
class RuleVariables : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Character Attributes/Strength.CharacterAttribute", Object("CCharacterAttribute", ""));
        for (const char* name : {"Brave", "Elven Sight"})
            Put(std::string("Resources/Traits/") + name + ".Trait", Object("CCharacterTrait", ""));
        Put("Resources/Perks/Tough.Perk", Object("CCharacterPerk", ""));
        // The rescan follows the last Put so that the lists take in all four files, and precedes
        // the set-up of the profile's statistics, which needs the attribute to be listed.
        Rescan();
        m_profile.ResetToDefaults();
        m_profile.InitializeStats(false);
    }
    void TearDown() override
    {
        // The sheet flag and the local sheet are global and outlive the fixture. Left set, they
        // would let a later test's evaluation without a profile succeed where it is expected to
        // fail.
        SetClientSheetFlag(false);
        GetLocalCharacterClientData().Reset();
        RolePlayingDataTest::TearDown();
    }

    template <typename T>
    static std::unique_ptr<T> Make(const std::string& body)
    {
        // The text is the class's registered name followed by the body in braces. A failed load is
        // reported with EXPECT because ASSERT cannot be used in a function that returns a value,
        // so the expression is returned even then.
        auto expression = std::make_unique<T>();
        EXPECT_TRUE(LoadText(*expression, std::string(T::GetStaticClassInfo()->GetName()) + "\n{\n" + body + "}\n"));
        return expression;
    }

    CAICharacterProfile m_profile;
};

TEST_F(RuleVariables, AttributesReadLimitedOrRawAndMembershipTestsAnswerMinusOne)
{
    // The modifier is the distance from the current raw value to 0.4, so the raw value ends at 0.4
    // whatever it started from: a start of 5 would get -4.6. The limited read then gives 1.0.
    m_profile.AddAttributeTemporaryModifier(0, 0.4f - m_profile.GetRawAttributeValue(0));
    float value = 0.0f;
    auto limited = Make<CVariableCharacterAttribute>("Character Attribute=Strength\n");
    ASSERT_TRUE(limited->Evaluate(&m_profile, value));
    EXPECT_EQ(value, 1.0f);
    auto raw = Make<CVariableCharacterAttribute>("Character Attribute=Strength\nEnforce Value Range Limits=0\n");
    ASSERT_TRUE(raw->Evaluate(&m_profile, value));
    EXPECT_FLOAT_EQ(value, 0.4f);

    // Evaluate's return value says whether there is an answer, and `value` holds it: the wrong
    // gender is an answer of 0.0, a null profile is no answer at all.
    auto female = Make<CIsGender>("Acceptable Genders=Array\n{\nAcceptable Gender=Female\n}\n");
    ASSERT_TRUE(female->Evaluate(&m_profile, value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(female->Evaluate(nullptr, value));
    CStr description;
    female->GetDescription(description, "");
    EXPECT_STREQ(description.GetCString(), "IsGender(Female)");

    m_profile.AddTrait(GetCharacterTraitList().FindIndexByName("Elven Sight", 0), true);
    auto sight = Make<CHasTrait>("Traits To Check For=Array\n{\nTrait To Check For=Elven Sight\n}\n");
    ASSERT_TRUE(sight->Evaluate(&m_profile, value));
    EXPECT_EQ(value, -1.0f) << "a racial trait counts";
    // An empty list of traits matches nothing, yet it still counts as an answer.
    auto none = Make<CHasTrait>("");
    ASSERT_TRUE(none->Evaluate(&m_profile, value));
    EXPECT_EQ(value, 0.0f);
}

TEST_F(RuleVariables, HitPointsNeedADestructableAndTheSheetAnswersWithoutAProfile)
{
    CEntityBase plain;
    plain.ResetToDefaults();
    m_profile.SetActor(&plain);
    // Preset to 5 so that the check below can show that a failed evaluation leaves the output
    // untouched.
    float value = 5.0f;
    CExpressionHitPointsRemaining hitPoints;
    EXPECT_FALSE(hitPoints.Evaluate(&m_profile, value));
    EXPECT_EQ(value, 5.0f);
    // The profile belongs to the fixture and outlives `plain`, so the actor is detached before the
    // local entity is destroyed.
    m_profile.SetActor(nullptr);

    auto tough = Make<CHasPerkExpression>("Perks To Check For=Array\n{\nPerk To Check For=Tough\n}\n");
    EXPECT_FALSE(tough->Evaluate(nullptr, value));
    // The same call that just failed now succeeds, because the flag lets the local sheet answer;
    // that sheet holds no perk yet, hence 0.0.
    SetClientSheetFlag(true);
    ASSERT_TRUE(tough->Evaluate(nullptr, value));
    EXPECT_EQ(value, 0.0f);
    m_profile.AwardPerk(false);
    m_profile.SelectPerk(GetCharacterPerkList().FindIndexByName("Tough", 0));
    // Selecting the perk on the profile is not enough, as the expression is given no profile: the
    // perk has to travel through a filled sheet into the local one.
    CCharacterClientData sheet;
    sheet.FillFromCharacter(m_profile, nullptr);
    GetLocalCharacterClientData().CopyPropertiesFrom(sheet);
    ASSERT_TRUE(tough->Evaluate(nullptr, value));
    EXPECT_EQ(value, -1.0f);
}

}  // namespace
