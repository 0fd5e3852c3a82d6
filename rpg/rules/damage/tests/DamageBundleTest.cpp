// Damage bundles: whole-point rounding, per-type amounts, over-time copies, the plus damage's
// type and the per-type text, with the damage types Cold, Electrical, Fire and Poison.
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how a bundle collects damages, using type definitions and damages loaded from text. SetUp
// writes five types, refreshes the shared type list and only then resets the bundle, whose
// per-type array follows that list. Tests build damages with Damage, pass them to the bundle
// through Add, and read the result by type index or through Text. The rounding test stands apart
// and needs none of this.
class DamageBundle : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Entry 0, first by name, stands for no type.
        for (const char* type : {"!None", "Poison", "Fire", "Cold", "Electrical"})
            Put(std::string("Resources/Damage Types/") + type + ".DamageType",
                Object("CQURNDamageType", std::string("Short Description=") + type + "\n"));
        Rescan();
        GetQURNDamageTypeList().Refresh();
        m_bundle.ResetToDefaults();
    }
    // Indices follow the sorted names, not the order of writing: !None 0, Cold 1, Electrical 2,
    // Fire 3, Poison 4.
    static std::uint32_t Type(const char* name) { return GetQURNDamageTypeList().FindIndexByName(name, 0); }
    // A damage of the type; over time when a duration is given.
    CQURNDamage* Damage(const char* type, float amount, float duration = 0.0f)
    {
        // A duration of 0 or less gives a plain damage, so this helper cannot build an over-time
        // damage without a duration.
        const bool overTime = duration > 0.0f;
        auto* damage = overTime ? new CQURNDamageOverTime : new CQURNDamage;
        std::string body = std::string("Damage Type=") + type + "\nDamage Amount=" + Constant(amount);
        // Duration follows the amount directly, so the text from Constant has to end its own line.
        if (overTime) body += "Duration=" + Constant(duration);
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(LoadText(*damage, Object(overTime ? "CQURNDamageOverTime" : "CQURNDamage", body)));
        // The fixture owns the damage until the test ends; callers get a plain pointer they must
        // not delete.
        m_damages.emplace_back(damage);
        return damage;
    }
    void Add(std::vector<CObject*> damages)
    {
        // For an empty list the count is 0 and data() may be null, so AddDamages must not read the
        // array then.
        m_bundle.AddDamages(damages.data(), static_cast<std::uint32_t>(damages.size()), nullptr);
    }
    std::string Text() const
    {
        // Starting from "hit" shows that the bundle appends to existing text, and that with
        // nothing to list it adds not even brackets.
        CStr text("hit");
        m_bundle.AppendDamageTypesText(text);
        return text.GetCString();
    }

    CCanOfWhoopAss                            m_bundle;
    std::vector<std::unique_ptr<CQURNDamage>> m_damages;
};

TEST(DamagePoints, FractionsBelowOnePointCountAsOneAndHalvesGoToEven)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[][2] = {{0.2f, 1.0f},   {-0.2f, -1.0f}, {0.0f, 0.0f},  {1.0f, 1.0f},  {1.5f, 2.0f},
                              {2.5f, 2.0f},   {-1.5f, -2.0f}, {3.5f, 4.0f},  {nan, 0.0f},   {1e12f, 2147483647.0f},
                              {-1e12f, -2147483648.0f}};
    // The comparison is exact. As a float, 2147483647 is 2147483648, so the upper limit is checked
    // at that value. 2.5 and 3.5 go to 2 and 4, while 0.2 goes to 1 instead of 0.
    for (const auto& c : cases) EXPECT_EQ(RoundToDamagePoints(c[0]), c[1]) << c[0];
}

TEST_F(DamageBundle, AmountsAddPerTypeAndOverTimeDamagesAreKeptAside)
{
    ASSERT_EQ(GetQURNDamageTypeList().GetCount(), 5u);
    EXPECT_EQ(m_bundle.GetDamageTypeCount(), 5u) << "sized to the list";
    EXPECT_EQ(Type("Cold"), 1u) << "sorted by name";
    // The null entry must be skipped without ending the loop: the 3.5 after it is needed to reach
    // 6.
    Add({Damage("Fire", 2.5f), nullptr, Damage("Fire", 3.5f), Damage("Poison", 4.0f, 10.0f)});
    EXPECT_EQ(m_bundle.GetDamage(Type("Fire")), 6.0f);
    EXPECT_EQ(m_bundle.GetDamage(Type("Poison")), 0.0f);
    ASSERT_EQ(m_bundle.GetDamagesOverTime().size(), 1u);
    EXPECT_EQ(m_bundle.GetDamagesOverTime()[0]->GetDamageType(), Type("Poison"));
    ASSERT_NE(m_bundle.GetDamagesOverTime()[0]->GetDuration(), nullptr);

    // An over-time damage whose amount cannot be evaluated is not taken.
    auto* broken = new CQURNDamageOverTime;
    // The text loads without a Damage Amount; the damage is refused later, when it is added, and
    // the list of one stays as it was.
    ASSERT_TRUE(LoadText(*broken, Object("CQURNDamageOverTime", "Damage Type=Poison\n")));
    m_damages.emplace_back(broken);
    Add({broken});
    EXPECT_EQ(m_bundle.GetDamagesOverTime().size(), 1u);
    EXPECT_EQ(Text(), "hit(6 Fire)");
}

TEST_F(DamageBundle, ThePlusDamageGoesToTheLargestAmountOnceAndTheTextListsTypesInOrder)
{
    Add({Damage("Cold", 5.0f), Damage("Fire", 5.0f)});
    EXPECT_EQ(m_bundle.GetAdditionalDamageType(), 0u) << "no plus damage, no type";
    m_bundle.SetAdditionalDamage(2.4f);
    EXPECT_EQ(m_bundle.GetAdditionalDamage(), 2.0f);
    // This adds no amounts, but the plus damage's type is expected to be chosen after it. Cold and
    // Fire both hold 5, so the lower index wins.
    Add({});
    EXPECT_EQ(m_bundle.GetAdditionalDamageType(), Type("Cold")) << "the first of equal amounts";
    Add({Damage("Fire", 9.0f)});
    EXPECT_EQ(m_bundle.GetAdditionalDamageType(), Type("Cold")) << "once chosen, kept";
    // Fire is now 5 + 9 = 14. Cold still shows 5, not 7: the plus damage of 2 is not part of the
    // per-type text.
    EXPECT_EQ(Text(), "hit(5 Cold, 14 Fire)");

    // The reset must also clear the chosen type, or Cold would be kept and the check for 0 below
    // would fail.
    m_bundle.ResetToDefaults();
    m_bundle.SetAdditionalDamage(3.0f);
    Add({});
    EXPECT_EQ(m_bundle.GetAdditionalDamageType(), 0u) << "nothing above 0";
    EXPECT_EQ(Text(), "hit");
    m_bundle.SetDamage(Type("Fire"), 0.4f);
    EXPECT_EQ(Text(), "hit(0 Fire)") << "counted as a point, shown rounded";
    // Index 99 lies beyond the five entries: the write must be dropped and the read must give 0,
    // without touching memory outside the array.
    m_bundle.SetDamage(99, 5.0f);
    EXPECT_EQ(m_bundle.GetDamage(99), 0.0f) << "no such type";
}

}  // namespace
