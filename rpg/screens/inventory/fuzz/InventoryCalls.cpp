// Feeds the server's four inventory handlers as player 1's message: the first byte picks the call,
// the rest is its payload. Player 1 carries a hand item and a two-handed weapon, player 0 a hand
// item. Whatever arrives, player 0's inventory and equipment stay as they were, player 1 never
// carries more than it had, and reading ends with an answer, never with the process's exit.
// Inputs up to 4 KiB.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The first input byte modulo 4 indexes this table, so byte 5 picks the drop call. Reordering the
// entries changes what saved inputs mean, and a new entry needs the modulus changed too.
constexpr const char* kCalls[] = {
    "CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient",
    "CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient",
    "CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient",
    "CCharacterInventoryWindow::Server_HandleGoldDropFromClient",
};

CLayerHolder* g_pGame = nullptr;  // kept to the end
// Indexed by player number: the characters join the game's player list in this same order, which
// makes entry 1 the sender's.
CLayerPart*   g_pCharacters[2] = {};

// Loads the item from object text, so slot and hands are written as the data files spell them. A
// failed load aborts, since the checks after the call count on the items being there.
void Carry(CLayerPart* character, const char* slot, const char* hands)
{
    std::string text = std::string("CInventoryItem\n{\nSlot Used In=") + slot + "\nNumber Hands Needed=" + hands +
                       "\n}\n";
    CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
    CObject* item = LoadObjectFromBuffer(bytes, 0, nullptr);
    if (!item || !item->IsKindOf(CInventoryItem::GetStaticClassInfo())) std::abort();
    CAIInventory::GetFromLayerPart(character)->AddItem(static_cast<CInventoryItem*>(item), character);
}

// Dereferences without a test because LLVMFuzzerInitialize gives both characters an inventory;
// player must be 0 or 1.
CAIInventory& InventoryOf(std::uint32_t player) { return *CAIInventory::GetFromLayerPart(g_pCharacters[player]); }

}  // namespace

// libFuzzer calls this once, before the first input. The game data is mounted before the slot type
// list is pointed at its folder, and the characters made here serve every later input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("inventory-calls");
    GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    g_pGame = new CTestLayerHolder(800, 600);
    // Taken by reference so that the assignment fills the global array.
    for (CLayerPart*& character : g_pCharacters) {
        character = new CEntityWalking;  // kept to the end with its AIs
        character->ResetToDefaults();
        character->AddAI(new CAICharacterProfile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        character->AddAI(inventory);
        g_pGame->GetPlayerCharacters().Add(character);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One byte is enough: it picks the call and leaves an empty payload.
    if (size < 1 || size > 4096) return 0;
    const CFunctionBlockReader* call = CFunctionBlockReader::Find(kCalls[data[0] % 4]);
    if (!call) std::abort();
    // The characters outlive each input, so both are emptied and unequipped first; otherwise a
    // result would depend on earlier inputs and a crash could not be replayed from its input
    // alone.
    for (std::uint32_t player = 0; player < 2; ++player) {
        CAIInventory& inventory = InventoryOf(player);
        while (inventory.GetItemCount() > 0) inventory.DeleteItem(inventory.GetItemAt(0), g_pCharacters[player]);
        CAICharacterProfile::GetFromLayerPart(g_pCharacters[player])->ResetEquipmentSlots();
    }
    Carry(g_pCharacters[0], "Hand", "One");
    Carry(g_pCharacters[1], "Hand", "One");
    Carry(g_pCharacters[1], "Weapon", "Two");
    // The block's opening is written by the real sending code and only the payload is arbitrary,
    // so the input's bytes are spent on the handler's reading and not on a call name that would
    // have to match.
    CMessageBlock toServer;
    toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    if (!toServer.BeginBlock(*call, call->GetDeliveryMode())) std::abort();
    toServer.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    // Set before reading, because the handlers take the player they act for from the session's
    // current sender and not from the payload.
    g_pGame->GetSessionCallbacks().SetCurrentSender(1);
    ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize());
    CAICharacterProfile* other = CAICharacterProfile::GetFromLayerPart(g_pCharacters[0]);
    // Player 1's count may fall, as a drop or a use can remove an item, but may not pass the two
    // it was given; player 0 must still have exactly one. An abort is what libFuzzer records as a
    // finding.
    if (InventoryOf(0).GetItemCount() != 1 || InventoryOf(1).GetItemCount() > 2) std::abort();
    // Player 0's slots were reset above and its item was only carried, so anything equipped here
    // came from player 1's message.
    for (std::uint32_t type = 0; type < GetCharacterSlotTypeList().GetCount(); ++type)
        if (other->GetEquippedItem(type, 0)) std::abort();
    return 0;
}
