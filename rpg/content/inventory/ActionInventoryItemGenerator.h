#pragma once
// CActionInventoryItemGenerator, CGenerateItemTypeAndChance
//
// The older scripted action that scatters items on the ground around the trigger part, each
// item type with its own chance in percent (newer content uses the item generators). Each pass
// draws one number r and, from a random start entry, makes an item of every entry whose chance
// is at least r. With "Minimum items must create" 0 there is one pass and r is drawn below 100;
// with a minimum, r is drawn below the largest chance (so every pass makes at least one item)
// and passes repeat until the minimum is made. The run stops as soon as "Maximum items can
// create" items were made. Items are copies of item list entries, dropped within 500 pixels.
//
// Bad input: without entries, or when a pass makes nothing, the run ends.
//
// Contract: the action owns its entries; an item that cannot be dropped is deleted. Main thread
// only.

#include "rpg/script/Action.h"

#include <cstdint>

class CGenerateItemTypeAndChance : public CObject {
    DECLARE_CLASS_INFO(CGenerateItemTypeAndChance)

public:
    ~CGenerateItemTypeAndChance() override { DestroyOwnFields(); }

    std::uint32_t GetItem() const { return m_nItem; }
    std::int32_t  GetChance() const { return m_nChance; }

private:
    std::uint32_t m_nItem = 0;     // "Item To Generate": an entry of the item list
    std::int32_t  m_nChance = 50;  // "Create Chance", 0..100
};

class CActionInventoryItemGenerator : public CAction {
    DECLARE_CLASS_INFO(CActionInventoryItemGenerator)

public:
    ~CActionInventoryItemGenerator() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    // One pass from a random start entry; the number of items made.
    std::int32_t MakePass(CMap* map, CLayerPart* triggerPart, std::int32_t made);

    std::int32_t m_nMinimum = 0;  // "Minimum items must create", 0..9999
    std::int32_t m_nMaximum = 3;  // "Maximum items can create", 1..9999
    CObject**    m_GenerateItemTypeAndChanceArray = nullptr;  // "Generate Chance", owned
    std::uint32_t m_nEntries = 0;
    std::uint32_t m_nEntriesAlloc = 0;
    std::int32_t  m_nLargestChance = -1;  // worked out on the first run that needs it
};
