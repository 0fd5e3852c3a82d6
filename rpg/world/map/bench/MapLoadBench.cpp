// Map loading and the map update, against plain references:
//   - a 4096 x 4096 map of 5,000 parts loaded from its ".kiv" file with its way-point cache,
//     and without it (the graph calculated and the cache written), against reading the file's
//     bytes raw (the floor any load stands on);
//   - one update step of that map around four views against the 1/30 s an update may take;
//   - the fix-ups a fresh load brings that map's parts up to date with, against loading it.
// Counters: raw_read_over_load is the raw read's time over the load's (how close the load comes
// to just reading the bytes); frame_over_step is how many steps fit in 1/30 s; load_over_fixups
// is the load's time over the fix-ups' (how little the fix-ups add to a fresh load).
#include "bench/PairTimer.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int         kMapSize = 4096;
constexpr int         kParts = 5000;
constexpr const char* kMapFile = "Levels/Big.kiv";
constexpr const char* kCacheFile = "Cache/Levels/Big.way";

// A folder of its own holding the map file, made once.
void MakeMapFile()
{
    static const bool made = [] {
        EnterMapBenchFolder();
        return WriteBenchMap(kMapFile, "Big", kMapSize, kParts);
    }();
    (void)made;
}

void LoadInto(CLayer& map)
{
    CObjectFileStream stream;
    stream.Open(kMapFile, kOpenRead | kOpenIntoMemory, true);
    map.LoadFromStream(stream);
    benchmark::DoNotOptimize(map.GetSaveData().GetWidth());
}

// The parts the map holds, as a counter that shows the load read them all.
double CountParts(CLayer& map)
{
    CObjectList parts;
    map.GetSortList().AreaQuery(parts, nullptr, RectKind::kSorting, 0, 0, 0);
    const double count = parts.GetCount();
    parts.Clear();
    return count;
}

void ReadRaw()
{
    CFileStream stream;
    stream.Open(kMapFile, kOpenRead);
    std::vector<char> bytes(static_cast<std::size_t>(stream.GetSize()));
    benchmark::DoNotOptimize(stream.Read(bytes.data(), static_cast<int>(bytes.size())));
    benchmark::ClobberMemory();
}

void BM_LoadWithWayPointCache(benchmark::State& state)
{
    MakeMapFile();
    {
        CLayer first;  // writes the cache
        LoadInto(first);
    }
    CLayer map;
    ReportSpeedRatio(state, "raw_read_over_load", [&] { LoadInto(map); }, [] { ReadRaw(); });
    state.counters["parts"] = CountParts(map);
}
BENCHMARK(BM_LoadWithWayPointCache)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_LoadWithoutWayPointCache(benchmark::State& state)
{
    MakeMapFile();
    CLayer map;
    ReportSpeedRatio(
        state, "raw_read_over_load",
        [&] {
            DeletePath(kCacheFile, 0);
            LoadInto(map);
        },
        [] { ReadRaw(); });
    state.counters["parts"] = CountParts(map);
}
BENCHMARK(BM_LoadWithoutWayPointCache)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_UpdateFourViewsAgainstAFrame(benchmark::State& state)
{
    MakeMapFile();
    CLayer map;
    LoadInto(map);
    const std::vector<POINT> views{{0, 0}, {1600, 400}, {3200, 2400}, {800, 3400}};
    double seconds = 0;
    int    steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        map.Update(views, 1.0f / 30);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
        benchmark::ClobberMemory();
    }
    state.counters["frame_over_step"] = seconds > 0 ? (1.0 / 30) / (seconds / steps) : 0;
}
BENCHMARK(BM_UpdateFourViewsAgainstAFrame)->Unit(benchmark::kMicrosecond);

void BM_FixUpsAgainstLoad(benchmark::State& state)
{
    MakeMapFile();
    CTestLayerHolder session(800, 600);
    CLayer fixed, loaded;
    LoadInto(fixed);
    ReportSpeedRatio(state, "load_over_fixups", [&] { session.FixLegacyData(&fixed); }, [&] { LoadInto(loaded); });
    state.counters["parts"] = CountParts(fixed);
}
BENCHMARK(BM_FixUpsAgainstLoad)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
