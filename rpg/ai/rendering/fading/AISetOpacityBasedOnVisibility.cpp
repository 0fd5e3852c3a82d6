/*
 * Each update looks up the terrain through the entity's map and turns the fog value at its
 * position into a fade factor. Scripted fades use factor 1 and this AI factor 2, so neither
 * overwrites the other's value.
 */
#include "rpg/ai/rendering/fading/AISetOpacityBasedOnVisibility.h"

#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <cmath>

namespace {

constexpr std::uint32_t kFogFactor = 2;

}  // namespace

IMPLEMENT_CLASS_INFO(CAISetOpacityBasedOnVisibility, CLayerPartAI, 2.0f)

void CAISetOpacityBasedOnVisibility::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Rendering"); }

void CAISetOpacityBasedOnVisibility::Update(CLayerPart* part, float)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    CLayer*          map = entity ? entity->GetMap() : nullptr;
    const CPlasmaTileMap* terrain = map ? map->GetSaveData().GetTerrain() : nullptr;
    // Without an entity, map or terrain the factor keeps its last value.
    if (!terrain) return;
    const std::uint32_t visibility = terrain->GetVisibilityAt(static_cast<std::int32_t>(std::lround(entity->GetX())),
                                                              static_cast<std::int32_t>(std::lround(entity->GetY())));
    // 0.0078125 is 1/128, so visibility 64 gives 0.5; 128 and above give exactly 1.
    entity->SetFadeFactor(kFogFactor, visibility >= 128 ? 1.0f : static_cast<float>(visibility) * 0.0078125f);
}

bool CAISetOpacityBasedOnVisibility::HandleMessage(CLayerPart* part, CMessage* message)
{
    // Once updates stop, the last dimmed value would otherwise stay on the entity.
    if (message->m_nTypeId == CAIBeingDeactivatedMessage::TypeId())
        if (CEntityAnimated* entity = AsAnimatedEntity(part)) entity->SetFadeFactor(kFogFactor, 1.0f);
    return false;
}
