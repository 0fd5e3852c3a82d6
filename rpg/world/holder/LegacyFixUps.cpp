// Bringing the parts of a map file up to the form the game now uses, each time a map is read
// fresh from its file: parts flagged for deletion go, every other part is marked stationary,
// loses the placeholder name "UnNamed", moves its old-style AIs into its AI list, and way-point
// polygons are made (or turned into) CWayPointsPolygon without the flags that would make them
// act. Entities get the enemy category of their model's prototype when they have no category,
// and destructable ones hit points and their model's default death behaviour.
#include "rpg/core/objects/ObjectList.h"
#include "rpg/models/Model.h"
#include "rpg/rules/DeathBehaviors.h"
#include "rpg/world/entities/EntityDestructable.h"
#include "rpg/world/Layer.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <cstring>

namespace {

// A free-range polygon that designers named to make it a way-point polygon: a CWayPointsPolygon
// with its values takes its place. True when the part was replaced (and is gone).
bool ReplaceNamedWayPointPolygon(CLayerHolder& session, CLayer* map, CLayerPart* part)
{
    if (!part->IsKindOf(CFreeRangePoly::GetStaticClassInfo()) || std::strcmp(part->GetName(), "add to way points") != 0)
        return false;
    auto* polygon = new CWayPointsPolygon;
    polygon->ResetToDefaults();
    polygon->CopyPropertiesFrom(*part);
    polygon->ClearWayPointFlags();
    session.AddPartToLayer(polygon, map);
    map->DeleteLayerPart(part);
    return true;
}

void FixEntity(CEntityBase& entity)
{
    const CModel* model = entity.GetModel();
    const CEntityBase* prototype = model ? model->GetDefaultEntity() : nullptr;
    const std::uint32_t enemy = CLayerHolder::GetEnemyCategoryBit();
    if (prototype && !(entity.GetFlags() & LayerPartFlags::kCategoryBits) && (prototype->GetFlags() & enemy))
        entity.AddFlags(enemy);
}

void FixDestructable(CEntityDestructable& entity)
{
    if (entity.GetMaxHitPoints() <= 0.0f) return;
    entity.AddFlags(LayerPartFlags::kHasHitPoints);
    if (entity.GetDefaultDeathType() != 0) return;
    CStr name(entity.GetModelName());
    name.Append(" Default");
    const std::uint32_t index = GetDeathBehaviorList().FindIndexByName(name.GetCString(), 0);
    if (index != kNoIndex && index > 0) entity.SetDefaultDeathType(index);
}

}  // namespace

std::uint32_t CLayerHolder::FixLegacyData(CLayer* map)
{
    CObjectList* parts = AcquireTempObjectList();
    map->GetSortList().AreaQuery(*parts, nullptr, RectKind::kSorting, 0, 0, 0);
    std::uint32_t deleted = 0;
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        if (part->HasFlags(LayerPartFlags::kMarkedForDeletion)) {
            map->DeleteLayerPart(part);
            ++deleted;
        } else {
            FixLegacyPart(map, part);
        }
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
    return deleted;
}

void CLayerHolder::FixLegacyPart(CLayer* map, CLayerPart* part)
{
    part->AddFlags(LayerPartFlags::kStationary);
    if (std::strcmp(part->GetName(), "UnNamed") == 0) part->SetName("");
    part->AttachPendingAIs();
    if (part->IsKindOf(CWayPointsPolygon::GetStaticClassInfo())) {
        static_cast<CWayPointsPolygon*>(part)->ClearWayPointFlags();
    } else if (ReplaceNamedWayPointPolygon(*this, map, part)) {
        return;
    }
    if (part->IsKindOf(CEntityBase::GetStaticClassInfo())) FixEntity(*static_cast<CEntityBase*>(part));
    if (part->IsKindOf(CEntityDestructable::GetStaticClassInfo()))
        FixDestructable(*static_cast<CEntityDestructable*>(part));
}
