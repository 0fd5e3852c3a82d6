#pragma once
// CActionGiveInventoryItem and its kinds CActionGiveCustomInventoryItem (an item written inline)
// and CActionGiveStandardInventoryItem (a copy of an item definition with magic additions)
//
// The scripted actions that put an item into the inventory of every character "Who to give to"
// names ("$Party" stands for the instigator). Each receiver gets its own copy, logs
// "<item> added to inventory" (with " (<quantity>)" for stacks) and, with "Notify Player", makes
// the stat bar's inventory button blink and runs the canned action "Inventory Item Recived".
// Quest items are shared by the party: giving one to a player character first gives every other
// player character a copy, and an execution hands them out only once however many party members
// the target names. With "Delete Trigger" the trigger part goes once a receiver took the item.
// Items dropped on the map carry a custom give action as their pick-up (without the notice).
//
// Contract: the custom action owns its item; a given copy belongs to the receiving inventory, a
// copy nobody could take is deleted. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CInventoryItem;

class CActionGiveInventoryItem : public CAction {
    DECLARE_CLASS_INFO(CActionGiveInventoryItem)

public:
    ~CActionGiveInventoryItem() override { DestroyOwnFields(); }

    void SetNotifyPlayer(bool on) { m_bNotifyPlayer = on ? 1 : 0; }
    void SetDeleteTrigger(bool on) { m_bDeleteTrigger = on ? 1 : 0; }

    // A new item for one receiver, owned by the caller; null when there is nothing to give.
    virtual CInventoryItem* CreateItemToGive() = 0;

    // Gives to every part the target names; true when any took the item.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    // Gives the item (taken) to one character; false, with the item deleted, when it has no
    // inventory. The count, the notice and the log line happen either way.
    bool GiveOne(CInventoryItem* item, CLayerPart* character);

    CStr         m_WhoToGiveTo;         // "Who to give to"
    std::uint8_t m_bDeleteTrigger = 0;  // "Delete Trigger"
    std::uint8_t m_bNotifyPlayer = 1;   // "Notify Player"
    std::int32_t m_nGiven = 0;          // items given during the current Execute
};

class CActionGiveCustomInventoryItem : public CActionGiveInventoryItem {
    DECLARE_CLASS_INFO(CActionGiveCustomInventoryItem)

public:
    ~CActionGiveCustomInventoryItem() override { DestroyOwnFields(); }

    // Takes the item; the one held before is deleted.
    void            SetInventoryItemToGive(CInventoryItem* item);
    CInventoryItem* GetInventoryItemToGive() const;

    CInventoryItem* CreateItemToGive() override;

private:
    CObject* m_pItem = nullptr;  // "Inventory Item To Give", owned
};

class CActionGiveStandardInventoryItem : public CActionGiveInventoryItem {
    DECLARE_CLASS_INFO(CActionGiveStandardInventoryItem)

public:
    ~CActionGiveStandardInventoryItem() override { DestroyOwnFields(); }

    // A copy of the definition with each listed addition applied in order.
    CInventoryItem* CreateItemToGive() override;

private:
    std::uint32_t                m_nItem = 0;       // "Inventory Item To Give", an item list index
    TProfileArray<std::uint32_t> m_AdditionsToAdd;  // "Additions to add", addition list indexes
};
