// Map changes that scripts request: kept until the next update, then carried out by moving the
// player characters of the current map to the destination map.
#include "rpg/script/OtherMapActions.h"
#include "rpg/world/Layer.h"
#include "rpg/world/entities/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"

void CLayerHolder::RequestMapChange(const char* mapName, const char* spawnText, const SFloatPair& offset,
                                    std::int32_t flag, std::uint32_t returnDirective)
{
    m_MapChange = SMapChangeRequest{CStr(mapName ? mapName : ""), CStr(spawnText ? spawnText : ""), offset, flag,
                                    returnDirective};
}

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

void CLayerHolder::CarryOutMapChange()
{
    if (!m_MapChange) return;
    const SMapChangeRequest request = *m_MapChange;
    m_MapChange.reset();
    const char* name = request.m_MapName.GetCString();
    CLayer* destination = FindListedMap(name);
    const bool fresh = destination == nullptr;
    // The destination is read before anyone leaves, so that a map that cannot be read strands
    // nobody.
    if (fresh) destination = LoadMap(name, 0);
    if (!destination) {
        CStr report("Could not read the map of a map change: ");
        report.Append(name);
        ReportWarning(report.GetCString());
        return;
    }
    CLayer* source = GetCurrentActiveLayer();
    std::vector<CLayerPart*> movers;
    if (source && source != destination) {
        DetachPlayerCharacters(source, movers);
    } else if (source) {
        for (std::uint32_t i = 0; i < m_Characters.GetCount(); ++i)
            if (CLayerPart* character = m_Characters.GetAt(i); character && character->GetMap() == source)
                movers.push_back(character);
    }
    if (fresh) AddLayer(destination);
    SetPlayerLayer(destination, -1);
    if (source != destination) ReattachPlayerCharacters(destination, movers, true);
    for (CLayerPart* mover : movers)
        if (AsCharacter(mover))
            PlaceCharacterAtSpawnPoint(mover, destination, request.m_SpawnText.GetCString(), &request.m_Offset);
    if (fresh) RunFirstLoadAction(destination);
    m_pOtherMapList->RunActionsForMap(destination, destination->GetName());
}
