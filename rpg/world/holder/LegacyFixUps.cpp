// Bringing the parts of a map file up to the form the game now uses, each time a map is read
// fresh from its file: parts flagged for deletion go, every other part is marked stationary,
// loses the placeholder name "UnNamed", moves its old-style AIs into its AI list, and way-point
// polygons are made (or turned into) CWayPointsPolygon without the flags that would make them
// act. Entities get what their model's prototype now carries (the enemy category when they have
// none, its child list, its door) and lose their own copies of the model's AIs; dead-body
// generators stop making skeletons and name canned objects of the current content; destructable
// ones get hit points and their model's default death behaviour. Every fix-up leaves a fixed
// part as it is, so a map saved after fixing and read fresh again changes no further.
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/generators/SimpleGeneratorForCannedEntitiesAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/Str.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/characters/EntityAnimatedUpperBody.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <cstring>
#include <strings.h>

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

// Canned objects of the first release that dead-body generators may still name, and the ones of
// the current content that take their place.
struct SDeadBodyRemap {
    const char* outdated;
    const char* current;
};
constexpr SDeadBodyRemap kDeadBodyRemap[] = {
    {"Sir Aldous Corpse", "Dead Knight 1"}, {"Dame Orla Corpse", "Dead Knight 2"}, {"Fallen Knight", "Dead Knight 3"},
    {"Slain Knight", "Dead Knight 4"},      {"Knight Remains", "Dead Knight 5"},   {"Old Corpse", "Dead Body"},
};
constexpr char kFixedGeneratorName[] = "Fixed Dead Body Generator";

CSimpleGeneratorForCannedEntitiesAI* FindOwnGenerator(const CEntityBase& entity)
{
    for (std::uint32_t i = 0; i < entity.GetAICount(); ++i)
        if (CAIBase* ai = entity.GetAI(i); ai && ai->IsKindOf(CSimpleGeneratorForCannedEntitiesAI::GetStaticClassInfo()))
            return static_cast<CSimpleGeneratorForCannedEntitiesAI*>(ai);
    return nullptr;
}

// A generator that named an outdated dead body names the current one; one already fixed keeps
// what it makes.
void FixDeadBodyGenerator(CEntityBase& entity)
{
    const std::uint32_t model = GetModelList().FindIndexByName("Dead Body Generator", 0);
    if (model == kNoIndex || entity.GetModelIndex() != model) return;
    CSimpleGeneratorForCannedEntitiesAI* generator = FindOwnGenerator(entity);
    if (!generator) return;
    if (strcasecmp(entity.GetName(), kFixedGeneratorName) != 0) {
        generator->RemoveAIsToAddOfClass(CSkeletonAI::GetStaticClassInfo());
        entity.SetName(kFixedGeneratorName);
    }
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    const std::uint32_t before = generator->m_nCanned;
    for (const SDeadBodyRemap& row : kDeadBodyRemap)
        if (canned.FindIndexByName(row.outdated, 0) == before) generator->m_nCanned = canned.FindOrReport(row.current, 0);
}

// The model's AIs run for the entity already: its own copies of their classes go.
void RemoveOwnCopiesOfModelAIs(CEntityBase& entity, const CModel& model)
{
    for (std::uint32_t m = 0; m < model.GetAICount(); ++m) {
        const CAIBase* shared = model.GetAI(m);
        if (!shared) continue;
        for (std::uint32_t i = entity.GetAICount(); i-- > 0;)
            if (CAIBase* own = entity.GetAI(i); own && own != shared && own->GetClassInfo() == shared->GetClassInfo())
                entity.DeleteAI(own);
    }
}

void ReportAddedFromModel(CLayerHolder& session, const char* what, const CEntityBase& entity)
{
    CStr text;
    text.Format("Added a %s to \"%s\" because the \"%s\" model default entitiy has one", what, entity.GetName(),
                entity.GetModelName());
    session.ReportInfo(text.GetCString());
}

void CopyChildList(CLayerHolder& session, CEntityBase& entity, const CEntityBase& prototype)
{
    if (prototype.GetNumChildren() == 0) return;
    if (entity.GetNumChildren() == 0) {
        for (std::uint32_t i = 0; i < prototype.GetNumChildren(); ++i)
            if (CObject* copy = prototype.GetChild(i)->Clone(0, 0)) entity.AddChild(static_cast<CLayerPart*>(copy));
        ReportAddedFromModel(session, "ChildList", entity);
    }
    // A walker's first child drawn as a whole animated body is an outdated form of the upper body
    // the model now carries.
    CLayerPart* first = entity.GetChild(0);
    if (!entity.IsKindOf(CEntityWalking::GetStaticClassInfo()) || !first ||
        !first->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ||
        first->IsKindOf(CEntityAnimatedUpperBody::GetStaticClassInfo()))
        return;
    if (CObject* copy = prototype.GetChild(0)->Clone(0, 0)) entity.ReplaceChild(0, static_cast<CLayerPart*>(copy));
}

void CopyDoor(CLayerHolder& session, CEntityBase& entity, const CEntityBase& prototype)
{
    const CClassInfo* door = CDoorAI::GetStaticClassInfo();
    const CAIBase* shared = prototype.FindAI(door, false);
    if (!shared || entity.CLayerPart::FindAI(door, false)) return;
    if (CObject* copy = shared->Clone(0, 0)) {
        entity.AddAI(static_cast<CAIBase*>(copy));
        ReportAddedFromModel(session, "DoorAI", entity);
    }
}

void FixEntity(CLayerHolder& session, CEntityBase& entity)
{
    FixDeadBodyGenerator(entity);
    const CModel* model = entity.GetModel();
    const CEntityBase* prototype = model ? model->GetDefaultEntity() : nullptr;
    const std::uint32_t enemy = CLayerHolder::GetEnemyCategoryBit();
    if (prototype && !(entity.GetFlags() & LayerPartFlags::kCategoryBits) && (prototype->GetFlags() & enemy))
        entity.AddFlags(enemy);
    if (!model) return;
    RemoveOwnCopiesOfModelAIs(entity, *model);
    if (!prototype) return;
    CopyChildList(session, entity, *prototype);
    CopyDoor(session, entity, *prototype);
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
        part->ResetHomePosition();
        if (part->HasFlags(LayerPartFlags::kMarkedForDeletion)) {
            map->DeleteLayerPart(part);
            ++deleted;
        } else {
            FixLegacyPart(map, part);
        }
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
    if (deleted > 0) {
        CStr text;
        text.Format("Deleted %u LayerParts that were marked for deletion", deleted);
        ReportInfo(text.GetCString());
    }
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
    if (part->IsKindOf(CEntityBase::GetStaticClassInfo())) FixEntity(*this, *static_cast<CEntityBase*>(part));
    if (part->IsKindOf(CEntityDestructable::GetStaticClassInfo()))
        FixDestructable(*static_cast<CEntityDestructable*>(part));
}
