// The save-game storage's listing of a user-data folder holding 12 saves (each file found, read
// whole and checked) against a raw read of the same 12 files by name: what the listing costs
// beyond the reads the save-game list cannot do without.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/zel/src/core/Output.h"

namespace {

constexpr int kSaves = 12;

// A user-data folder of its own with 12 sound saves, for the life of the benchmark.
struct TwelveSaves {
    TwelveSaves() : scratch("vl-savelist-bench")
    {
        ::setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
        std::uint8_t bytes[vlMemCard::kFileSize];
        vlMemCard::BuildSave(bytes);
        for (int i = 0; i < kSaves; ++i) {
            names.push_back("SAVE" + std::to_string(i) + ".sav");
            vlWriteUserFile(names.back().c_str(), bytes, sizeof bytes);
        }
    }
    PrivateScratchFolder     scratch;
    std::vector<std::string> names;
};

void BM_SaveListOfTwelveSaves(benchmark::State& state)
{
    coreSetOutputMask(0);
    TwelveSaves saves;
    vlMemCard   card;
    for (auto _ : state) {
        card.PrepareNewSaveName();
        int count = 0;
        const vlSaveListEntry* list = card.GetSaveList(&count);
        bench::Hide(count);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SaveListOfTwelveSaves);

void BM_RawReadOfTwelveSaves(benchmark::State& state)
{
    coreSetOutputMask(0);
    TwelveSaves               saves;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& name : saves.names) {
            vlReadUserFile(name.c_str(), bytes, vlMemCard::kFileSize + 1);
            total += bytes.size();
        }
        bench::Hide(total);
    }
}
BENCHMARK(BM_RawReadOfTwelveSaves);

}  // namespace
