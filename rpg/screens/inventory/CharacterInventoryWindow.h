#pragma once
// CCharacterInventoryWindow: the inventory's item list and its four requests to the server
//
// The item list never changes the character itself: equipping or unequipping, using and dropping
// an item, and dropping gold, are remote calls to the server, which applies them to the sending
// player's character; the next character sheet from the server shows the result. An item is named
// by the unique select id its inventory gave it. The merchant window and the quick item bar send
// through the same calls.
//
//   "CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient": id (u32), selected (1 bit)
//   "CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient":   id (u32)
//   "CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient":    id (u32)
//   "CCharacterInventoryWindow::Server_HandleGoldDropFromClient":            nothing
//
// Bad input: a call from a player without a character with an inventory and a profile, a payload
// shorter than its fields, an id the sender's inventory does not carry and any call while the
// character is dead are ignored (gold drop also while it talks). Equipping into a slot type the
// rules refuse changes nothing. No refusal is answered.
//
// Contract: main thread only.

#include <cstdint>

class CMessageBlock;

class CCharacterInventoryWindow {
public:
    // Client: equips (true) or unequips the item; only while the local sheet says the character
    // is alive. The local sheet's item shows the new state at once.
    static void SendInventoryItemSelect(std::int32_t uniqueSelectId, bool selected);
    static void SendInventoryItemDrop(std::int32_t uniqueSelectId);
    static void SendInventoryItemUse(std::int32_t uniqueSelectId);
    static void SendGoldDrop();
    // Client (quick item bar): uses a "HotKey" item, equips any other the local sheet lists,
    // without the item list's checks of requirements and slot type.
    static void UseOrEquipInventoryItem(std::int32_t uniqueSelectId);

    // Server handlers, called with the block at the payload.
    static void Server_HandleInventoryItemSelectFromClient(CMessageBlock& block);
    static void Server_HandleInventoryItemDropFromClient(CMessageBlock& block);
    static void Server_HandleInventoryItemUseFromClient(CMessageBlock& block);
    static void Server_HandleGoldDropFromClient(CMessageBlock& block);
};
