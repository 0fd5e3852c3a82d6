// Reads arbitrary bytes as an item, a saved inventory, a magic addition or an item generator with
// the text object reader, over fixed game data (FuzzGameData.h). An item that loads builds its
// names and descriptions (also twice across a stamp, so a saved damage span is used), gives its
// stack size and its picture; an inventory that loads is walked, weighed, consumed from, searched
// by select id and emptied; an addition is priced and applied to a sword; a generator makes items
// on a stream seeded by the first byte. The first byte also chooses the stack size, the money, the
// level and the select id looked for.
// Inputs up to 64 KiB: an inventory of a few dozen items with their plug-ins.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryItemGenerator.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void ExerciseItem(CInventoryItem& item, std::uint8_t choice)
{
    item.GetWholeItemDisplayName();
    item.GetWholeItemDescription(nullptr);
    AdvanceItemDescriptionStamp(1.0);
    item.GetDescriptionWithWeight(nullptr);
    item.GetInventoryWindowImage();
    item.IsQuestItem();
    item.SetStackSize(choice % 40 - 5);
    if (item.GetEncumbrance() < 0) std::abort();
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CInventoryItem::GetStaticClassInfo())) {
        ExerciseItem(static_cast<CInventoryItem&>(*object), choice);
    } else if (object->IsKindOf(CAIInventory::GetStaticClassInfo())) {
        auto& inventory = static_cast<CAIInventory&>(*object);
        for (std::uint32_t i = 0; i < inventory.GetItemCount(); ++i)
            if (CInventoryItem* item = inventory.GetItemAt(i)) ExerciseItem(*item, choice);
        if (inventory.GetEncumbranceTotal() < 0) std::abort();
        const std::int32_t index = inventory.IndexOfSelectID(CAIInventory::kFirstSelectID + choice % 8);
        if (index >= 0) inventory.RemoveInstances(inventory.GetItemAt(static_cast<std::uint32_t>(index)), choice, nullptr);
        inventory.GetItemAt(inventory.GetItemCount());
        inventory.DeleteAllItems(nullptr);
    } else if (object->IsKindOf(CInventoryAddition::GetStaticClassInfo())) {
        auto& addition = static_cast<CInventoryAddition&>(*object);
        float cost = 0.0f;
        addition.GetAmountForMoney(choice * 10.0f - 100.0f, &cost);
        addition.GetFilledDescription();
        CInventoryItemList& items = GetInventoryItemList();
        std::unique_ptr<CInventoryItem> sword(
            static_cast<CInventoryItem*>(items.GetAt(items.FindIndexByName("Sword", 0))->Clone(0, 0)));
        sword->AddAdditionForMoney(addition, choice * 10.0f, choice % 3);
        ExerciseItem(*sword, choice);
    } else if (object->IsKindOf(CInventoryItemGenerator::GetStaticClassInfo())) {
        auto& generator = static_cast<CInventoryItemGenerator&>(*object);
        g_FirstRandom.Seed(choice);
        std::unique_ptr<CInventoryItem> base(generator.CreateBaseItem(nullptr));
        std::unique_ptr<CInventoryItem> generated(generator.Generate(nullptr, static_cast<float>(choice % 12) - 1.0f));
        if (generated) ExerciseItem(*generated, choice);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("items-from-text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
