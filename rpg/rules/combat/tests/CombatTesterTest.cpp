// The combat tester's report: the share of successful attacks of the weapon's kind, the lines
// for a weapon without or with one play-sequence plug-in, and a bow reported by the arrow its
// launcher would fire.
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/combat/QURNAICombatTester.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a fresh scene in which character A owns an empty inventory and a combat tester. A
// test puts items into that inventory with Carry and then reads the report through Lines, which
// asks the tester about A anew on each call. Nothing is equipped by hand: carrying the item is the
// only step before the report.
class CombatTesterTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        Put("Resources/Damage Types/Damage Hit Or Miss/Longbow.DamageHitOrMiss",
            Object("CDamageHitOrMiss", "Type=Ranged\n"));
        // Both fragments leave braces open on purpose. After `cold` the damage plug-in is closed
        // but the plug-in array is not, so Arrow only adds the closing brace while Club first adds
        // a second plug-in.
        const std::string damage = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorDamage\n{\nHit Or Miss=";
        const std::string cold = "\nDamages=Array\n{\nDamage=CQURNDamage\n{\nDamage Type=Cold\nDamage Amount=" +
                                 Constant(4) + "}\n}\n}\n";
        Put("Resources/Items/Arrow.InventoryItem",
            Object("CInventoryItem", "Display Name=Arrow\nDescription=A plain arrow.\n" + damage + "Longbow" + cold + "}\n"));
        Put("Resources/Items/Club.InventoryItem",
            Object("CInventoryItem", "Display Name=Club\n" + damage + "Sword" + cold +
                                         "PlugIn Behavior=CPlugInBehaviorAttack\n{\n}\n}\n"));
        Put("Resources/Items/Bow.InventoryItem",
            Object("CInventoryItem", "Display Name=Bow\nPlugIn Behaviors=Array\n{\n"
                                     "PlugIn Behavior=CQURNPlugInBehaviorLauncher\n{\nSecondary Launchable Types=Array\n"
                                     "{\nSecondary Launchable Type=Arrow\n}\n}\n}\n"));
        // Carry finds items by name, so the list is refreshed only once the files above are in
        // place and rescanned.
        Rescan();
        GetInventoryItemList().Refresh();
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        m_a->AddAI(inventory);
        m_tester = new CQURNAICombatTester;
        m_tester->ResetToDefaults();
        m_a->AddAI(m_tester);
    }
    // Adds a clone, so the shared definition in the list stays out of the inventory. A failed
    // assertion here leaves only this helper, and the calling test runs on.
    void Carry(const char* name)
    {
        auto* item = static_cast<CInventoryItem*>(
            GetInventoryItemList().GetAt(GetInventoryItemList().FindIndexByName(name, 0))->Clone(0, 0));
        ASSERT_TRUE(CAIInventory::GetFromLayerPart(m_a)->AddItem(item, m_a));
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const CQURNAICombatTester::SReportLine& line : m_tester->ReportLines(m_a))
            lines.emplace_back(line.text.GetCString());
        return lines;
    }

    CQURNAICombatTester* m_tester = nullptr;
};

TEST_F(CombatTesterTest, AMeleeWeaponShowsItsDamageTheMissingSequenceAndTheMeleeShare)
{
    EXPECT_TRUE(Lines().empty()) << "no weapon in use";
    Carry("Club");
    // Two successes out of three checked are 66.67 percent, which the report cuts to 66.
    m_tester->SetAttackCounts(1, 3, 2);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(lines[0].rfind("Description = ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("Cold"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].rfind("Damage = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "NO PLAY SEQUENCE PLUGIN FOUND!");
    EXPECT_EQ(lines[3], "Successful Attack Melee = 66% (3 hits checked)");
}

TEST_F(CombatTesterTest, ABowIsReportedByTheArrowItsLauncherWouldFire)
{
    Carry("Bow");
    Carry("Arrow");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The bow has no description or damage of its own, so both texts must come from the arrow.
    EXPECT_NE(lines[0].find("A plain arrow."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Cold"), std::string::npos) << lines[1];
    // No counts were set in this test: zero checked attacks must give 0%. The arrow's damage names
    // Longbow, whose type is Ranged.
    EXPECT_EQ(lines[3], "Successful Attack Ranged = 0% (0 hits checked)");
}

}  // namespace
