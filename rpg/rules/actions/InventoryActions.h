#pragma once
// The scripted actions that look into and take from inventories: CActionCheckForInventoryItem,
// CActionRemoveInventoryItem and CConvertQuestItemToNormalInventoryItem
//
// Items are named by their definition in the item list; a character holds one when an entry of
// its inventory was made from that definition. Quest items (grouping category "Quest Items") are
// held by the whole party alike: a check for one always looks at "Player1", and removing one from
// a player character removes it from every player character. "$Party" (any case) names "Player1"
// in checks and removals. Converting a quest item re-files the first player character's entry
// under another grouping category, after which it is an ordinary item of that character.
//
// Contract: a target that names no part, a part without an inventory or an item not held answers
// false and changes nothing. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CInventoryItem;

class CActionCheckForInventoryItem : public CAction {
    DECLARE_CLASS_INFO(CActionCheckForInventoryItem)
public:
    ~CActionCheckForInventoryItem() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr          m_Who;        // "Who to give check"
    std::uint32_t m_nItem = 0;  // "Inventory Item To Check For", an item list index
};

class CActionRemoveInventoryItem : public CAction {
    DECLARE_CLASS_INFO(CActionRemoveInventoryItem)
public:
    ~CActionRemoveInventoryItem() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    // Logs "Removed <item> from inventory" and takes one of the character's entry; false when
    // the character holds none.
    bool RemoveFrom(CLayerPart* character) const;

    CStr          m_Who;        // "Who to remove from"
    std::uint32_t m_nItem = 0;  // "Inventory Item To remove", an item list index
};

class CConvertQuestItemToNormalInventoryItem : public CAction {
    DECLARE_CLASS_INFO(CConvertQuestItemToNormalInventoryItem)
public:
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::uint32_t m_nItem = 0;      // "Inventory Item To Change", an item list index
    std::uint32_t m_nCategory = 0;  // "New Catagory for display Grouping", a grouping category index
};

// What the inventory actions share: "$Party" in any case; a part with the "Player" flag; the
// item list's definition (null past the end).
bool            IsPartyTargetName(const CStr& name);
bool            IsPlayerCharacter(const CLayerPart& part);
CInventoryItem* GetInventoryItemDefinition(std::uint32_t index);
