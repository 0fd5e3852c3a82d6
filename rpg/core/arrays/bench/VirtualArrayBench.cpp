// Look-up by name in a virtual array of 2000 resource-like names ("Folder07/Item0123"): with the
// right hint, by binary search in a sorted list, and by linear search, against
// std::unordered_map<std::string, index> on the same names. Every look-up runs over all names
// in a shuffled order. The map compares case-sensitively, the array case-insensitively.

#include "rpg/core/arrays/NamedValueArray.h"
#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kNames = 2000;

struct SNames {
    // A name's position in this sorted vector is also its index in the list and its value in the
    // map, so one shuffled index serves as name, correct hint and expected answer.
    std::vector<std::string>                 sorted;
    std::vector<std::uint32_t>               order;  // the look-up order, shuffled
    CNamedValueArray                         list;
    std::unordered_map<std::string, std::uint32_t> map;

    SNames()
    {
        char name[32];
        for (int i = 0; i < kNames; ++i) {
            // For i = 123 this gives "Folder01/Item0123". The longest names have 17 characters,
            // well within the buffer.
            std::snprintf(name, sizeof name, "Folder%02d/Item%04d", i / 100, i);
            sorted.emplace_back(name);
        }
        // Sorting must use the list's own case-insensitive order, because FindAll later marks the
        // list sorted and binary search relies on that order.
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return CompareItemNames(a.c_str(), b.c_str()) < 0;
        });
        for (std::uint32_t i = 0; i < sorted.size(); ++i) {
            list.Add(sorted[i].c_str(), i);
            map.emplace(sorted[i], i);
            order.push_back(i);
        }
        // The fixed seed gives the hinted, binary, linear and map passes the same order to walk.
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
    }
};

// Built on the first call and shared by the benchmarks from then on. The list's sorted flag
// therefore survives from one benchmark to the next.
SNames& Names()
{
    static SNames names;
    return names;
}

// Looks up the 2000 names once and returns the sum of their indices, 1999000 when each is found,
// so that the look-ups have a result the caller can keep alive.
std::uint32_t FindAll(bool sorted, bool hinted)
{
    SNames& n = Names();
    // Set on each pass, since the shared list may still carry the flag of another benchmark.
    n.list.SetSorted(sorted);
    std::uint32_t sum = 0;
    for (std::uint32_t i : n.order)
        sum += n.list.FindIndexByName(n.sorted[i].c_str(), hinted ? i : kNoIndex);
    return sum;
}

std::uint32_t FindAllInMap()
{
    SNames& n = Names();
    std::uint32_t sum = 0;
    // The result of find is dereferenced unchecked: the names come from the vector that filled the
    // map.
    for (std::uint32_t i : n.order)
        sum += n.map.find(n.sorted[i])->second;
    return sum;
}

void BM_Hinted(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAll(false, true));
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Hinted);

void BM_Binary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAll(true, false));
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Binary);

void BM_Linear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAll(false, false));
    state.SetItemsProcessed(state.iterations() * kNames);
}
// Without a hint a name is met after about 1000 comparisons on average, so one pass makes about
// two million; hence milliseconds.
BENCHMARK(BM_Linear)->Unit(benchmark::kMillisecond);

void BM_UnorderedMap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindAllInMap());
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_UnorderedMap);

void BM_HintedOverMap(benchmark::State& state)
{
    ReportSpeedRatio(state, "map_over_hinted", [] { benchmark::DoNotOptimize(FindAll(false, true)); },
                     [] { benchmark::DoNotOptimize(FindAllInMap()); });
}
BENCHMARK(BM_HintedOverMap);

void BM_BinaryOverMap(benchmark::State& state)
{
    ReportSpeedRatio(state, "map_over_binary", [] { benchmark::DoNotOptimize(FindAll(true, false)); },
                     [] { benchmark::DoNotOptimize(FindAllInMap()); });
}
BENCHMARK(BM_BinaryOverMap);

}  // namespace
