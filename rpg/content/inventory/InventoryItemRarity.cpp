/*
 * Registers a rarity's one percentage and builds the shared list on first use.
 */
#include "rpg/content/inventory/InventoryItemRarity.h"

#include "rpg/core/properties/values/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CInventoryItemRarity, CObject, 1.0f)

void CInventoryItemRarity::RegisterProperties(CClassInfo& info)
{
    auto* occurs = new CFloatProperty("Occurs on", MemberOffset(&CInventoryItemRarity::m_fOccursOn), 4, 1, 30.0f,
                                      nullptr, 0.0f, 100.0f);
    occurs->SetHelpText("% of the items");
    info.AddProperty(occurs);
}

CNamedResourceList<CInventoryItemRarity>& GetInventoryItemRarityList()
{
    static CNamedResourceList<CInventoryItemRarity> list("InventoryItemRarity.txt", nullptr);
    // The comma expression runs once, at the first call: the folder is set, then the index entry
    // is made, and later calls skip both.
    static const bool registered =
        (list.SetFolder("Inventory Item Rarity", "Resources|Inventory Item Rarity", 0),
         list.RegisterInIndex("Inventory Item Rarity", "Resources|Inventory Item Rarity"), true);
    (void)registered;
    return list;
}
