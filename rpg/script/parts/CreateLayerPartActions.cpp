/*
 * Makes new layer parts from scripts and puts them on a map. The base class settles where: Execute
 * goes either straight to CreateAndPlace or through the targets and ExecuteOnTarget, which
 * supplies a position and height. CreateAndPlace then asks the derived class for the part through
 * CreateLayerPart, remakes it if a warp needs that, places it, starts the warp and only then adds
 * it to the map. A derived class therefore just returns a fresh part that nobody else owns, or
 * null to fail the action.
 */
#include "rpg/script/parts/CreateLayerPartActions.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kWarpRatio = 0;  // the visibility ratio a warp raises
constexpr float kDegreesPerRadian = 57.2957763f;  // the facing is kept in radians, shown in degrees

CStringProperty* NewNameProperty(std::uint32_t offset)
{
    return new CStringProperty("New Name", offset, sizeof(CStr), 1, "", nullptr);
}

// Gives null for a null part as well as for one that is no entity, so callers need a single test.
CEntityBase* AsEntity(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityBase::GetStaticClassInfo()) ? static_cast<CEntityBase*>(part) : nullptr;
}

CEntityAnimated* AsAnimated(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}

// A warp needs an animated entity: a plain entity is remade as one with the same values.
CLayerPart* UpgradeForWarp(CLayerPart* part)
{
    // Parts that are no entity, or are animated already, come back unchanged. Otherwise the part
    // passed in is deleted, so the caller must go on with the returned pointer.
    if (!AsEntity(part) || AsAnimated(part)) return part;
    auto* animated = new CEntityAnimated;
    animated->ResetToDefaults();
    animated->CopyPropertiesFrom(*part);
    delete part;
    return animated;
}

}  // namespace

// ---- the shared creation --------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CCreateLayerPartAction, CAction, 1.0f)

void CCreateLayerPartAction::RegisterProperties(CClassInfo& info)
{
    using C = CCreateLayerPartAction;
    info.SetCategory("Action/Create LayerPart");
    info.AddProperty(new CTargetNameProperty("New Location", MemberOffset(&C::m_NewLocation), sizeof(CStr), 1,
                                             "$Trigger", nullptr));
    info.AddProperty(new CBoolProperty("Copy Height", MemberOffset(&C::m_bCopyHeight), 1, 1, false, nullptr));
    info.AddProperty(new CFloatProperty("Random Location Delta", "Pixels", MemberOffset(&C::m_fRandomLocationDelta), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CObjectPointerProperty("Warp Behavior", MemberOffset(&C::m_pWarpBehavior), sizeof(CObject*), 1,
                                                CRenderEffectBehavior::GetStaticClassInfo(), nullptr, nullptr));
}

// Handles the older "Warp In" line, matched without regard to case; other names go on to CObject.
void CCreateLayerPartAction::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (CStr(name).CompareNoCase("Warp In") != 0) {
        CObject::ReadCustomProperties(name, value, stream);
        return;
    }
    // A missing value counts as 0, as does text that atoi cannot read. Zero leaves a behaviour
    // that was already read in place.
    if (std::atoi(value ? value : "0") == 0) return;
    auto* warp = new CEntityBehaviorWarpEffect;
    warp->ResetToDefaults();
    // The action owns its behaviour, so one set by an earlier line is freed before it is replaced.
    delete m_pWarpBehavior;
    m_pWarpBehavior = warp;
}

bool CCreateLayerPartAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Without a location there is no position to hand over, and the part stays where
    // CreateLayerPart left it unless a random delta moves it.
    if (m_NewLocation.IsEmpty()) return CreateAndPlace(map, triggerPart, triggerAI, instigator, nullptr, 0.0f);
    return ExecuteOnTargets(map, m_NewLocation, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CCreateLayerPartAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                             CLayerPart* location)
{
    if (!location) return false;
    const CEntityBase* entity = AsEntity(location);
    const float height = entity ? entity->GetRenderingHeightFloat() : 0.0f;
    SFloatPoint position;
    location->GetMapPosition(position);
    CMap* map = location->GetMap();
    // A location that is on no map falls back to the session's active layer. Without a session the
    // map stays null and CreateAndPlace fails.
    if (!map) {
        CLayerHolder* session = CLayerHolder::GetSession();
        map = session ? session->GetCurrentActiveLayer() : nullptr;
    }
    return CreateAndPlace(map, triggerPart, triggerAI, instigator, &position, height);
}

