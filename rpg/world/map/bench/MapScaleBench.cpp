// How map operations grow with the number of parts: each is run on one 4096 x 4096 map holding
// 1,000, 10,000 and 100,000 parts (40 x 40 squares at random places; every name shared by four
// parts), loaded from its ".kiv" file, against a reference that does linear work on the same
// map:
//   - the whole-map area query, UpdateParts over every part and a later update over four views,
//     each against one visit of every part in a random order (reading its flags and position: the
//     cost of touching each part once) of the same long-loaded map;
//   - the first map update after a load (four views) against the same visit of a map loaded just
//     before it: each side loads its own copy of the map and times only its work on it, so both
//     start from the caches a load leaves (the parts it just wrote still cached where they fit;
//     the reference also lists its parts with the whole-map query before it times its visit);
//   - 1,000 name queries (loose names, four matches each) against the same look-ups in a
//     std::unordered_multimap keyed by the folded name;
//   - loading the map file against reading its bytes raw.
// Both sides get their inputs through pointers the compiler cannot see through (Opaque) and take
// turns at running first; each side's time at a size is its fastest run, as other work on a shared
// machine only ever adds to a run. Counters, for each size N (1k, 10k, 100k): ref_over_ours_N is
// the reference's time over ours; ns_per_part_N our time over the number of parts; growth_to_N is
// our time at N over our time at a tenth of N, and relative_growth_to_N the same over the
// reference's growth. Visiting 100,000 parts in a random order misses the caches that 10,000
// parts still fit, so the reference itself grows by more than 10 there: an operation is linear or
// better in parts when its relative growth stays at or below about 1 (it grows no faster than one
// visit of every part).
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int                        kMapSize = 4096;
constexpr std::array<int, 3>         kSizes = {1000, 10000, 100000};
constexpr std::array<const char*, 3> kSizeNames = {"1k", "10k", "100k"};
constexpr int                        kNameQueries = 1000;
const std::vector<POINT>             kViews = {{0, 0}, {1600, 400}, {3200, 2400}, {800, 3400}};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string MapFileOf(int size) { return "Levels/Scale" + std::to_string(size) + ".kiv"; }

std::string NameOf(int part, int size) { return "Guard " + std::to_string(part % (size / 4)); }

// Writes the map file of each size, once.
void MakeMapFiles()
{
    static const bool made = [] {
        EnterMapBenchFolder();
        bool written = true;
        for (int size : kSizes) {
            CLayer map;
            map.SetSize(kMapSize, kMapSize);
            std::mt19937 random(7);
            std::uniform_int_distribution<int> place(0, kMapSize - CMapBenchPart::kSize - 1);
            for (int i = 0; i < size; ++i) {
                auto* part = new CMapBenchPart;
                part->ResetToDefaults();
                part->SetName(NameOf(i, size).c_str());
                part->SetPosition(static_cast<float>(place(random)), static_cast<float>(place(random)));
                map.AddLayerPart(part);
            }
            written = map.SaveToFile(MapFileOf(size).c_str(), true) && written;
        }
        return written;
    }();
    (void)made;
}

void LoadInto(CLayer& map, int size)
{
    CObjectFileStream stream;
    stream.Open(MapFileOf(size).c_str(), kOpenRead | kOpenIntoMemory, true);
    map.LoadFromStream(stream);
    benchmark::DoNotOptimize(map.GetSaveData().GetWidth());
}

// A loaded map of the size, its parts in the grid's order and in a random one.
struct SScaleMap {
    CLayer                   map;
    CObjectList              all;
    std::vector<CLayerPart*> shuffled;

    explicit SScaleMap(int size)
    {
        LoadInto(map, size);
        map.GetSortList().AreaQuery(all, nullptr, RectKind::kSorting, 0, 0, 0);
        for (std::uint32_t i = 0; i < all.GetCount(); ++i) shuffled.push_back(static_cast<CLayerPart*>(all[i]));
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    }
    ~SScaleMap() { all.Clear(); }
};

