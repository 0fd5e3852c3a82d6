// Starting and ending a game.
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/readers/SoundReaders.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/rules/Rules.h"

void CLayerHolder::OnGameStarted()
{
    m_bInGame = true;
    m_fTimeSinceState = 0.0f;
    if (GetNumPlayers() == 0) OpenNetSession();
    const CNetSession* players = GetSessionCallbacks().GetSession();
    SetGameNetworkState(players && players->IsActive(), !players || players->IsHost());
}

void CLayerHolder::EndGame()
{
    m_bStateReceived = false;
    if (!m_bInGame) return;
    m_bInGame = false;
    m_bMapLoaded = false;
    CClientPlaySoundBlockReader::Get().StopAllKeyedSounds();
    m_pScrollingMessages->Clear();
    // The characters leave their maps while the maps still exist: a map deletes only the parts
    // in its grid, and one it misses would keep pointing at it.
    DeleteAllPlayerCharacters();
    DeleteAllLayers();
    // No part is left to read what the server synced: neither a map's nor the last view's.
    DeleteViewParts();
    CSyncedToClientDataPackage::ClearClientPackages();
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) GetPlayer(i)->m_bNeedsFullState = false;
}

void CLayerHolder::DeleteAllPlayerCharacters()
{
    while (const std::uint32_t count = m_Characters.GetCount()) {
        CLayerPart* character = m_Characters.GetAt(count - 1);
        m_Characters.RemoveAt(count - 1);
        if (!character) continue;
        RemovePartFromLayer(character, character->GetMap());
        delete character;
    }
}

bool CLayerHolder::StartNewGame(std::int32_t party, const char* mapName, const char* spawnName, std::int32_t options)
{
    LogBeginSection("Start New Game");
    DeleteAllPlayerCharacters();  // off their maps first, as EndGame does
    DeleteAllLayers();
    m_pScrollingMessages->Clear();
    m_pOtherMapList->RemoveAll();
    m_Record.m_nUniqueID = 0;
    GetUniqueID();
    m_PlayTimeSinceSave = 0.0;
    if (!mapName && m_pRules) {
        mapName = m_pRules->GetFirstMapName().GetCString();
        spawnName = m_pRules->GetFirstMapSpawnPoint().GetCString();
    }
    const CStr name(mapName ? mapName : "");
    BeginLoadingScreen(name.GetCString(), true);
    CStr path;
    const bool fresh = GetMapFilePath(name.GetCString(), 0, path);
    auto* map = new CLayer(m_pBackBuffer);
    if (!LoadLayerFromFile(map, path.GetCString(), name.GetCString(), fresh)) {
        // Nothing to play on: the game ends at once and the session stays at the menu.
        delete map;
        CStr report("Could not read the first map of a new game: ");
        report.Append(name.GetCString());
        ReportWarning(report.GetCString());
        EndLoadingScreen();
        EndGame();
        LogEndSection();
        return false;
    }
    SetPlayerLayer(map, -1);
    OnGameStarted();
    DeleteAllPlayerCharacters();
    if (IsServer()) CreatePlayers(map, party, spawnName, options);
    RunFirstLoadAction(map);
    EndLoadingScreen();
    CKeyboardState::GetInstance().ClearAll(false);
    SetPlayerLayer(map, -1);
    CClientSyncBlockReader::Get().BeginBlockToServer();
    LogEndSection();
    return true;
}
