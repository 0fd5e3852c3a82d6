#pragma once
// CQURNLayerHolder (least form)
//
// The game's own session: the engine's session with what only the game decides. For now that
// is the party of a new game: SpawnPlayers makes one walking character per party member, owned
// by that member's player, and places each at the spawn point the new game names (or at its
// player's team entry of the map). The menus, game types and the rest of the game's session
// complete this class.
//
// Contract: the characters belong to the map they are added to and are listed as the players'
// characters, which the session deletes when the game ends. A party below 1 spawns nobody.
// Main thread only.

#include "rpg/world/holder/LayerHolder.h"

class CQURNLayerHolder : public CLayerHolder {
public:
    using CLayerHolder::CLayerHolder;

    void SpawnPlayers(CLayer* map, std::int32_t party, const char* spawnName, std::int32_t options) override;
};
