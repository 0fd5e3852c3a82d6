#pragma once
// CActionGiveCustomInventoryItem (least form)
//
// The scripted action that gives a copy of the item it holds to the character that set it off
// (the instigator), optionally deleting the part that triggered it. Items dropped on a map make
// one as the pick-up action of the entity that stands for them. Target names, quest items and the
// player notice are not built yet; the rules subsystem completes them.
//
// Contract: the action owns its item; a given copy belongs to the receiving inventory, a refused
// one is deleted. Main thread only.

#include "rpg/script/Action.h"

#include <cstdint>

class CInventoryItem;

class CActionGiveCustomInventoryItem : public CAction {
    DECLARE_CLASS_INFO(CActionGiveCustomInventoryItem)

public:
    ~CActionGiveCustomInventoryItem() override { DestroyOwnFields(); }

    // Takes the item; the one held before is deleted.
    void            SetInventoryItemToGive(CInventoryItem* item);
    CInventoryItem* GetInventoryItemToGive() const;
    void            SetDeleteTrigger(bool on) { m_bDeleteTrigger = on ? 1 : 0; }
    void            SetNotifyPlayer(bool on) { m_bNotifyPlayer = on ? 1 : 0; }

    // Gives a copy to the instigator's inventory; false without an item or an inventory.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::uint8_t m_bDeleteTrigger = 0;  // "Delete Trigger"
    std::uint8_t m_bNotifyPlayer = 1;   // "Notify Player"
    CObject*     m_pItem = nullptr;     // "Inventory Item To Give", owned
};
