// The demo's trade: gold coins that turn into money when picked up, the prices merchants ask and
// pay, and the trader on the town's square with his stock of ten goods. A click on the trader
// opens the trade; when the trade closes he bids the hero farewell.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

namespace {

// Stands between a dialogue tree's own lines and its node: sixty dashes on a line of their own.
const std::string kNodeSeparator(60, '-');

// Outlines a square around (x, y) as a flat list of x, y pairs. The first corner is repeated at
// the end, so the outline is closed: Box(100, 50, 8) gives "92, 42, 108, 42, 108, 58, 92, 58, 92,
// 42".
std::string Box(int x, int y, int half)
{
    const std::string left = std::to_string(x - half), right = std::to_string(x + half);
    const std::string top = std::to_string(y - half), bottom = std::to_string(y + half);
    return left + ", " + top + ", " + right + ", " + top + ", " + right + ", " + bottom + ", " + left + ", " + bottom +
           ", " + left + ", " + top;
}

// One stock line: `quantity` of the item each restock.
std::string StockLine(int quantity, const char* item)
{
    // The generator's list holds a single entry, so its weighting of 1 has nothing to compete with
    // and the line stocks just this item.
    const std::string generator = DemoObject(
        "CInventoryItemGeneratorBasic",
        DemoNested("Items", DemoArray(DemoNested("Array Item", DemoObject("CInventoryItemGeneratorBasicItem",
                                                                          DemoLine("Weighting", "1") + DemoLine("Item", item))))));
    return DemoNested("Array Item", DemoObject("CMerchantListItem", DemoLine("Quantity", std::to_string(quantity)) +
                                                                        DemoNested("Item", generator)));
}

// The trader's farewell to the hero once the trade has closed, in the dialogue window.
std::string FarewellAction()
{
    // The tree and node are named by the same constants under which WriteDemoTrade writes them; a
    // name changed on one side alone would leave the action pointing at nothing.
    return DemoObject("CDisplayDialogTreeAction", DemoLine("Dialog Tree File", demo::kTraderTree) +
                                                      DemoLine("Node ID", demo::kTraderFarewellNode) +
                                                      DemoLine("Speaker", demo::kTrader) +
                                                      DemoLine("Player Being Spoken To", "$instigator"));
}

}  // namespace

// Writes the files that the text from DemoTradeParts refers to by name: the coins' item and the
// farewell's dialogue tree, and with them the two price factors.
void WriteDemoTrade()
{
    // The 10 stands here twice, as the item's value and as the money behaviour's; they are
    // separate literals, so changing one leaves the other as it was.
    PutDemoFile("Resources/Items/Gold Coins.InventoryItem",
                DemoObject("CInventoryItem",
                           DemoLine("Display Name", "Gold Coins") + DemoNested("Value", DemoConstant(10)) +
                               DemoLine("On the ground", "Loot/Gold Coins") +
                               DemoNested("PlugIn Behaviors",
                                          DemoArray(DemoNested("PlugIn Behavior",
                                                               DemoObject("CMoneyPlugInBehavior",
                                                                          DemoNested("Value", DemoConstant(10))))))));
    // A merchant asks one and a half times an item's value and pays half of it.
    PutDemoFile("Resources/Canned/Buy Price.can", DemoObject("CCannedObject", DemoNested("Object", DemoConstant(1.5f))));
    // For an item worth 10 the two factors come to 15 asked and 5 paid.
    PutDemoFile("Resources/Canned/Sell Price.can", DemoObject("CCannedObject", DemoNested("Object", DemoConstant(0.5f))));
    const std::string farewell = DemoObject("CDialogNode", DemoLine("Node ID", demo::kTraderFarewellNode) +
                                                               DemoLine("Text", "Come back when your purse is heavier."));
    // The tree's braces are written out by hand here, with the name first, then the dashed line,
    // then the node.
    PutDemoFile(std::string("Resources/Dialog/") + demo::kTraderTree + ".DialogTree",
                "CDialogTree\n{\n" + DemoLine("Name", demo::kTraderTree) + kNodeSeparator + "\n" +
                    DemoNested("Node", farewell) + "}\n");
}

// Returns level text and writes no file itself: the caller has to place the three parts in a
// level.
std::string DemoTradeParts()
{
    // The window names its stock by level part, so this name must match the one given to the
    // polygon below. The farewell is nested in the action and travels with it.
    const std::string trade = DemoObject("CDisplayMerchantWindowAction",
                                         DemoLine("LayerPart name of merchants inventory", demo::kTraderStock) +
                                             DemoNested("After Closed Action", FarewellAction()));
    const std::string profile = DemoObject("CAICharacterProfile", DemoLine("User Assigned Name", demo::kTrader));
    const std::string trader = DemoLevelPart(
        "CEntityWalking",
        DemoLine("Name", demo::kTrader) + DemoLine("Model", "Hero") + DemoLine("Position X", std::to_string(demo::kTraderX)) +
            DemoLine("Position Y", std::to_string(demo::kTraderY)) +
            DemoActivity({profile, DemoObject("CAIInteractionSpecifier", DemoLine("Interaction Type", "GetCloseThenTrigger") +
                                                                         DemoLine("X Radius", "40") + DemoNested("Action", trade))}));
    // Two stock lines of five make the ten goods.
    const std::string merchant = DemoObject(
        "CMerchantAI", DemoLine("Display Name", demo::kTrader) +
                           DemoNested("Items", DemoArray(StockLine(5, "Items/Healing Draught") + StockLine(5, "Items/Rusty Dagger"))));
    // The stock is a part of its own, apart from the trader: a square 16 units wide, centred 60
    // units from him towards smaller y, and marked as not collideable.
    const std::string stock = DemoLevelPart(
        "CFreeRangePoly", DemoLine("Name", demo::kTraderStock) + DemoLine("Collideable", "0") +
                              DemoActivity({merchant, DemoObject("CAIInventory", "")}) +
                              DemoLine("Polygon", Box(demo::kTraderX, demo::kTraderY - 60, 8)));
    // The item is named by its path below "Resources", without the extension, and must match the
    // file written in WriteDemoTrade.
    const std::string pickUp = DemoObject("CActionGiveStandardInventoryItem",
                                          DemoLine("Who to give to", "$instigator") + DemoLine("Delete Trigger", "1") +
                                              DemoLine("Notify Player", "0") + DemoLine("Inventory Item To Give", "Items/Gold Coins"));
    // The coins use the same interaction specifier as the trader, but with a pick-up type and a
    // radius of 30 instead of 40.
    const std::string gold = DemoLevelPart(
        "CEntityAnimated",
        DemoLine("Name", demo::kGoldPile) + DemoLine("Model", "Loot/Gold Coins") +
            DemoLine("Position X", std::to_string(demo::kGoldPileX)) + DemoLine("Position Y", std::to_string(demo::kGoldPileY)) +
            DemoActivity({DemoObject("CAIInteractionSpecifier", DemoLine("Interaction Type", "GetCloseThenPickUp") +
                                                                    DemoLine("X Radius", "30") + DemoNested("Action", pickUp))}));
    return trader + stock + gold;
}
