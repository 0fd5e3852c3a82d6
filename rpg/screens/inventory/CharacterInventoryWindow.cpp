/*
 * Carries item and gold requests from the client to the server, with both ends of each call side
 * by side. A Send function opens a block on one of four readers and writes the payload; the
 * handler paired with that reader takes the fields out in the same order. The payload never says
 * who is asking: FindSender derives the character, inventory and profile from the session's
 * current sender. Item handlers then turn the id into an inventory index and leave the change to
 * the profile.
 */
#include "rpg/screens/inventory/CharacterInventoryWindow.h"

#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

using C = CCharacterInventoryWindow;

// One object serves both directions, opening blocks on the client and tying the call's name to its
// handler. The string is part of the protocol, so client and server must agree on it.
const CFunctionBlockReader s_Select("CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient",
                                    &C::Server_HandleInventoryItemSelectFromClient);
const CFunctionBlockReader s_Drop("CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient",
                                  &C::Server_HandleInventoryItemDropFromClient);
const CFunctionBlockReader s_Use("CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient",
                                 &C::Server_HandleInventoryItemUseFromClient);
const CFunctionBlockReader s_GoldDrop("CCharacterInventoryWindow::Server_HandleGoldDropFromClient",
                                      &C::Server_HandleGoldDropFromClient);

void SendItemCall(const CFunctionBlockReader& call, std::int32_t uniqueSelectId)
{
    // The signed id travels as its bit pattern and is cast back on arrival: -1 goes out as
    // 4294967295 and returns as -1.
    if (CMessageBlock* block = call.BeginBlockToServer()) block->WriteU32(static_cast<std::uint32_t>(uniqueSelectId));
}

// The sending player's living character with its inventory and profile.
struct SSender {
    CLayerPart*          character = nullptr;
    CAIInventory*        inventory = nullptr;
    CAICharacterProfile* profile = nullptr;
};

bool IsAlive(const CLayerPart* character)
{
    const auto* entity = dynamic_cast<const CEntityDestructable*>(character);
    return entity && entity->GetHitPoints() > 0.0f;
}

// On failure some fields of `sender` may already be filled, so use them only after a true result.
bool FindSender(SSender& sender)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks) return false;
    sender.character = CLayerHolder::GetPlayerCharacter(callbacks->GetCurrentSender());
    sender.inventory = CAIInventory::GetFromLayerPart(sender.character);
    sender.profile = CAICharacterProfile::GetFromLayerPart(sender.character);
    // IsAlive also refuses a null character, because its dynamic_cast then yields null. Zero hit
    // points count as dead.
    return sender.inventory && sender.profile && IsAlive(sender.character);
}

// Reads the item id of an item call; false when the payload is short or the sender's living
// character does not carry the item. `index` is the item's place in the inventory.
bool ReadSentItem(CMessageBlock& block, SSender& sender, std::uint32_t& index)
{
    std::uint32_t id = 0;
    if (!block.ReadU32(id) || !FindSender(sender)) return false;
    const std::int32_t found = sender.inventory->IndexOfSelectID(static_cast<std::int32_t>(id));
    // Must come before the cast, which would turn a negative result into a huge index.
    if (found < 0) return false;
    index = static_cast<std::uint32_t>(found);
    return true;
}

std::uint32_t HotKeySlotType()
{
    // Looked up on the first call and kept for the life of the process, so it relies on the entry
    // keeping its place in the list.
    static const std::uint32_t s_nHotKey = GetCharacterSlotTypeList().FindIndexByName("HotKey", 0);
    return s_nHotKey;
}

}  // namespace

void CCharacterInventoryWindow::SendInventoryItemSelect(std::int32_t uniqueSelectId, bool selected)
{
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    if (!sheet.IsAlive()) return;
    if (CMessageBlock* block = s_Select.BeginBlockToServer()) {
        block->WriteU32(static_cast<std::uint32_t>(uniqueSelectId));
        block->WriteBool(selected);
    }
    // Runs even when no block could be opened. Only this item is marked: after equipping a
    // two-handed weapon, the hand item still shows as equipped until the server's sheet arrives.
    if (CInventoryClientData* inventory = sheet.GetPlayersInventory())
        if (CInventoryClientItem* item = inventory->FindItemByUniqueSelectID(uniqueSelectId)) item->SetSelected(selected);
}

void CCharacterInventoryWindow::SendInventoryItemDrop(std::int32_t uniqueSelectId) { SendItemCall(s_Drop, uniqueSelectId); }

void CCharacterInventoryWindow::SendInventoryItemUse(std::int32_t uniqueSelectId) { SendItemCall(s_Use, uniqueSelectId); }

// The call has no fields, so opening the block is all there is to do.
void CCharacterInventoryWindow::SendGoldDrop() { s_GoldDrop.BeginBlockToServer(); }

void CCharacterInventoryWindow::UseOrEquipInventoryItem(std::int32_t uniqueSelectId)
{
    const CInventoryClientData* inventory = GetLocalInventoryClientData();
    const CInventoryClientItem* item = inventory ? inventory->FindItemByUniqueSelectID(uniqueSelectId) : nullptr;
    if (!item) return;
    if (item->GetSlotUsedIn() == HotKeySlotType()) {
        SendItemCall(s_Use, uniqueSelectId);
        return;
    }
    // Sends true every time, so repeating it never unequips. Unlike SendInventoryItemSelect, it
    // leaves the local copy unmarked.
    if (CMessageBlock* block = s_Select.BeginBlockToServer()) {
        block->WriteU32(static_cast<std::uint32_t>(uniqueSelectId));
        block->WriteBool(true);
    }
}

void CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient(CMessageBlock& block)
{
    std::uint32_t id = 0;
    if (!block.ReadU32(id)) return;
    bool selected = false;
    // The result is covered by WasShortRead below. Without that test, a payload ending after the
    // id would leave `selected` false and unequip the item.
    block.ReadBool(selected);
    SSender       sender;
    if (block.WasShortRead() || !FindSender(sender)) return;
    const std::int32_t index = sender.inventory->IndexOfSelectID(static_cast<std::int32_t>(id));
    if (index < 0) return;
    if (selected)
        sender.profile->EquipItem(*sender.inventory, static_cast<std::uint32_t>(index), CAICharacterProfile::kFirstEmptySlot);
    else
        sender.profile->UnequipItem(*sender.inventory, static_cast<std::uint32_t>(index));
}

void CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient(CMessageBlock& block)
{
    SSender       sender;
    std::uint32_t index = 0;
    // ReadSentItem succeeds only with a living character, so the pointer is not null here.
    if (ReadSentItem(block, sender, index)) sender.profile->DropItem(index, sender.character->GetMap(), sender.character);
}

void CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient(CMessageBlock& block)
{
    SSender       sender;
    std::uint32_t index = 0;
    if (ReadSentItem(block, sender, index)) sender.profile->UseItem(index, sender.character);
}

void CCharacterInventoryWindow::Server_HandleGoldDropFromClient(CMessageBlock&)
{
    SSender sender;
    // FindSender has to run first, since it fills in the character that the dialog test needs.
    if (!FindSender(sender) || GetDialogInProgress(sender.character)) return;
    // The request carries no amount; what happens is up to the canned action run on the character.
    ExecuteCannedAction("Pressed Gold Button Action", sender.character);
}
