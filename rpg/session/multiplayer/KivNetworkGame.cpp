// Starting a network game: hosting one and starting its first game at once, or joining one whose
// game starts when the server's start-game information arrives.
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/windows/base/Window.h"
#include "rpg/world/replication/LayerNetworkView.h"

bool CKivLayerHolder::StartNetworkGame(CJWindow* window, const char* address, const SFoundHost* found,
                                       const CPlayerOptions& player, const SHostSettings& settings)
{
    // Nothing of an earlier game reads its records any more: its last view's parts go with them.
    DeleteViewParts();
    CSyncedToClientDataPackage::ClearClientPackages();
    const bool hosting = !(address && *address) && !found;
    SetGameNetworkState(true, hosting);
    if (!GetNetSession()) OpenNetSession();
    CNetSession* session = GetNetSession();
    const bool started = hosting ? session->Host(player, settings) != nullptr : session->Connect(address, found, player) != nullptr;
    if (!started) {
        // A failed start leaves no session behind: the program is not in a network game.
        SetGameNetworkState(false, true);
        return false;
    }
    if (hosting) {
        const char* map = settings.m_StartMap.IsEmpty() ? nullptr : settings.m_StartMap.GetCString();
        BeginLoadingScreen(map ? map : "", true);
        SetGameType(static_cast<std::int32_t>(settings.m_nGameType));
        BeginGame();
        StartNewGame(static_cast<std::int32_t>(GetNumPlayers()), map, nullptr, 0);
        EndLoadingScreen();
    }
    if (window) {
        // The game replaces the menu: it must not come back when the window closes.
        window->DiscardReplaced();
        window->RequestClose();
    }
    return true;
}
