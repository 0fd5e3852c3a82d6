// Saving and loading a game of four maps of 2,000 parts each (one current, three swapped out to
// temporary files that travel in the save), against zlib alone compressing and uncompressing
// as many bytes as the save's compressed block holds. Each iteration runs both, in alternating
// order, on inputs hidden from the compiler.
// Counters: save_over_compress and load_over_uncompress, how many times zlib alone the game's
// save and load take.
#include "bench/Hide.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/bench/MapBenchPart.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The game with its four maps, the first current; null when a map cannot be written or read.
std::unique_ptr<CPlainCharacterGame> MakeGame()
{
    EnterMapBenchFolder();
    auto game = std::make_unique<CPlainCharacterGame>();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Bench/Map" + std::to_string(i);
        if (!WriteBenchMap(("Levels/" + name + ".kiv").c_str(), name.c_str(), 4096, 2000)) return nullptr;
        CLayer* map = game->LoadMap(name.c_str(), 2);
        if (!map) return nullptr;
        game->AddLayer(map);
        if (i == 0) game->SetPlayerLayer(map, -1);
    }
    return game;
}

// The bytes of the save's inner object stream, as zlib alone gets them.
std::vector<std::uint8_t> SaveBody(CPlainCharacterGame& game)
{
    auto* buffer = new CFileBuf;
    CObjectFileStream stream;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, false);
    game.WriteSessionState(stream, false);
    stream.FinishReferences();
    return {buffer->GetData(), buffer->GetData() + buffer->GetSize()};
}

void BM_SaveAndLoadGame(benchmark::State& state)
{
    const auto game = MakeGame();
    if (!game || !game->SaveGame("SaveGames/bench.sav")) {
        state.SkipWithError("the game could not be made or saved");
        return;
    }
    std::vector<std::uint8_t> body = SaveBody(*game);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(body.size())));
    std::vector<std::uint8_t> unpacked(body.size());
    double save = 0, load = 0, compress = 0, uncompress = 0;
    bool gameFirst = true;
    for (auto _ : state) {
        const auto runGame = [&] {
            auto start = Clock::now();
            bool done = game->SaveGame("SaveGames/bench.sav");
            save += Seconds(start);
            start = Clock::now();
            done = game->LoadGame("SaveGames/bench.sav") && done;
            load += Seconds(start);
            if (!done) state.SkipWithError("a save or load failed");
        };
        const auto runZlib = [&] {
            bench::Hide(body);
            uLongf size = static_cast<uLongf>(packed.size());
            auto start = Clock::now();
            ::compress2(packed.data(), &size, body.data(), static_cast<uLong>(body.size()), 6);
            compress += Seconds(start);
            uLongf out = static_cast<uLongf>(unpacked.size());
            start = Clock::now();
            ::uncompress(unpacked.data(), &out, packed.data(), size);
            uncompress += Seconds(start);
            bench::Hide(unpacked);
        };
        if (gameFirst) {
            runGame();
            runZlib();
        } else {
            runZlib();
            runGame();
        }
        gameFirst = !gameFirst;
    }
    state.counters["save_over_compress"] = compress > 0 ? save / compress : 0;
    state.counters["load_over_uncompress"] = uncompress > 0 ? load / uncompress : 0;
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_SaveAndLoadGame)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
