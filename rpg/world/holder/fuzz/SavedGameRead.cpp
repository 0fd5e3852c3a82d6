// Feeds arbitrary bytes to the session's saved-game reader, as text when they start as a text
// save does (its record's class line) and as binary otherwise, on a game that runs a map of its
// own. A save that does not read whole is refused and leaves that game as it was, its map still
// the one heard; one that reads replaces it, and its maps are updated and written. Fatal reports
// of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: the session's section of a saved game, as the size check below.
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

CLayerHolder* g_pSession = nullptr;  // for the program's life

// The running game: one small map with the local player on it.
void StartGame()
{
    g_pSession->DeleteAllLayers();
    auto* map = new CLayer(g_pSession->GetBackBuffer());
    map->SetSize(256, 256);
    g_pSession->SetPlayerLayer(map, -1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    g_pSession = new CTestLayerHolder(800, 600);
    StartGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    const bool binary = size < 12 || std::memcmp(data, "CLayerHolder", 12) != 0;
    const std::vector<CLayer*> running = g_pSession->GetMaps();
    CLayer* const              heard = CLayer::GetActiveMap();
    bool                       read = false;
    const auto exit = CatchProcessExit([&] {
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, false);
        read = g_pSession->ReadSaveGame(stream, binary);
    });
    if (!exit && !read && (g_pSession->GetMaps() != running || CLayer::GetActiveMap() != heard)) std::abort();
    if (read)
        CatchProcessExit([&] {
            for (CLayer* map : g_pSession->GetMaps())
                if (map) map_fuzz::Exercise(*map);
        });
    if (exit || read) StartGame();
    return 0;
}