// The loaded maps, made once and shared by the benchmarks that leave them as they found them.
SScaleMap& MapOfSize(std::size_t index)
{
    static std::array<std::unique_ptr<SScaleMap>, kSizes.size()> maps;
    if (!maps[index]) {
        MakeMapFiles();
        maps[index] = std::make_unique<SScaleMap>(kSizes[index]);
    }
    return *maps[index];
}

// The linear reference: one visit of every part, in a random order.
[[gnu::noinline]] std::uint64_t VisitEveryPart(CLayerPart* const* parts, std::size_t count)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += parts[i]->GetFlags() + static_cast<std::uint32_t>(parts[i]->GetXInt());
    return sum;
}

double TimeVisitEveryPart(const SScaleMap& scale)
{
    CLayerPart* const* parts = bench::Opaque(scale.shuffled.data());
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(VisitEveryPart(parts, scale.shuffled.size()));
    return SecondsSince(start);
}

// Runs ours(size index) and reference(size index), each answering the seconds it timed, at every
// size in every iteration, the side that goes first alternating; reports the counters above
// from each side's fastest run at each size.
template <class Ours, class Reference>
void RunAtEverySize(benchmark::State& state, Ours ours, Reference reference)
{
    std::array<double, kSizes.size()> oursSeconds, referenceSeconds;
    oursSeconds.fill(1e30);
    referenceSeconds.fill(1e30);
    bool oursFirst = true;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            if (oursFirst) {
                oursSeconds[i] = std::min(oursSeconds[i], ours(i));
                referenceSeconds[i] = std::min(referenceSeconds[i], reference(i));
            } else {
                referenceSeconds[i] = std::min(referenceSeconds[i], reference(i));
                oursSeconds[i] = std::min(oursSeconds[i], ours(i));
            }
        }
        oursFirst = !oursFirst;
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        state.counters[std::string("ref_over_ours_") + kSizeNames[i]] =
            oursSeconds[i] > 0 ? referenceSeconds[i] / oursSeconds[i] : 0;
        state.counters[std::string("ns_per_part_") + kSizeNames[i]] = oursSeconds[i] * 1e9 / kSizes[i];
        if (i > 0 && oursSeconds[i - 1] > 0 && referenceSeconds[i - 1] > 0 && referenceSeconds[i] > 0) {
            const double growth = oursSeconds[i] / oursSeconds[i - 1];
            state.counters[std::string("growth_to_") + kSizeNames[i]] = growth;
            state.counters[std::string("relative_growth_to_") + kSizeNames[i]] =
                growth / (referenceSeconds[i] / referenceSeconds[i - 1]);
        }
    }
}

void BM_WholeMapQueryAtScale(benchmark::State& state)
{
    CObjectList found;
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            CSortList2D& list = *bench::Opaque(&MapOfSize(i).map.GetSortList());
            const Clock::time_point start = Clock::now();
            list.AreaQuery(found, nullptr, RectKind::kSorting, 0, 0, 0);
            benchmark::DoNotOptimize(found.GetCount());
            return SecondsSince(start);
        },
        [&](std::size_t i) { return TimeVisitEveryPart(MapOfSize(i)); });
    found.Clear();
}
BENCHMARK(BM_WholeMapQueryAtScale)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FirstUpdateAfterLoadAtScale(benchmark::State& state)
{
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            MakeMapFiles();
            CLayer map;
            LoadInto(map, kSizes[i]);
            const std::vector<POINT>* views = bench::Opaque(&kViews);
            const Clock::time_point start = Clock::now();
            map.Update(*views, 1.0f / 30);
            benchmark::ClobberMemory();
            return SecondsSince(start);
        },
        [&](std::size_t i) {
            MakeMapFiles();
            const SScaleMap fresh(kSizes[i]);
            return TimeVisitEveryPart(fresh);
        });
}
BENCHMARK(BM_FirstUpdateAfterLoadAtScale)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_UpdatePartsAtScale(benchmark::State& state)
{
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            SScaleMap& scale = *bench::Opaque(&MapOfSize(i));
            const Clock::time_point start = Clock::now();
            scale.map.GetSortList().UpdateParts(scale.all, 1.0f / 30);
            benchmark::ClobberMemory();
            return SecondsSince(start);
        },
        [&](std::size_t i) { return TimeVisitEveryPart(MapOfSize(i)); });
}
BENCHMARK(BM_UpdatePartsAtScale)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UpdateFourViewsAtScale(benchmark::State& state)
{
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            SScaleMap& scale = MapOfSize(i);
            const std::vector<POINT>* views = bench::Opaque(&kViews);
            const Clock::time_point start = Clock::now();
            scale.map.Update(*views, 1.0f / 30);
            benchmark::ClobberMemory();
            return SecondsSince(start);
        },
        [&](std::size_t i) { return TimeVisitEveryPart(MapOfSize(i)); });
}
BENCHMARK(BM_UpdateFourViewsAtScale)->Iterations(20)->Unit(benchmark::kMillisecond);

