/*
 * Creates the party in player order, entering each character in the map and in the players' list,
 * and places them all in one call after the loop.
 */
#include "rpg/session/QURNLayerHolder.h"

#include "rpg/world/Layer.h"
#include "rpg/world/entities/EntityWalking.h"

#include <vector>

void CQURNLayerHolder::SpawnPlayers(CLayer* map, std::int32_t party, const char* spawnName, std::int32_t)
{
    if (!map || party < 1) return;
    const auto count = static_cast<std::size_t>(party);
    std::vector<CLayerPart*> characters;
    characters.reserve(count);
    for (std::int32_t player = 0; player < party; ++player) {
        auto* character = new CEntityWalking;
        character->ResetToDefaults();
        character->SetOwningPlayer(player);
        map->AddLayerPart(character);
        GetPlayerCharacters().Add(character);
        characters.push_back(character);
    }
    // The vectors run parallel to the characters: a party of 2 passes the same name and map twice.
    // A null name becomes an empty one.
    PlaceCharactersAtSpawnPoints(characters, std::vector<CStr>(count, CStr(spawnName ? spawnName : "")),
                                 std::vector<SFloatPair>(count), std::vector<CLayer*>(count, map));
}
