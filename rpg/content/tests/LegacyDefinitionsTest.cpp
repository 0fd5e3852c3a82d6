// Definitions kept for older content: the difficulty levels of the difficulty list (their
// fractions clamped into 0 to 3, the class's older spelling) and the chance-drop action that
// scatters items around its trigger (one draw per pass, the maximum, the minimum's passes).
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/inventory/ActionInventoryItemGenerator.h"
#include "rpg/content/profile/LevelOfDifficulty.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/EntityBase.h"

#include <gtest/gtest.h>

#include <string>

// Counts the items that go away: every item the action makes (none can lie on the ground here).
class CTestDropCountPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestDropCountPlugIn)
public:
    // Counting happens here, in the destructor, because the test holds no pointer to the items
    // that the action makes. The count is static so that it outlives them.
    ~CTestDropCountPlugIn() override
    {
        ++s_nGone;
        DestroyOwnFields();
    }
    static int s_nGone;
};
int CTestDropCountPlugIn::s_nGone = 0;
IMPLEMENT_CLASS_INFO(CTestDropCountPlugIn, CPlugInBehavior, 1.0f)
void CTestDropCountPlugIn::RegisterProperties(CClassInfo&) {}

namespace {

class LegacyDefinitionsTest : public RolePlayingDataTest {};

// The three numbers of "Hard" test both ends of the range and its inside: 5 comes down to 3, -1
// comes up to 0 and 0.5 stays. The first file names the class with one f, the second with two, and
// both must load into the same list.
TEST_F(LegacyDefinitionsTest, DifficultyLevelsLoadClampedAndUnderTheOldClassName)
{
    Put("Resources/Dificulty Types/Hard.DIFICULTY",
        Object("CLevelOfDificulty", "Human Readable Name=Hard\nEnemy Damage Percent=5\nPlayer Damage Percent=-1\n"
                                    "Shield Drain Percent=0.5\n"));
    Put("Resources/Dificulty Types/Plain.DIFICULTY", Object("CLevelOfDifficulty", ""));
    Rescan();
    CNamedResourceList<CLevelOfDifficulty>& list = GetLevelOfDifficultyList();
    const CLevelOfDifficulty* hard = list.GetAt(list.FindIndexByName("Hard", kNoIndex));
    ASSERT_NE(hard, nullptr);
    EXPECT_STREQ(hard->GetHumanReadableName().GetCString(), "Hard");
    EXPECT_EQ(hard->GetEnemyDamagePercent(), 3.0f);
    EXPECT_EQ(hard->GetPlayerDamagePercent(), 0.0f);
    EXPECT_EQ(hard->GetShieldDrainPercent(), 0.5f);
    EXPECT_EQ(hard->GetWeaponDrainPercent(), 1.0f) << "left out: normal";
    const CLevelOfDifficulty* plain = list.GetAt(list.FindIndexByName("Plain", kNoIndex));
    ASSERT_NE(plain, nullptr);
    // An object with an empty body keeps its defaults: a placeholder name and factors of 1.
    EXPECT_STREQ(plain->GetHumanReadableName().GetCString(), "This Value Has Not Yet Been Set");
    EXPECT_EQ(plain->GetShieldGetPickupPercent(), 1.0f);
}

TEST_F(LegacyDefinitionsTest, ChanceDropsMakeItemsPerPassUpToTheMaximum)
{
    Put("Resources/Items/Coin.InventoryItem",
        Object("CInventoryItem", "Display Name=Coin\nPlugIn Behaviors=Array\n{\nPlugIn Behavior=CTestDropCountPlugIn\n"
                                 "{\n}\n}\n"));
    Rescan();
    // Writes `count` equal entries for Coin, each with the given chance in percent.
    const auto entries = [](int count, int chance) {
        std::string text = "Generate Chance=Array\n{\n";
        for (int i = 0; i < count; ++i)
            text += "Generate Item Chance=CGenerateItemTypeAndChance\n{\nItem To Generate=Items/Coin\nCreate Chance=" +
                    std::to_string(chance) + "\n}\n";
        return text + "}\n";
    };
    const struct {
        const char* what;
        std::string body;
        // Five sure entries would make 5 items, so the maximum cuts the pass short at 3. With the
        // minimum left out, two sure entries give one pass and 2 items. A single 30 % entry makes
        // at most one item a pass, so passes repeat until exactly 4 exist. Without entries the
        // minimum of 5 is out of reach, and Execute must still return.
        int         made;
    } cases[] = {
        {"five sure entries, maximum 3", "Minimum items must create=0\nMaximum items can create=3\n" + entries(5, 100), 3},
        {"one pass of two sure entries", "Maximum items can create=9\n" + entries(2, 100), 2},
        {"minimum 4 of one 30 % entry", "Minimum items must create=4\nMaximum items can create=9\n" + entries(1, 30), 4},
        {"a minimum and no entries ends", "Minimum items must create=5\n", 0},
    };
    CEntityBase trigger;
    trigger.ResetToDefaults();
    // Seeded once for all cases, which share one sequence: reordering them changes the draws that
    // the 30 % case sees.
    g_FirstRandom.Seed(114);
    for (const auto& c : cases) {
        // A new action for each case, so that a property left out of the body has its default and
        // not the previous case's value.
        CActionInventoryItemGenerator action;
        action.ResetToDefaults();
        ASSERT_TRUE(LoadText(action, Object("CActionInventoryItemGenerator", c.body))) << c.what;
        // Cleared after loading and right before Execute, so that only what Execute destroys is
        // counted.
        CTestDropCountPlugIn::s_nGone = 0;
        EXPECT_TRUE(action.Execute(nullptr, &trigger, nullptr, nullptr)) << c.what;
        EXPECT_EQ(CTestDropCountPlugIn::s_nGone, c.made) << c.what;
    }
}

}  // namespace
