// Reads arbitrary bytes as a saved character (an entity with its profile and inventory, in the
// saved-game text form whose equipment slots refer to inventory items by object id) over fixed
// game data (FuzzGameData.h), then equips, reads, drops and deletes the carried items as the
// first byte chooses, also with indexes past the lists, reading every equipped item after each
// step (slots naming freed items show under the sanitizers). Fatal reports of bad data end the
// run of one input, never the fuzzer.
// Inputs up to 64 KiB: a character with a few dozen items and their equipment.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/world/entities/EntityBase.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Reads every equipped item, so that the sanitizers see a slot naming a freed object.
void ReadSlots(const CAICharacterProfile& profile)
{
    const std::uint32_t types = GetCharacterSlotTypeList().GetCount() + 1;
    for (std::uint32_t type = 0; type < types; ++type)
        for (std::uint32_t slot = 0; slot < 4; ++slot)
            if (CInventoryItem* item = profile.GetEquippedItem(type, slot)) item->GetWholeItemDisplayName();
}

void Exercise(std::uint8_t choice, CEntityBase& character)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&character);
    CAIInventory*        inventory = CAIInventory::GetFromLayerPart(&character);
    if (!profile) return;
    ReadSlots(*profile);
    CAICharacterProfile::GetWeaponInUse(&character);
    if (!inventory) return;
    const std::uint32_t count = inventory->GetItemCount();
    for (std::uint32_t i = 0; i < count + 2; ++i) {
        profile->EquipItem(*inventory, i, (choice & 1) ? CAICharacterProfile::kFirstEmptySlot : i % 3);
        ReadSlots(*profile);
    }
    CAICharacterProfile::GetWeaponInUse(&character);
    inventory->GetEncumbranceTotal();
    if (choice & 2) inventory->DropItemAt(choice % (count + 1), nullptr, &character);
    if (choice & 4) profile->UnequipItem(*inventory, choice % (count + 1));
    if (choice & 8) inventory->DeleteItem(inventory->GetItemAt(0), &character);
    ReadSlots(*profile);
    if (choice & 16) inventory->DeleteAllItems(&character);
    ReadSlots(*profile);
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    void* copy = ::operator new(size ? size : 1);
    std::memcpy(copy, data, size);
    CEntityBase character;
    character.ResetToDefaults();
    bool loaded = false;
    {
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(copy, static_cast<int>(size), true), kOpenRead, false);
        loaded = character.LoadFromStream(stream);
        stream.Close();  // resolves the slots' references
    }
    if (loaded) Exercise(choice, character);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("saved-character-from-text");
    GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
