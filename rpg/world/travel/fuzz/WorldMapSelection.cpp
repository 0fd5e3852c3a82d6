// Feeds arbitrary picks to the server's handler of the world map's selection
// ("CWorldMapWindow::Server_SelectionMade"), on a game whose local player's travel map is open:
// the first byte names the sender (players 0 to 3), the rest is the block. A pick counts only
// from player 0 and only below the three points of interest; it then releases the game's hold
// and moves the party towards a map that cannot be read, which must strand nobody. Any other
// pick leaves the game held.
// Inputs up to 64 bytes: the block is one 32-bit index, as the size check below.
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterestManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

CLayerHolder*         g_pGame = nullptr;
CLayerPart*           g_pPlayer = nullptr;
CFunctionBlockReader* g_pSelection = nullptr;

void Put(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    // Three points whose map "Cave" is an empty file: found by the map list, unreadable.
    Put("Data/Levels/Cave.kiv", "");
    for (const char* point : {"A", "B", "C"})
        Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
            "CPointOfInterest\r\n{\r\n\tMain Map File Name=Cave\r\n\tMain Spawn Point=Start\r\n}\r\n");
    UnmountAll();
    MountArchives("Data", true, true);
    GetMapFileList().Fill();
    GetPointsOfInterest().Refresh();
    g_pSelection = CFunctionBlockReader::Find("CWorldMapWindow::Server_SelectionMade");
    g_pGame = new CTestLayerHolder(800, 600);
    auto* map = new CLayer(g_pGame->GetBackBuffer());
    map->SetSize(1024, 1024);
    map->SetName("Hall");
    g_pGame->SetPlayerLayer(map, 0);
    auto* player = new CEntityCharacter;
    player->ResetToDefaults();
    g_pGame->GetPlayerCharacters().Add(player);
    g_pGame->AddPartToLayer(player, map);
    g_pPlayer = player;
    if (!g_pSelection || GetPointsOfInterest().GetCount() != 3) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 64) return 0;
    const std::uint32_t sender = data[0] % 4u;
    const auto body = static_cast<std::uint32_t>(size - 1);
    CMessageBlock copy;
    copy.WriteBytes(data + 1, body);
    std::uint32_t point = 0;
    const bool counts = sender == 0 && copy.ReadU32(point) && point < GetPointsOfInterest().GetCount();

    CPointOfInterestManager& manager = CPointOfInterestManager::Get();
    manager.ShowWorldMap(true, g_pPlayer);
    if (!g_pGame->IsPaused()) std::abort();
    CMessageBlock block;
    block.WriteBytes(data + 1, body);
    g_pGame->GetSessionCallbacks().SetCurrentSender(sender);
    g_pSelection->Read(block);
    g_pGame->GetSessionCallbacks().SetCurrentSender(0);
    if (g_pGame->IsPaused() == counts) std::abort();

    // A pick that did not count leaves the map open: the player's own pick of no point closes it.
    if (!counts) manager.OnSelectionMade(0, 0);
    g_pGame->Update(0.0f);  // a requested map change fails to read the map
    if (g_pGame->IsPaused() || g_pPlayer->GetMap() != g_pGame->GetCurrentActiveLayer()) std::abort();
    manager.ClearWorldMapRequest();
    return 0;
}
