#pragma once
// The inventory window's item filters, each a predicate on a client item. Slot types and grouping
// categories are looked up by name; a name the data lacks matches no item.
//
//   IsQuestItem:         grouping category "Quest Items"
//   IsArmorItem:         not a quest item, used in "Hand", "Body", "Arm" or "Head"
//   IsWeaponItem:        not a quest item, used in "Weapon", "Arrow" or "Bolt"
//   IsMiscellaneousItem: none of the three
//
// Contract: main thread only.

class CInventoryClientItem;

using InventoryItemFilter = bool (*)(const CInventoryClientItem& item);

bool IsAnyItem(const CInventoryClientItem& item);
bool IsQuestItem(const CInventoryClientItem& item);
bool IsArmorItem(const CInventoryClientItem& item);
bool IsWeaponItem(const CInventoryClientItem& item);
bool IsMiscellaneousItem(const CInventoryClientItem& item);
