#pragma once
// CInventoryGroupingCategory and the grouping category list
//
// A grouping category orders the inventory window: items show by their category's
// "Sort Priority", lowest first, then by the category's place in the list. The entry named
// "Quest Items" is the category of quest items. Files are "<Name>.InventoryGroupingCategory.txt"
// below "Resources/Inventory/Grouping Catagories"; older files still carry "Width" and "Height",
// which reading ignores.
//
// Contract: main thread only; the list lives for the run and owns its entries.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

class CInventoryGroupingCategory : public CObject {
    DECLARE_CLASS_INFO(CInventoryGroupingCategory)

public:
    ~CInventoryGroupingCategory() override { DestroyOwnFields(); }

    float GetSortPriority() const { return m_fSortPriority; }

private:
    float m_fSortPriority = 0.0f;  // "Sort Priority"
};

// The list; it takes its folder on first use.
CNamedResourceList<CInventoryGroupingCategory>& GetInventoryGroupingCategoryList();
