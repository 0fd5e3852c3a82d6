// The map file list's fill over 2,000 map files (a scan of "Levels/", the extension and folder
// cut from every name, the name tree built) against std::sort of the same 2,000 names, the
// least a list that hands out names in a fixed order costs.
// Counter: sort_over_fill is the sort's time over the fill's.
#include "bench/PairTimer.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMaps = 2000;

// The names, a tenth of them in subfolders; the files are made once, empty.
const std::vector<std::string>& MakeMapFiles()
{
    static const std::vector<std::string> names = [] {
        EnterMapBenchFolder();
        std::vector<std::string> made;
        for (int i = 0; i < kMaps; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, i % 10 == 0 ? "Act%d/Cave %04d" : "Mission%d Map %04d", i % 7, (i * 7919) % 10007);
            made.emplace_back(name);
            const std::filesystem::path path = std::filesystem::path("Levels") / (made.back() + ".kiv");
            std::filesystem::create_directories(path.parent_path());
            std::FILE* file = std::fopen(path.string().c_str(), "wb");
            if (file) std::fclose(file);
        }
        return made;
    }();
    return names;
}

void BM_MapFileListFill(benchmark::State& state)
{
    const std::vector<std::string>& names = MakeMapFiles();
    std::vector<std::string> sorted;
    ReportSpeedRatio(
        state, "sort_over_fill",
        [] { benchmark::DoNotOptimize(GetMapFileList().Fill()); },
        [&] {
            // The names come from memory the compiler cannot see through, as the fill's come
            // from the folder; the copy stands for the fill's new list.
            benchmark::DoNotOptimize(names.data());
            sorted = names;
            std::sort(sorted.begin(), sorted.end());
            benchmark::DoNotOptimize(sorted.data());
        });
    state.counters["maps"] = static_cast<double>(GetMapFileList().GetCount());
}
BENCHMARK(BM_MapFileListFill)->Unit(benchmark::kMillisecond);

}  // namespace
