#pragma once
// CInventoryClientItem, CInventoryClientData
//
// An inventory as a player's machine shows it: the server fills a flat copy of plain values
// (names, prices, pictures, flags) for one viewing character, and the character sheet carries
// it to that player's machine. Each sheet holds two: the character's own inventory and the stock
// of the merchant it trades with. An item's "Price" is its value for the viewer times the price
// factor, and "Base Value" its value, each rounded to the nearest integer (halves to even); money
// is shown truncated. Entries are reused from one fill to the next.
//
// Bad input: a part without an inventory, or a viewer without a character profile, gives an
// empty copy. Values are cut to the ranges the copy sends.
//
// Contract: the copy owns its entries. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CInventoryItem;
class CLayerPart;

class CInventoryClientItem : public CObject {
    DECLARE_CLASS_INFO(CInventoryClientItem)

public:
    ~CInventoryClientItem() override { DestroyOwnFields(); }

    // Fills the entry from the item as the profile sees it; answers "Requirements Are Met".
    bool Fill(CInventoryItem& item, CAICharacterProfile& profile, float priceFactor);
    // The item's price for the profile: its value times the factor, rounded half to even and
    // kept within 0 and the largest price.
    static std::int32_t PriceOf(CInventoryItem& item, CAICharacterProfile& profile, float priceFactor);

    const CStr&  GetName() const { return m_Name; }
    const CStr&  GetDescriptionText() const { return m_Description; }
    std::int32_t GetPrice() const { return m_nPrice; }
    std::int32_t GetBaseValue() const { return m_nBaseValue; }
    std::int32_t GetUniqueSelectID() const { return m_nUniqueSelectID; }
    std::int32_t GetQuantity() const { return m_nQuantity; }
    // The client shows a partial trade ahead of the server's next sheet.
    void         SetQuantity(std::int32_t quantity) { m_nQuantity = quantity; }
    bool         AreRequirementsMet() const { return m_bRequirementsMet != 0; }
    std::uint32_t GetSlotUsedIn() const { return m_nSlotUsedIn; }
    std::int32_t  GetSubSlotUsedIn() const { return m_nSubSlotUsedIn; }
    std::uint32_t GetImage() const { return m_nImage; }
    std::uint32_t GetGroupingCategory() const { return m_nGroupingCategory; }
    bool          IsMagic() const { return m_bMagic != 0; }
    bool          IsSelected() const { return m_bSelected != 0; }
    // The client shows a selection ahead of the server's next sheet.
    void          SetSelected(bool selected) { m_bSelected = selected ? 1 : 0; }

private:
    CStr          m_Name;                   // "Name"
    CStr          m_Description;            // "Description"
    std::uint32_t m_nImage = 0;             // "Image": model list entry
    std::uint8_t  m_bSelected = 0;          // "Is Selected"
    std::uint8_t  m_bMagic = 0;             // "Is Magic"
    std::uint32_t m_nGroupingCategory = 0;  // "Grouping Category"
    std::uint32_t m_nSlotUsedIn = 0;        // "Slot Used In"
    std::int32_t  m_nSubSlotUsedIn = 0;     // "Sub Slot Used In", 0..3
    std::int32_t  m_nPrice = 0;             // "Price", 0..10000000
    std::int32_t  m_nBaseValue = 0;         // "Base Value", 0..10000000
    std::int32_t  m_nUniqueSelectID = 0;    // "Unique Select ID"
    std::int32_t  m_nQuantity = 0;          // "Quantity", -1..1022
    std::uint8_t  m_bRequirementsMet = 1;   // "Requirements Are Met"
};

class CInventoryClientData : public CObject {
    DECLARE_CLASS_INFO(CInventoryClientData)

public:
    ~CInventoryClientData() override { DestroyOwnFields(); }

    // Fills the copy from the part's inventory, priced for the viewer with the factor: the
    // viewer's own inventory (named after its character, with its encumbrance) or, with the
    // merchant flag, a merchant's stock (named after the merchant). No part empties the list.
    void Fill(CLayerPart* part, float priceFactor, CLayerPart* viewer, bool isMerchant);
    // The first entry with the id, or null.
    const CInventoryClientItem* FindItemByUniqueSelectID(std::int32_t id) const;
    CInventoryClientItem*       FindItemByUniqueSelectID(std::int32_t id);

    std::int32_t                GetMoney() const { return m_nMoney; }
    std::int32_t                GetEncumbrance() const { return m_nEncumbrance; }
    const CStr&                 GetDisplayName() const { return m_DisplayName; }
    std::uint32_t               GetItemCount() const { return m_nItems; }
    const CInventoryClientItem* GetItem(std::uint32_t index) const;  // null past the end

private:
    void Empty();

    std::int32_t  m_nMoney = 0;         // "Money", 0..50000000
    CObject**     m_Items = nullptr;    // "Items", owned CInventoryClientItem
    std::uint32_t m_nItems = 0;
    std::uint32_t m_nItemsAlloc = 0;
    std::int32_t  m_nEncumbrance = 0;   // "Encumbrance"
    CStr          m_DisplayName;        // "Display Name"
};

// The two copies of this machine's character sheet: its player's inventory and the stock of the
// merchant the player trades with (either null before the server sent it).
const CInventoryClientData* GetLocalInventoryClientData();
const CInventoryClientData* GetLocalMerchantInventoryClientData();
