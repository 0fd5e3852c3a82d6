// The session's resource operations after start-up: loading every animated texture at once,
// rebuilding the terrains' anti-aliased drawing, and reloading the resource lists while the game
// runs (after their files changed).
#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/objects/ResourceListIndex.h"
#include "rpg/core/shell/Messages.h"
#include "rpg/models/SequenceFileList.h"
#include "rpg/world/Layer.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/LayerPart.h"
#include "rpg/world/map/PlasmaTileMap.h"
#include "rpg/world/rules/Rules.h"

namespace {

// Every item that a resource list of the index holds is read again from its file.
void ReloadLoadedItems()
{
    CResourceListIndex& index = GetResourceListIndex();
    for (std::uint32_t i = 0; i < index.GetCount(); ++i) {
        CTypedVirtualArray& list = *index.GetEntry(i).m_pList;
        for (std::uint32_t item = 0; item < list.GetCount(); ++item) {
            if (!list.IsItemLoaded(item)) continue;
            list.UnloadItem(item);
            list.GetItem(item);
        }
    }
}

}  // namespace

std::uint32_t CLayerHolder::ChangedAntiAliasingTypeId()
{
    static const std::uint32_t id = RegisterMessageType("CChangedAntiAliasingMessage");
    return id;
}

void CLayerHolder::PreloadAnimatedTextures()
{
    CSequenceFileList& textures = GetAnimatedTextureList();
    for (std::uint32_t i = 0; i < textures.GetCount(); ++i) textures.GetAt(i);
}

bool CLayerHolder::RefreshTerrain()
{
    for (CLayer* map : GetMaps())
        if (map && map->GetSaveData().GetTerrain()) map->GetSaveData().GetTerrain()->RebuildAntiAliasing();
    return true;
}

void CLayerHolder::ReloadResources(std::int32_t mode, bool keepCharacters)
{
    GetResourceListIndex().RefreshAll();
    CLayer*     current = GetCurrentActiveLayer();
    CLayerPart* character = keepCharacters ? nullptr : GetFirstPlayerCharacter();
    if (character && current) RemovePartFromLayer(character, current);

    // A network client's maps hold client copies, whose parts refer to resources by index only:
    // after a rescan those are read again.
    bool reloadItems = false;
    if (mode == 0 && current) {
        current->GetSaveData().ResolveReferences();
        reloadItems = IsNetworkClient();
    }
    else if (mode == 1) {
        for (CLayer* map : GetMaps())
            if (map) map->GetSaveData().ResolveReferences();
        if (m_pRules) m_pRules->ResolveReferences();
        reloadItems = IsNetworkClient() && !GetMaps().empty();
    }
    if (reloadItems) ReloadLoadedItems();

    if (character && current) AddPartToLayer(character, current);
}
