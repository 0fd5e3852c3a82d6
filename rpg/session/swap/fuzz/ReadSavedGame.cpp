// Feeds arbitrary bytes to the game object's saved-game reader (the summary, the level-swap
// table, then the session compressed or plain) on a game that runs a map of its own, read in
// saved-game mode as a load reads a file. A save that does not read whole is refused and leaves
// that game as it was; one that reads has a current map; every mapping it keeps stays inside
// "Levels/". Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a saved game of a small map, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdlib>
#include <vector>

namespace {

CPlainCharacterGame* g_pGame = nullptr;  // for the program's life

void StartGame()
{
    g_pGame->DeleteAllLayers();
    auto* map = new CLayer(g_pGame->GetBackBuffer());
    map->SetSize(256, 256);
    g_pGame->SetPlayerLayer(map, -1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    g_pGame = new CPlainCharacterGame;
    StartGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    const std::vector<CLayer*> running = g_pGame->GetMaps();
    bool                       read = false;
    const auto exit = CatchProcessExit([&] {
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                            false);
        read = g_pGame->ReadSavedGame(stream, false);
    });
    if (!exit && !read && g_pGame->GetMaps() != running) std::abort();
    if (!exit && read && !g_pGame->GetCurrentActiveLayer()) std::abort();
    const CSwappedLayerFilenameMappingTable& table = g_pGame->GetLayerSwapTable();
    for (std::uint32_t i = 0; i < table.GetMappingCount(); ++i)
        if (!CSwappedLayerFilenameMappingTable::IsMapKeyInsideLevels(table.GetMapping(i)->GetKey())) std::abort();
    if (exit || read) {
        g_pGame->GetLayerSwapTable().DeleteAllTempFiles();
        StartGame();
    }
    return 0;
}
