// Feeds the client's handler of "CNetPlayerInfoQURN::Client_ReciveCharacterData" over a local
// copy that holds a sheet whose two inventory copies are filled (the baseline: a hero with two
// swords trading with a merchant of three): the first byte chooses between the input as the
// whole body and a real change message (a sword sold, money earned) cut to the input's length.
// Whatever arrives, every entry of both copies lies in the ranges the copy sends, can be found by
// its select id, and reading ends with an answer, never with the process's exit.
// Inputs up to 64 KiB: a body of a sheet whose copies hold a few hundred entries.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/fuzz/SheetChangeInput.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CCharacterClientData> g_pBaseline;
std::vector<std::uint8_t>             g_Change;  // the baseline's change after a sale

void CheckCopy(const CInventoryClientData* copy)
{
    if (!copy) return;
    if (copy->GetMoney() < 0 || copy->GetMoney() > 50000000) std::abort();
    for (std::uint32_t i = 0; i < copy->GetItemCount(); ++i) {
        const CInventoryClientItem* item = copy->GetItem(i);
        if (!item) continue;
        if (item->GetPrice() < 0 || item->GetPrice() > 10000000 || item->GetQuantity() < -1 ||
            item->GetQuantity() > 1022 || !copy->FindItemByUniqueSelectID(item->GetUniqueSelectID()))
            std::abort();
    }
}

CInventoryItem* Sword()
{
    CInventoryItemList& items = GetInventoryItemList();
    return static_cast<CInventoryItem*>(items.GetAt(items.FindIndexByName("Sword", 0))->Clone(0, 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("inventory-copies-read");
    // Both parts are kept to the end with their AIs.
    auto* hero = new CEntityWalking;
    hero->ResetToDefaults();
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    hero->AddAI(profile);
    profile->InitializeStats(false);
    auto* carried = new CAIInventory;
    carried->ResetToDefaults();
    hero->AddAI(carried);
    auto* stock = new CEntityWalking;
    stock->ResetToDefaults();
    auto* merchant = new CMerchantAI;
    merchant->ResetToDefaults();
    stock->AddAI(merchant);
    auto* goods = new CAIInventory;
    goods->ResetToDefaults();
    stock->AddAI(goods);
    for (int i = 0; i < 2; ++i) carried->AddItem(Sword(), hero);
    for (int i = 0; i < 3; ++i) goods->AddItem(Sword(), nullptr);
    auto* session = new CMerchantSessionInProgress;
    session->ResetToDefaults();
    session->Set(stock, nullptr, nullptr);
    SetMerchantSession(*hero, session);
    g_pBaseline = std::make_unique<CCharacterClientData>();
    g_pBaseline->FillFromCharacter(*profile, hero);
    goods->AddItem(carried->RemoveItemAt(0, hero), nullptr);
    carried->SetMoney(120.0f);
    CCharacterClientData sold;
    sold.FillFromCharacter(*profile, hero);
    g_Change = SheetChange(sold, *g_pBaseline);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!ReadSheetInput(data, size, *g_pBaseline, g_Change)) return 0;
    CheckCopy(GetLocalInventoryClientData());
    CheckCopy(GetLocalMerchantInventoryClientData());
    return 0;
}
