/*
 * Builds an entity around the given AI and hands both to the map, taking over the AI from the
 * moment of the call.
 */
#include "rpg/ai/rendering/markers/ClientSideMarker.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

void AddClientSideMarker(CLayer* map, float x, float y, CLayerPartAI* ai)
{
    // The caller has already given the AI away, so it must be freed here.
    if (!map) {
        delete ai;
        return;
    }
    std::uint32_t model = GetModelList().FindIndexByName("Position Marker", 0);
    // An index past the list's end would not name a model.
    if (model >= GetModelList().GetCount()) model = 0;
    auto* entity = new CEntityAnimated;
    entity->ResetToDefaults();
    entity->SetModel(model);
    entity->AddFlags(LayerPartFlags::kActive | LayerPartFlags::kVisible | LayerPartFlags::kClientSideData |
                     LayerPartFlags::kUpdatesOnClient);
    entity->RemoveFlags(LayerPartFlags::kCollideable);
    entity->AddAI(ai);
    entity->SetPosition(x, y);
    // Added last, so the map receives a fully set up entity.
    map->AddLayerPart(entity);
}
