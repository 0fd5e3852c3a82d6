// sort_time_over_rebuild: the inventory item list rebuilt for 60 items of five slot types and
// four grouping categories (the filter, the sort, a button each, the rows at each slot change
// and their merges), against a std::sort of the same 60 sort keys. Both take their inputs
// through values hidden from the compiler; the pair timer alternates their order.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/InventoryItemFilters.h"
#include "rpg/screens/inventory/bench/InventoryBenchData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using inventory_bench::kItems;

void ItemListRebuildAgainstSort(benchmark::State& state)
{
    inventory_bench::PlayerWithItems player;
    const auto owner = std::make_unique<CCharacterInventoryWindow>(nullptr, CCharacterInventoryWindow::kPlayersInventory,
                                                                  CCharacterInventoryWindow::kInventoryMode);
    const CInventoryClientData* own = GetLocalInventoryClientData();
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;
    std::vector<Key> keys;
    for (std::uint32_t i = 0; own && i < own->GetItemCount(); ++i)
        keys.emplace_back(own->GetItem(i)->GetGroupingCategory(), own->GetItem(i)->GetImage(),
                          own->GetItem(i)->GetUniqueSelectID());
    if (keys.size() != static_cast<std::size_t>(kItems)) {
        state.SkipWithError("the sheet does not hold the items");
        return;
    }
    std::vector<Key>           sorted(keys.size());
    CCharacterInventoryWindow* list = owner.get();
    InventoryItemFilter        filter = &IsAnyItem;
    ReportSpeedRatio(
        state, "sort_time_over_rebuild",
        [&] {
            bench::Hide(list);
            bench::Hide(filter);
            list->SetFilter(filter);
            benchmark::ClobberMemory();
        },
        [&] {
            const std::vector<Key>* source = &keys;
            bench::Hide(source);
            std::copy(source->begin(), source->end(), sorted.begin());
            std::sort(sorted.begin(), sorted.end());
            benchmark::ClobberMemory();
        });
    if (list->GetItemButtons().size() != static_cast<std::size_t>(kItems)) state.SkipWithError("the list does not show the items");
}
BENCHMARK(ItemListRebuildAgainstSort);

}  // namespace
