// The session's resource operations after start-up: loading every animated texture at once,
// rebuilding the terrains' anti-aliased drawing, and reloading the resource lists while the game
// runs (after their files changed).
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/rules/Rules.h"

std::uint32_t CLayerHolder::ChangedAntiAliasingTypeId()
{
    static const std::uint32_t id = RegisterMessageType("CChangedAntiAliasingMessage");
    return id;
}

void CLayerHolder::PreloadAnimatedTextures()
{
    GetAnimatedTextureList().LoadAll();
}

bool CLayerHolder::RefreshTerrain()
{
    for (CLayer* map : GetMaps())
        if (map && map->GetSaveData().GetTerrain()) map->GetSaveData().GetTerrain()->BuildElevationTable(0);
    return true;
}

void CLayerHolder::ReloadResources(std::int32_t mode, bool keepCharacters)
{
    GetResourceListIndex().RefreshAll();
    CLayer*     current = GetCurrentActiveLayer();
    CLayerPart* character = keepCharacters ? nullptr : GetFirstPlayerCharacter();
    if (character && current) RemovePartFromLayer(character, current);

    // Read in place, so that the parts holding the items see the new values.
    bool clientCopy = false;
    if (mode == 0 && current) {
        current->GetSaveData().ResolveReferences();
        clientCopy = current->GetSaveData().IsClientCopy();
    } else if (mode == 1) {
        for (CLayer* map : GetMaps())
            if (map) {
                map->GetSaveData().ResolveReferences();
                clientCopy = clientCopy || map->GetSaveData().IsClientCopy();
            }
        if (m_pRules) m_pRules->ResolveReferences();
    }
    if (clientCopy) GetResourceListIndex().ReloadAllLoaded();

    if (character && current) AddPartToLayer(character, current);
}
