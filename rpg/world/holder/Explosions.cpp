#include "rpg/world/holder/Explosions.h"

#include "rpg/models/ModelList.h"
#include "rpg/world/entities/EntityAnimated.h"
#include "rpg/world/Layer.h"

namespace {

// The model's own entity when it animates, else a plain animated entity of the model.
CEntityAnimated* MakeExplosionEntity(std::uint32_t modelIndex)
{
    CEntityBase* made = CModel::CreateEntity(modelIndex, CEntityAnimated::GetStaticClassInfo(), nullptr);
    if (made && made->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return static_cast<CEntityAnimated*>(made);
    delete made;
    auto* entity = new CEntityAnimated;
    entity->ResetToDefaults();
    entity->SetModel(modelIndex);
    return entity;
}

}  // namespace

void BroadcastExplosionAtPart(CLayer* map, std::uint32_t modelIndex, CLayerPart* part, bool, std::int32_t movingAngle)
{
    if (!map || !part || modelIndex == 0) return;
    CEntityAnimated* entity = MakeExplosionEntity(modelIndex);
    SFloatPoint      at;
    part->GetPosition(at);
    entity->SetPosition(at.x, at.y);
    entity->SetRenderingHeight(part->GetRenderingHeight());
    entity->RemoveFlags(LayerPartFlags::kClientSideData | LayerPartFlags::kStationary | LayerPartFlags::kCollideable);
    entity->AddFlags(LayerPartFlags::kUpdatesOnClient | LayerPartFlags::kVisible);
    entity->SetMovingAngle(static_cast<float>(movingAngle), true);
    entity->PlaySequenceThenDelete("Idle", 1.0f);
    map->AddLayerPart(entity);
}
