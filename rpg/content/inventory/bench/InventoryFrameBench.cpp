// One frame of a character carrying 100 items: the inventory's update (the encumbrance total
// summed afresh and compared with "CarryWeight") and every item's whole description with its
// damage text rebuilt, as the description stamp moves on each frame (the worst case; in play it
// moves every half second). The items are swords with a magic addition, so names and
// descriptions are joined ones. Reported as the frame budget of 1/30 s over the frame's time
// (`frames_per_budget`, above 1.0 the frame fits the budget). Run from a Release build.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/world/entities/EntityBase.h"

#include "platform/win32/Backend.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int    kItems      = 100;
constexpr double kFrameBudget = 1.0 / 30.0;

struct SCharacter {
    std::unique_ptr<CEntityBase> entity;
    CAICharacterProfile*         profile   = nullptr;  // the entity's
    CAIInventory*                inventory = nullptr;  // the entity's
};

SCharacter MakeCharacter()
{
    SelectBackend("headless");
    MountFuzzGameData("inventory-frame-bench");
    SCharacter made;
    made.entity = std::make_unique<CEntityBase>();
    made.entity->ResetToDefaults();
    made.profile = new CAICharacterProfile;
    made.profile->InitializeStats(false);
    made.entity->AddAI(made.profile);
    made.inventory = new CAIInventory;
    made.inventory->ResetToDefaults();
    made.entity->AddAI(made.inventory);
    CInventoryItemList& items = GetInventoryItemList();
    const CObject*      sword = items.GetAt(items.FindIndexByName("Sword", 0));
    const auto*         fire  = static_cast<const CInventoryAddition*>(GetInventoryAdditionList().GetAt(0));
    if (!sword || !fire) std::abort();
    for (int i = 0; i < kItems; ++i) {
        auto* item = static_cast<CInventoryItem*>(sword->Clone(0, 0));
        item->AddAdditionAtMinimum(*fire, 1);
        made.inventory->AddItem(item, made.entity.get());
    }
    return made;
}

void BM_HundredItemInventoryFrame(benchmark::State& state)
{
    SCharacter character = MakeCharacter();
    const CStr first     = character.inventory->GetItemAt(0)->GetWholeItemDescription(character.profile);
    if (first.Find("Burns") == -1) state.SkipWithError("the items' descriptions lack their addition's");
    double     seconds   = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AdvanceItemDescriptionStamp(1.0);
        character.inventory->Update(character.entity.get(), static_cast<float>(kFrameBudget));
        for (std::uint32_t i = 0; i < character.inventory->GetItemCount(); ++i)
            benchmark::DoNotOptimize(character.inventory->GetItemAt(i)->GetWholeItemDescription(character.profile));
        benchmark::DoNotOptimize(character.inventory->GetEncumbranceTotal());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames_per_budget"] =
        seconds > 0 ? kFrameBudget / (seconds / static_cast<double>(state.iterations())) : 0;
}
BENCHMARK(BM_HundredItemInventoryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
