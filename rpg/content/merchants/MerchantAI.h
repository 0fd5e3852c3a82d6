#pragma once
// CMerchantAI, CMerchantListItem
//
// A merchant's stock lives on a layer part of its own that carries a CMerchantAI (the merchant's
// name, prices and stock list) and a CAIInventory (the goods). A restock throws the old goods
// away and makes new ones: each line of "Items" asks its generator for "Quantity" items (with a
// "Level", evaluated anew for each item, they get magic additions for that level), every item
// in the context of the local player's profile, whoever trades. A merchant is due for a restock
// when it never restocked or more than "Time Between Restock" seconds of game time have passed
// since the last one. "Price Multiplier" scales the prices the character sheet shows for a trade.
//
// Bad input: a negative "Quantity" makes no items and one above 10000 makes 10000; "Time Between
// Restock" reads at least 900.
//
// Contract: the AI owns its lines, each line its generator and level. The AI does nothing by
// itself each frame. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAction;
class CAICharacterProfile;
class CAIInventory;
class CExpression;
class CInventoryItemGenerator;

class CMerchantListItem : public CObject {
    DECLARE_CLASS_INFO(CMerchantListItem)

public:
    ~CMerchantListItem() override { DestroyOwnFields(); }

    // Makes the line's items into the inventory of the stock part.
    void StockInto(CAIInventory& stock, CAICharacterProfile* context) const;

private:
    std::int32_t m_nQuantity = 10;     // "Quantity"
    CObject*     m_pItem = nullptr;    // "Item": a CInventoryItemGenerator, owned
    CExpression* m_pLevel = nullptr;   // "Level", owned; none: plain items
};

class CMerchantAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CMerchantAI)

public:
    ~CMerchantAI() override { DestroyOwnFields(); }

    // The stock part's merchant, or null.
    static CMerchantAI* GetFromLayerPart(CLayerPart* part);

    const CStr& GetDisplayName() const { return m_DisplayName.GetText(); }
    float       GetPriceMultiplier() const { return m_fPriceMultiplier; }
    void        SetPriceMultiplier(float multiplier) { m_fPriceMultiplier = multiplier; }
    float       GetTimeOfLastRestocking() const { return m_fTimeOfLastRestocking; }

    bool IsRestockDue() const;
    // Rebuilds the goods of the stock part, giving it an inventory when it has none.
    void Restock(CLayerPart* stockPart);
    // Starts the player's trade with this merchant (restocking first when due) and tells the
    // player's machine to open the merchant window. A trade the player was in ends first, with
    // its end steps. The after-closed action is copied.
    void OpenMerchantSession(CLayerPart* stockPart, CLayerPart* merchantCharacter, CLayerPart* player,
                             const CAction* afterClosed);

private:
    CLocalizedText     m_DisplayName;                     // "Display Name"
    float              m_fPriceMultiplier = 1.0f;         // "Price Multiplier"
    float              m_fTimeBetweenRestock = 900.0f;    // "Time Between Restock", seconds
    float              m_fTimeOfLastRestocking = 0.0f;    // "Debug/Time Of Last Restocking"; 0 never
    CMerchantListItem* m_ItemTypes = nullptr;             // "Items", owned
    std::uint32_t      m_nItemTypes = 0;
};
