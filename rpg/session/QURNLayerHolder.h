#pragma once
// CQURNLayerHolder (least form)
//
// The game's own session: the engine's session with what only the game decides. For now that
// is the role-playing game's resource lists (derived attributes, skills with their hierarchy
// linked, races, game types), set up when the session is made, and the party of a new game:
// SpawnPlayers makes one walking character per party member, owned by that member's player,
// with a new character profile initialised from its race, and places each at the spawn point
// the new game names (or at its player's team entry of the map). The menus, game types and the
// rest of the game's session complete this class.
//
// Contract: the characters belong to the map they are added to and are listed as the players'
// characters, which the session deletes when the game ends; each owns its profile. A party
// below 1 spawns nobody. Main thread only.

#include "rpg/world/holder/LayerHolder.h"

class CQURNLayerHolder : public CLayerHolder {
public:
    CQURNLayerHolder(CPictureWindow* pictureShow, const char* const* introMovies);
    CQURNLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight);

    void SpawnPlayers(CLayer* map, std::int32_t party, const char* spawnName, std::int32_t options) override;

    // Gives the role-playing lists their folders and links the skill hierarchy.
    static void RegisterResourceFolders();
};
