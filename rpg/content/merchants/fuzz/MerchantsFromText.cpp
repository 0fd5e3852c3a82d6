// Reads arbitrary bytes as a merchant, a level of difficulty or the old chance-drop action with
// the text object reader, over fixed game data (FuzzGameData.h). A merchant that loads restocks
// a stock part of its own on a stream seeded by the first byte, and the stock is copied for a
// viewer as the character sheet does, at a price factor the first byte chooses; every entry
// must lie in the ranges the copy sends. A level's fractions must lie in 0 to 3. A chance-drop
// action runs around a part and must end.
// Inputs up to 64 KiB: a merchant with a few dozen stock lines and their generators.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/ActionInventoryItemGenerator.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/LevelOfDifficulty.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/world/entities/EntityBase.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

CEntityBase* g_pViewer = nullptr;  // kept to the end with its profile

bool InRange(float value) { return value >= 0.0f && value <= 3.0f; }

void CheckCopy(const CInventoryClientData& copy)
{
    if (copy.GetMoney() < 0) std::abort();
    for (std::uint32_t i = 0; i < copy.GetItemCount(); ++i) {
        const CInventoryClientItem* item = copy.GetItem(i);
        if (!item || item->GetPrice() < 0 || item->GetPrice() > 10000000 || item->GetBaseValue() < 0 ||
            item->GetQuantity() < -1 || item->GetQuantity() > 1022 ||
            copy.FindItemByUniqueSelectID(item->GetUniqueSelectID()) == nullptr)
            std::abort();
    }
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CMerchantAI::GetStaticClassInfo())) {
        CEntityBase stock;
        stock.ResetToDefaults();
        auto* merchant = static_cast<CMerchantAI*>(object.release());
        stock.AddAI(merchant);
        g_FirstRandom.Seed(choice);
        merchant->Restock(&stock);
        CInventoryClientData copy;
        copy.ResetToDefaults();
        copy.Fill(&stock, static_cast<float>(choice) * 0.25f - 8.0f, g_pViewer, true);
        CheckCopy(copy);
        copy.Fill(&stock, 1.0f, g_pViewer, true);
        CheckCopy(copy);
    } else if (object->IsKindOf(CLevelOfDifficulty::GetStaticClassInfo())) {
        const auto& level = static_cast<const CLevelOfDifficulty&>(*object);
        if (!InRange(level.GetEnemyDamagePercent()) || !InRange(level.GetPlayerDamagePercent()) ||
            !InRange(level.GetWeaponDrainPercent()) || !InRange(level.GetWeaponGetPickupPercent()) ||
            !InRange(level.GetShieldDrainPercent()) || !InRange(level.GetShieldGetPickupPercent()))
            std::abort();
    } else if (object->IsKindOf(CActionInventoryItemGenerator::GetStaticClassInfo())) {
        CEntityBase trigger;
        trigger.ResetToDefaults();
        g_FirstRandom.Seed(choice);
        static_cast<CActionInventoryItemGenerator&>(*object).Execute(nullptr, &trigger, nullptr, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("merchants-from-text");
    g_pViewer = new CEntityBase;
    g_pViewer->ResetToDefaults();
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    g_pViewer->AddAI(profile);
    profile->InitializeStats(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