bool CCreateLayerPartAction::CreateAndPlace(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                            const SFloatPoint* position, float height)
{
    // Tested before the part is made, so that no part is left without a map to take it.
    if (!map) return false;
    CLayerPart* part = CreateLayerPart(map, triggerPart, triggerAI, instigator);
    if (!part) return false;
    // Done before anything else touches the part, since the remake may delete it and return
    // another.
    if (m_pWarpBehavior) part = UpgradeForWarp(part);

    bool placed = position != nullptr;
    SFloatPoint at = position ? *position : SFloatPoint{};
    // With a delta of 0 no random numbers are drawn, so the generator's sequence is left alone.
    if (m_fRandomLocationDelta > 0.0f) {
        // Without a given position the offset starts from the part's own place. A part at (100,
        // 50) with distance 4 and angle 0 ends up at (104, 50).
        if (!position) part->GetMapPosition(at);
        const float distance = g_SecondRandom.RandomFloat(0.0f, m_fRandomLocationDelta);
        const float angle = g_SecondRandom.RandomFloat(0.0f, kTwoPi);
        float sine = 0.0f, cosine = 0.0f;
        TableSinCos(angle, sine, cosine);
        at.x += distance * cosine;
        at.y += distance * sine;
        placed = true;
    }
    // Copy Height acts only on a part that was placed here. When only the delta placed it, the
    // height is the 0 passed by Execute.
    if (placed) {
        part->SetMapPositionXY(at.x, at.y);
        if (m_bCopyHeight)
            if (CEntityBase* entity = AsEntity(part)) entity->SetRenderingHeightFloat(height);
    }
    // Must follow the placing, so that the saved previous position is the new one and the part
    // does not seem to have come from where it was made.
    part->SavePreviousPosition();
    // Started before the part joins the map, so that it is already hidden when it gets there.
    if (m_pWarpBehavior)
        if (CEntityAnimated* animated = AsAnimated(part)) StartWarpIn(*animated, *m_pWarpBehavior);
    map->AddLayerPart(part);
    // A copy may carry kActive over from the part it was cloned from; that case calls Activate
    // directly, while a part without the flag is given it.
    if (part->HasFlags(LayerPartFlags::kActive)) part->Activate();
    else part->AddFlags(LayerPartFlags::kActive);
    return true;
}

void CCreateLayerPartAction::StartWarpIn(CEntityAnimated& entity, const CObject& warpBehavior)
{
    auto* activity = new CBehaviorActivity;
    activity->ResetToDefaults();
    // Each new entity gets its own clone, because the action keeps its behaviour for further runs.
    activity->AddBehavior(static_cast<CEntityBehavior*>(warpBehavior.Clone(0, 0)));
    entity.SetFadeFactor(kWarpRatio, 0.0f);
    CTemporaryTaskAI::Install(&entity, activity, false, nullptr, nullptr);
}

// ---- the four ways of making the part -------------------------------------------------------

IMPLEMENT_CLASS_INFO(CCloneAction, CCreateLayerPartAction, 3.0f)

void CCloneAction::RegisterProperties(CClassInfo& info)
{
    using C = CCloneAction;
    // Changes the default of a property the base class registered, so those properties must
    // already be in info. With an empty default, a clone appears where its source stands instead
    // of at the trigger.
    static_cast<CStringProperty*>(info.FindProperty("New Location"))->SetDefault("");
    info.AddProperty(new CTargetNameProperty("Source Name", MemberOffset(&C::m_SourceName), sizeof(CStr), 1, "",
                                             nullptr));
    info.AddProperty(NewNameProperty(MemberOffset(&C::m_NewName)));
    info.AddProperty(new CBoolProperty("Set Facing Angle", MemberOffset(&C::m_bSetFacingAngle), 1, 1, false, nullptr));
    // Limits and stored value are in radians and the last argument converts for display: 90
    // degrees is stored as about 1.5708.
    info.AddProperty(new CFloatProperty("New Facing Angle", "Degrees", MemberOffset(&C::m_fNewFacingAngle), 4, 1, 0.0f,
                                        nullptr, 0.0f, kTwoPi, kDegreesPerRadian));
}

