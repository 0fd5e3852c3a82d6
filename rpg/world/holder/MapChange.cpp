// Placing a part on its own map as a map change would, and finding a listed map by name.
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

void CLayerHolder::PlaceOnCurrentMap(CLayerPart* part, const char* spawnText, const SFloatPair& offset)
{
    if (!part || !part->GetMap()) return;
    if (m_Characters.IndexOf(part) >= 0)
        PlaceCharacterAtSpawnPoint(part, part->GetMap(), spawnText, &offset);
    else
        MovePartToSpawnPoint(part, part->GetMap(), spawnText, &offset);
}

CLayer* CLayerHolder::FindListedMap(const char* name) const
{
    for (CLayer* map : m_Record.m_Maps)
        if (map && CStr(map->GetName()).CompareNoCase(name) == 0) return map;
    return nullptr;
}
