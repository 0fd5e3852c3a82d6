// After a saved game was read on a server: each connected player gets back the character the save
// holds for it (recognised by the client player number in its profile), a player the save does
// not know gets a new one beside the leader, and the save's characters of players who are not
// here leave the game.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/players/SessionPlayers.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <vector>

namespace {

std::uint32_t ClientPlayerNumberOf(CLayerPart* character)
{
    const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    return profile ? static_cast<std::uint32_t>(profile->GetClientPlayerID()) : 0;
}

}  // namespace

void CQURNLayerHolder::SpawnAfterLoad()
{
    CCharacterListHolder& players = GetPlayerCharacters();
    // The save's characters of every player but the local one, from the last.
    std::vector<CLayerPart*> saved;
    while (players.GetCount() > 1) {
        const std::uint32_t last = players.GetCount() - 1;
        if (CLayerPart* character = players.GetAt(last)) saved.push_back(character);
        players.RemoveAt(last);
    }
    const CGameSessionCallbacks& callbacks = GetSessionCallbacks();
    for (std::uint32_t player = 1; player < callbacks.GetPlayerCount(); ++player) {
        const CGameConnection* connection = callbacks.GetConnectionAt(player);
        const std::uint32_t number = connection ? connection->m_nClientPlayerNumber : 0;
        while (players.GetCount() <= player) players.Add(nullptr);
        if (number == 0) continue;  // not yet spawned: its ready-to-spawn makes its character
        const auto own = std::find_if(saved.begin(), saved.end(),
                                      [number](CLayerPart* character) { return ClientPlayerNumberOf(character) == number; });
        if (own != saved.end()) {
            players.SetAt(player, *own);
            saved.erase(own);
            continue;
        }
        AddPlayer(GetCurrentActiveLayer(), player, "Player1", 0);
        CLayerPart* character = players.GetAt(player);
        const CLayerPart* leader = GetPlayerCharacter(0);
        if (character && leader) PlaceBesideLeader(*character, *leader);
        if (character) character->Activate();
    }
    for (CLayerPart* character : saved) DiscardPlayerCharacter(character);
}
