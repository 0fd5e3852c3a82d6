#pragma once
// CInventoryItemRarity and the rarity list
//
// A rarity says how common the magic additions filed under it are: "Occurs on" is the share of
// items, in percent (0 to 100, default 30). Addition groups keep one array of additions per
// rarity in the order of this list, and item generators draw a rarity against the "Occurs on"
// values from the last entry backwards. Files are "<Name>.InventoryItemRarity.txt" below
// "Resources/Inventory Item Rarity".
//
// Contract: main thread only; the list lives for the run and owns its entries.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

class CInventoryItemRarity : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemRarity)

public:
    ~CInventoryItemRarity() override { DestroyOwnFields(); }

    float GetOccursOn() const { return m_fOccursOn; }

private:
    float m_fOccursOn = 30.0f;  // "Occurs on", percent of the items
};

// The list; it takes its folder on first use.
CNamedResourceList<CInventoryItemRarity>& GetInventoryItemRarityList();
