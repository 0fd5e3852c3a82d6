#pragma once
// CInventoryClientData (least form)
//
// An inventory as a player's machine shows it (the character's own, or a merchant's), carried by
// the character sheet with each item's price. The inventory screens complete its item list;
// until then it keeps only the price multiplier it was filled with (not sent) and lists no items.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CLayerPart;

class CInventoryClientData : public CObject {
    DECLARE_CLASS_INFO(CInventoryClientData)

public:
    ~CInventoryClientData() override { DestroyOwnFields(); }

    // Fills the list from the owner's inventory (no owner empties it), pricing each item for the
    // viewer with the multiplier.
    void  Fill(CLayerPart* owner, float priceMultiplier, CLayerPart* viewer, bool isMerchant);
    float GetPriceMultiplier() const { return m_fPriceMultiplier; }

private:
    float m_fPriceMultiplier = 1.0f;  // not sent
};
