// Starting and ending a game.
#include "rpg/session/GameNetwork.h"
#include "rpg/session/NetPlayerInfo.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/LayerPart.h"

void CLayerHolder::OnGameStarted()
{
    m_bInGame = true;
    m_fTimeSinceState = 0.0f;
    // Must come before the next line, which dereferences m_pNetSession.
    if (GetNumPlayers() == 0) OpenNetSession();
    SetGameNetworkState(m_pNetSession->IsActive(), m_pNetSession->IsHost());
}

void CLayerHolder::EndGame()
{
    // Cleared even when no game is running; the rest is skipped then, so a second call does no
    // more than this.
    m_bStateReceived = false;
    if (!m_bInGame) return;
    m_bInGame = false;
    m_bMapLoaded = false;
    DeleteAllLayers();
    DeleteAllPlayerCharacters();
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) GetPlayer(i)->m_bNeedsFullState = false;
}

void CLayerHolder::DeleteAllPlayerCharacters()
{
    while (const std::uint32_t count = m_Characters.GetCount()) {
        // Taking the last entry shifts no others, and unlisting it before the delete keeps a
        // dangling pointer out of the list. Null entries are just dropped.
        CLayerPart* character = m_Characters.GetAt(count - 1);
        m_Characters.RemoveAt(count - 1);
        if (!character) continue;
        RemovePartFromLayer(character, character->GetMap());
        delete character;
    }
}