// A name as the loose comparison sees it: upper case, blanks collapsed, none at either end.
std::string Folded(const char* text)
{
    std::string out;
    for (; *text; ++text)
        if (*text != ' ' || (!out.empty() && out.back() != ' '))
            out += static_cast<char>(ToUpperAscii(static_cast<unsigned char>(*text)));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void BM_NameQueriesAtScale(benchmark::State& state)
{
    struct SNames {
        std::vector<std::string>                          queries;
        std::unordered_multimap<std::string, CLayerPart*> byName;
    };
    std::array<SNames, kSizes.size()> names;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        std::mt19937 random(3);
        for (int q = 0; q < kNameQueries; ++q)
            names[i].queries.push_back("  guard   " + std::to_string(random() % (kSizes[i] / 4)) + " ");
        for (CLayerPart* part : MapOfSize(i).shuffled) names[i].byName.emplace(Folded(part->GetName()), part);
    }
    CObjectList found;
    std::size_t total = 0, reference = 0;
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            CSortList2D&                    list = MapOfSize(i).map.GetSortList();
            const std::vector<std::string>* queries = bench::Opaque(&names[i].queries);
            const Clock::time_point start = Clock::now();
            for (const std::string& name : *queries) {
                list.NameQuery(found, name.c_str(), 0, 0, 0);
                total += found.GetCount();
            }
            benchmark::ClobberMemory();
            return SecondsSince(start);
        },
        [&](std::size_t i) {
            const SNames* own = bench::Opaque(&names[i]);
            const Clock::time_point start = Clock::now();
            for (const std::string& name : own->queries) {
                const auto range = own->byName.equal_range(Folded(name.c_str()));
                for (auto it = range.first; it != range.second; ++it) reference += it->second != nullptr;
            }
            benchmark::ClobberMemory();
            return SecondsSince(start);
        });
    found.Clear();
    state.counters["same_answers"] = total == reference;
}
BENCHMARK(BM_NameQueriesAtScale)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MapLoadAtScale(benchmark::State& state)
{
    MakeMapFiles();
    RunAtEverySize(
        state,
        [&](std::size_t i) {
            CLayer map;
            const Clock::time_point start = Clock::now();
            LoadInto(map, kSizes[i]);
            return SecondsSince(start);
        },
        [&](std::size_t i) {
            const Clock::time_point start = Clock::now();
            CFileStream stream;
            stream.Open(MapFileOf(kSizes[i]).c_str(), kOpenRead);
            std::vector<char> bytes(static_cast<std::size_t>(stream.GetSize()));
            benchmark::DoNotOptimize(stream.Read(bytes.data(), static_cast<int>(bytes.size())));
            benchmark::ClobberMemory();
            return SecondsSince(start);
        });
}
BENCHMARK(BM_MapLoadAtScale)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