CLayerPart* CCloneAction::CreateLayerPart(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* source =
        FindSingleTarget(map, m_SourceName, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // No source, or a clone that is no layer part, gives null and fails the action.
    auto* copy = source ? dynamic_cast<CLayerPart*>(source->Clone(0, 0)) : nullptr;
    if (!copy) return nullptr;
    // Called even when the new name is empty, unlike in CCreateEntityFromCanAction, which then
    // keeps the copied name.
    copy->SetNameFromString(m_NewName);
    // Only animated entities take the angle. This runs before UpgradeForWarp, so a plain entity
    // that is remade for a warp has not been turned here.
    if (m_bSetFacingAngle)
        if (CEntityAnimated* animated = AsAnimated(copy)) animated->SetMovingAngle(m_fNewFacingAngle, true);
    return copy;
}

IMPLEMENT_CLASS_INFO(CCreateDefaultEntityAction, CCreateLayerPartAction, 1.0f)

void CCreateDefaultEntityAction::RegisterProperties(CClassInfo& info)
{
    using C = CCreateDefaultEntityAction;
    auto* model = new CVirtualArrayItemProperty("Model to Create", MemberOffset(&C::m_nModelToCreate), 4, 1,
                                                &GetModelList(), nullptr, nullptr);
    model->SetTolerant(true);
    info.AddProperty(model);
    info.AddProperty(NewNameProperty(MemberOffset(&C::m_NewName)));
}

CLayerPart* CCreateDefaultEntityAction::CreateLayerPart(CMap*, CLayerPart*, CAI*, CLayerPart* instigator)
{
    // Null from CreateEntity passes through and fails the action.
    CEntityBase* entity = CModel::CreateEntity(m_nModelToCreate, CEntityBase::GetStaticClassInfo(), instigator);
    if (entity) entity->SetNameFromString(m_NewName);
    return entity;
}

IMPLEMENT_CLASS_INFO(CCreateEntityFromCanAction, CCreateLayerPartAction, 1.0f)

void CCreateEntityFromCanAction::RegisterProperties(CClassInfo& info)
{
    using C = CCreateEntityFromCanAction;
    auto* canned = new CVirtualArrayItemProperty("Canned Entity to Create", MemberOffset(&C::m_nCannedEntity), 4, 1,
                                                 &GetCannedObjectList(), nullptr, nullptr);
    canned->SetTolerant(true);
    info.AddProperty(canned);
    info.AddProperty(NewNameProperty(MemberOffset(&C::m_NewName)));
}

CLayerPart* CCreateEntityFromCanAction::CreateLayerPart(CMap*, CLayerPart*, CAI*, CLayerPart* instigator)
{
    // A canned entry without a layer part (or one that cannot be loaded) fails the creation.
    const CCannedObject* canned =
        m_nCannedEntity < GetCannedObjectList().GetCount() ? GetCannedObjectList().GetAt(m_nCannedEntity) : nullptr;
    const CObject* held = canned ? canned->m_pObject : nullptr;
    // This test is what makes the static_cast of the clone below valid, since a canned object can
    // be of another class.
    if (!held || !held->IsKindOf(CLayerPart::GetStaticClassInfo())) return nullptr;
    auto* copy = static_cast<CLayerPart*>(held->Clone(0, 0));
    if (!copy) return nullptr;
    // Links the new part to whoever set off the script.
    copy->SetSecondaryTarget(instigator);
    if (m_NewName.IsNotEmpty()) copy->SetNameFromString(m_NewName);
    return copy;
}

IMPLEMENT_CLASS_INFO(CCreateCustomEntityAction, CCreateLayerPartAction, 1.0f)

void CCreateCustomEntityAction::RegisterProperties(CClassInfo& info)
{
    // The property asks for a CEntityBase, which the cast in CreateLayerPart relies on.
    info.AddProperty(new CObjectPointerProperty("Entity", MemberOffset(&CCreateCustomEntityAction::m_pEntity),
                                                sizeof(CObject*), 1, CEntityBase::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

CLayerPart* CCreateCustomEntityAction::CreateLayerPart(CMap*, CLayerPart*, CAI*, CLayerPart* instigator)
{
    // The held entity serves as a pattern and never goes on a map itself, so the action can run
    // again. The copy also keeps its name, as this class has no new name to give.
    auto* copy = m_pEntity ? static_cast<CLayerPart*>(m_pEntity->Clone(0, 0)) : nullptr;
    if (!copy) return nullptr;
    copy->SetSecondaryTarget(instigator);
    // Only a destructable entity with a maximum above 0 is marked as having hit points; with a
    // maximum of 0 its flags stay as they were copied.
    if (auto* destructable = dynamic_cast<CEntityDestructable*>(copy); destructable && destructable->GetMaxHitPoints() > 0.0f)
        destructable->AddFlags(LayerPartFlags::kHasHitPoints);
    return copy;
}
