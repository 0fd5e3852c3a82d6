/*
 * Registers the one stored property of a grouping category and builds the single shared list of
 * categories on first use.
 */
#include "rpg/content/inventory/InventoryGroupingCategory.h"

#include "rpg/core/properties/values/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CInventoryGroupingCategory, CObject, 1.0f)

void CInventoryGroupingCategory::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Sort Priority", MemberOffset(&CInventoryGroupingCategory::m_fSortPriority), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f));
    for (const char* obsolete : {"Width", "Height"}) info.AddIgnoredPropertyName(obsolete);
}

CNamedResourceList<CInventoryGroupingCategory>& GetInventoryGroupingCategoryList()
{
    static CNamedResourceList<CInventoryGroupingCategory> list("InventoryGroupingCategory.txt", nullptr);
    // The comma expression runs once, when the first caller gets here and after the list above is
    // built: it sets the folder, then registers the list in the index. Later calls only return the
    // list.
    static const bool registered = (list.SetFolder("Inventory Grouping Category",
                                                   "Resources|Inventory/Grouping Catagories", 0),
                                    list.RegisterInIndex("Inventory Grouping Category",
                                                         "Resources|Inventory/Grouping Catagories"),
                                    true);
    (void)registered;
    return list;
}
