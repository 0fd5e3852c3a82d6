// Listing 200 saved games the way the load and save window does (the statistics at the head of
// each file, with its 250 x 188 screen shot, read through the game's file system, then sorted
// newest first) against a raw read of every whole file with the C++ library.
// Counters: ours_ns and raw_ns per listing, ours_over_raw (above 1 we are slower).
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "platform/win32/Backend.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/screens/frontend/SavedGameList.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int         kSaves = 200;
constexpr std::size_t kBodyBytes = 64 * 1024;  // the compressed game that follows the head

// A folder of 200 saves: each a head as the game writes it and a body the listing never reads.
void WriteSaves()
{
    std::filesystem::create_directories("SaveGames");
    const std::string body(kBodyBytes, '\x5a');
    for (int i = 0; i < kSaves; ++i) {
        CSaveGameStats stats;
        stats.ResetToDefaults();
        stats.m_ScreenShot.Create(CSaveGameStats::kShotWidth, CSaveGameStats::kShotHeight, 16);
        stats.m_MapDescription.Format("Map %d", i % 7);
        stats.m_SaveGameDescription.Format("Save %d", i);
        stats.m_nSaveDateAndTimeNumeric = (i * 7919) % 100000;
        auto*             buffer = new CFileBuf;
        CObjectFileStream stream;
        stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
        stats.WriteText(stream, true);
        std::ofstream file("SaveGames/Save" + std::to_string(i) + ".sav", std::ios::binary);
        file.write(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
        file << body;
        stream.Close();
    }
}

BENCH_OUT_OF_LINE std::size_t ReadEveryFileRaw()
{
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator("SaveGames")) {
        std::ifstream     file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        bytes += text.size();
    }
    return bytes;
}

void BM_ListSavedGames(benchmark::State& state)
{
    SelectBackend("headless");
    static const PrivateScratchFolder folder("rpg-save-list-bench");
    std::filesystem::current_path(folder.Path());
    static const bool written = (WriteSaves(), true);
    (void)written;
    std::size_t listed = 0, bytes = 0;
    ComparePair(
        state, 1.0,
        [&] {
            auto saves = ReadSavedGameStats(nullptr);
            std::sort(saves.begin(), saves.end(),
                      [](const auto& a, const auto& b) { return a->Compare(*b, 2) < 0; });
            listed = saves.size();
            bench::Hide(listed);
        },
        [&] {
            bytes = ReadEveryFileRaw();
            bench::Hide(bytes);
        },
        "raw");
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListSavedGames)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
