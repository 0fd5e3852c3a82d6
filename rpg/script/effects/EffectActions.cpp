/*
 * Defines script actions that spawn effects, destroy or test parts, flip switches, and change how
 * entities are drawn and sorted or where their home is. RegisterProperties ties the fields to
 * their names in the script data by offset and size. For the targeted actions, Execute hands the
 * target text to ExecuteOnTargets, which comes back to ExecuteOnTarget with one part at a time.
 * The three counting tests carry their tally between these two methods in m_nCount, so Execute
 * clears it before the pass and compares it afterwards. Owned sub-objects are cloned before they
 * are handed on, so one action can run many times.
 */
#include "rpg/script/effects/EffectActions.h"

#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/effects/RenderEffect.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/effects/PainAction.h"
#include "rpg/script/parts/Switches.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/Explosions.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

constexpr const char* kManipulation = "Action/LayerPart Manipulation";
constexpr float       kDegreesPerRadian = 57.2957763f;  // angles kept in radians are shown in degrees

// The property reaches its field by offset and with the size of a CStr, so the offset has to
// belong to a CStr member. Unless a default text is given, the target starts out empty.
CTargetNameProperty* NewTargetProperty(const char* name, std::uint32_t offset, const char* defaultText = "")
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, defaultText, nullptr);
}

// Size 4 matches the std::uint32_t minimum of the three counting tests. The default is 1 and the
// limits are 1 to 999999; with a minimum of 1 or more, a test that finds no part answers false.
CEnumProperty* NewMinimumCountProperty(std::uint32_t offset)
{
    return new CEnumProperty("Desired Minimum Count", offset, 4, 1, 1u, nullptr, 1u, 999999u);
}

// Checked downcast through the class info. A null part and a part of another class both give
// nullptr, so one test at the caller covers both cases.
template <typename T>
T* As(CLayerPart* part)
{
    return part && part->IsKindOf(T::GetStaticClassInfo()) ? static_cast<T*>(part) : nullptr;
}

// Gives 0 for null and for parts that are not destructable, so the tests below can compare hit
// points without checking the class first.
float RemainingHitPoints(CLayerPart* part)
{
    const auto* entity = As<CEntityDestructable>(part);
    return entity ? entity->GetHitPoints() : 0.0f;
}

}  // namespace

// ---- spawning an effect -----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSpawnEffectAction, CAction, 3.0f)

void CSpawnEffectAction::RegisterProperties(CClassInfo& info)
{
    using C = CSpawnEffectAction;
    info.SetCategory("Action/Create LayerPart");
    info.AddAlias("CCreateExplosionAction");
    auto* model = new CVirtualArrayItemProperty("Explosion Model", MemberOffset(&C::m_nExplosionModel), 4, 1,
                                                &GetModelList(), nullptr, nullptr);
    // Index 0 stands for no model. ExecuteOnTarget tests for the same 0 before it spawns anything,
    // so the two places have to agree.
    model->SetZeroMeansNone(true);
    model->SetTolerant(true);
    info.AddProperty(model);
    info.AddProperty(NewTargetProperty("Location Entity", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CBoolProperty("Make effect a child of the location entity", MemberOffset(&C::m_bChildOfLocation),
                                       1, 1, false, nullptr));
    info.AddProperty(new CFloatProperty("X Offset", "Pixels", MemberOffset(&C::m_fXOffset), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Y Offset", "Pixels", MemberOffset(&C::m_fYOffset), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CIntProperty("Height Offset", MemberOffset(&C::m_nHeightOffset), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Play Default Sound", MemberOffset(&C::m_bPlayDefaultSound), 1, 1, true, nullptr));
    info.AddProperty(new CObjectPointerProperty("Action to execute After Effect", MemberOffset(&C::m_pAfterEffect),
                                                sizeof(CAction*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
}

TARGETED_ACTION_EXECUTE(CSpawnEffectAction)

bool CSpawnEffectAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                         CLayerPart* target)
{
    // Without a model the action fails for this target, and neither the effect nor the
    // after-effect action is started.
    if (!target || m_nExplosionModel == 0) return false;
    SFloatPoint at;
    // The target's position is read only for a free-standing effect. A child effect gets the
    // target itself as the last argument of BroadcastExplosion instead, and the offsets go without
    // the target's position.
    if (!m_bChildOfLocation) target->GetPosition(at);
    const auto* entity = As<CEntityBase>(target);
    // Only entities have a rendering height; other parts count as 0. An entity at height 20 with
    // an offset of -5 gives 15, a plain part with the same offset gives -5.
    const std::int32_t height = (entity ? entity->GetRenderingHeight() : 0) + m_nHeightOffset;
    CLayer* map = target->GetMap();
    BroadcastExplosion(map, m_nExplosionModel, at.x + m_fXOffset, at.y + m_fYOffset, height, m_bPlayDefaultSound != 0, 0,
                       m_bChildOfLocation ? target : nullptr);

    // The effect has been sent by now, so every return from here on is true. A missing model,
    // sequence, map or follow-up action only means that nothing is queued.
    const CModel* model = GetModelList().GetAt(m_nExplosionModel);
    const CRotationSequence* sequence = model ? model->GetDefaultSequence() : nullptr;
    if (!m_pAfterEffect || !sequence || !map) return true;
    const float fps = sequence->GetFramesPerSecond();
    // Written as a negated comparison so that zero, negative and NaN rates all leave here, before
    // the division below.
    if (!(fps > 0.0f)) return true;  // an effect that never ends has no after-effect
    // Frames divided by frames per second gives seconds: 30 frames at 15 a second make a delay of
    // 2.0.
    const float duration = static_cast<float>(sequence->GetFrameCount()) / fps;
    // The queue gets a clone because this action keeps owning m_pAfterEffect and may run again, or
    // for several targets, while an earlier copy is still waiting. Trigger and instigator go along
    // so that the follow-up runs in the same context.
    map->GetActionQueue().AddAction(duration, instigator, triggerPart, triggerAI, nullptr,
                                    static_cast<CAction*>(m_pAfterEffect->Clone(0, 0)));
    return true;
}

// ---- damage -----------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CDestroyAction, CAction, 2.0f)

void CDestroyAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target", MemberOffset(&CDestroyAction::m_TargetName)));
}

bool CDestroyAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

// Fails for a part that is not destructable or when the damage type is missing, and returns true
// once the damage has been dealt.
bool CDestroyAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart* instigator, CLayerPart* target)
{
    auto* entity = As<CEntityDestructable>(target);
    if (!entity) return false;
    // The report does not end the method: an entity without maximum hit points still goes through
    // the damage call below.
    if (entity->GetMaxHitPoints() == 0.0f)
        ReportScriptMessage("DestroyAction: The specified target layer part has no hit points (can not be destroyed)");
    // The type is looked up by name on each call, so nothing here depends on the order of the
    // damage-type list. If the name is missing, the check reports it and the method leaves before
    // any damage.
    const std::uint32_t unavoidable = CPainAction::FindUnavoidableType();
    if (!CPainAction::CheckDamageType(unavoidable, "DestroyAction")) return false;
    // The amount is what the entity has left, not its maximum: with 35 of 100 hit points
    // remaining, 35 are dealt. The instigator is passed on as the one who caused it.
    entity->TakeDamage(RemainingHitPoints(entity), unavoidable, instigator, false);
    return true;
}

// ---- switches and counts ----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CFlipSwitchAction, CAction, 1.0f)

void CFlipSwitchAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Switch Name", MemberOffset(&CFlipSwitchAction::m_TargetName)));
}

bool CFlipSwitchAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

// The result for the target is FlipSwitch's own answer.
bool CFlipSwitchAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target) { return FlipSwitch(target); }

IMPLEMENT_CLASS_INFO(CCheckExistenceAction, CAction, 1.0f)

void CCheckExistenceAction::RegisterProperties(CClassInfo& info)
{
    using C = CCheckExistenceAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Name To Check For", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewMinimumCountProperty(MemberOffset(&C::m_nDesiredMinimumCount)));
}

bool CCheckExistenceAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The tally is a member and outlives the call. Without this reset a second run would add to
    // the first one's count and could pass with too few parts.
    m_nCount = 0;
    // The result of the pass is ignored on purpose of the test: only the tally decides. With a
    // minimum of 3 and two active parts found, 2 >= 3 is false and the action fails.
    ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return m_nCount >= m_nDesiredMinimumCount;
}

bool CCheckExistenceAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // A part that is named but not active is skipped. The method still returns true, since a part
    // that does not count is no failure.
    if (target && target->HasFlags(LayerPartFlags::kActive)) ++m_nCount;
    return true;
}

IMPLEMENT_CLASS_INFO(CIsAliveAction, CAction, 1.0f)

void CIsAliveAction::RegisterProperties(CClassInfo& info)
{
    using C = CIsAliveAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Name To Check For", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewMinimumCountProperty(MemberOffset(&C::m_nDesiredMinimumCount)));
}

bool CIsAliveAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Cleared for each run, as the tally stays in the action between runs.
    m_nCount = 0;
    ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return m_nCount >= m_nDesiredMinimumCount;
}

// Only destructable entities have hit points: other parts never count as alive.
bool CIsAliveAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The part has to be active and have more than 0 hit points; an active entity at exactly 0 is
    // not counted.
    if (target && target->HasFlags(LayerPartFlags::kActive) && RemainingHitPoints(target) > 0.0f) ++m_nCount;
    return true;
}

IMPLEMENT_CLASS_INFO(CHealthIsAtLeast, CAction, 1.0f)

void CHealthIsAtLeast::RegisterProperties(CClassInfo& info)
{
    using C = CHealthIsAtLeast;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Name To Check For", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CFloatProperty("Minimum Health", MemberOffset(&C::m_fMinimumHealth), 4, 1, 100.0f, nullptr, 0.0f,
                                        999999.875f));
    info.AddProperty(NewMinimumCountProperty(MemberOffset(&C::m_nDesiredMinimumCount)));
}

bool CHealthIsAtLeast::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    m_nCount = 0;
    // Names the destructable class for the look-up, unlike the two tests above, which pass no
    // class. ExecuteOnTarget does not rely on it, because RemainingHitPoints gives 0 for other
    // parts.
    ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                     CEntityDestructable::GetStaticClassInfo());
    return m_nCount >= m_nDesiredMinimumCount;
}

bool CHealthIsAtLeast::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The comparison is strict: with a minimum of 100, an entity at 100 is not counted and one at
    // 100.5 is. With a minimum of 0 this is the same test as in CIsAliveAction.
    if (target && target->HasFlags(LayerPartFlags::kActive) && RemainingHitPoints(target) > m_fMinimumHealth) ++m_nCount;
    return true;
}

// ---- drawing and sorting ----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CFakeRenderHeightAction, CAction, 1.0f)

void CFakeRenderHeightAction::RegisterProperties(CClassInfo& info)
{
    using C = CFakeRenderHeightAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CIntProperty("New Render Height", MemberOffset(&C::m_nNewRenderHeight), 4, 1, 0, nullptr, 0, 0));
}

TARGETED_ACTION_EXECUTE(CFakeRenderHeightAction)

bool CFakeRenderHeightAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    auto* entity = As<CEntityBase>(target);
    if (!entity) return false;
    // Has to be worked out before the new height is set; afterwards the getter would return the
    // new value and the shift would be 0.
    const std::int32_t shift = m_nNewRenderHeight - entity->GetRenderingHeight();
    entity->SetRenderingHeight(m_nNewRenderHeight);
    // Y moves by as much as the height changed. Going from height 10 to 40 gives a shift of 30, so
    // an entity at Y 200 ends at 230; X stays as it was.
    entity->SetPosition(entity->GetX(), entity->GetY() + static_cast<float>(shift));
    return true;
}

IMPLEMENT_CLASS_INFO(COffsetYSortAction, CAction, 1.0f)

void COffsetYSortAction::RegisterProperties(CClassInfo& info)
{
    using C = COffsetYSortAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target", MemberOffset(&C::m_TargetName)));
    info.AddProperty(new CIntProperty("Y Sort Offset", MemberOffset(&C::m_nYSortOffset), 4, 1, 0, nullptr, 0, 0));
}

TARGETED_ACTION_EXECUTE(COffsetYSortAction)

bool COffsetYSortAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    auto* entity = As<CEntityBase>(target);
    if (!entity) return false;
    // An entity without a model has nothing to sort by, so it is left unchanged and still counts
    // as a success.
    if (CModel* model = entity->GetModel()) {
        // Off and on again: the map files the entity anew by the model's new sorting value.
        entity->RemoveFlags(LayerPartFlags::kVisible);
        // The offset is added to the current value, not set in its place: two runs with 5 move the
        // sorting value by 10, and a run with -5 takes one of them back.
        model->SetSortingY(model->GetSortingY() + m_nYSortOffset);
        entity->AddFlags(LayerPartFlags::kVisible);
    }
    return true;
}

IMPLEMENT_CLASS_INFO(CAddEffectAction, CAction, 2.0f)

void CAddEffectAction::RegisterProperties(CClassInfo& info)
{
    using C = CAddEffectAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Who To Warp", MemberOffset(&C::m_TargetName), "$Instigator"));
    auto* sound = new CVirtualArrayItemProperty("Warp Sound", MemberOffset(&C::m_nWarpSound), 4, 1, &GetSoundList(),
                                                "!None.wav", nullptr);
    sound->SetTolerant(true);
    info.AddProperty(sound);
    // The class given here limits the field to render effect behaviours. The cast in
    // ExecuteOnTarget depends on that, as the member is only a CObject pointer.
    info.AddProperty(new CObjectPointerProperty("Warp Behavior", MemberOffset(&C::m_pWarpBehavior), sizeof(CObject*), 1,
                                                CRenderEffectBehavior::GetStaticClassInfo(), nullptr, nullptr));
}

TARGETED_ACTION_EXECUTE(CAddEffectAction)

// Without a warp behaviour there is nothing to start: the action fails for every entity.
bool CAddEffectAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    auto* entity = As<CEntityAnimated>(target);
    if (!entity || !m_pWarpBehavior) return false;
    // The entity gets its own clone, so several targets can run the behaviour at once while this
    // action keeps the original.
    CEntityBehaviorStack::Replace(entity, static_cast<CEntityBehavior*>(m_pWarpBehavior->Clone(0, 0)), 2);
    // An index outside the sound list, such as an unset one, starts the behaviour silently rather
    // than failing the action.
    if (m_nWarpSound < GetSoundList().GetCount()) entity->PlaySound(m_nWarpSound);
    return true;
}

// ---- the map and homes ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CShakeScreenAction, CAction, 2.0f)

void CShakeScreenAction::RegisterProperties(CClassInfo& info)
{
    using C = CShakeScreenAction;
    info.AddProperty(new CFloatProperty("Time to Shake", "Seconds", MemberOffset(&C::m_fTimeToShake), 4, 1, 1.0f, nullptr,
                                        0.0f, 10000000.0f));
    // Shows the envelope's "Start Value" under the name "Pixels To Shake", so the field as a whole
    // is a CLengthEnvelope and not a single number.
    info.AddProperty(new CAliasProperty("Pixels To Shake", MemberOffset(&C::m_PixelsToShake), sizeof(CLengthEnvelope), 1,
                                        CLengthEnvelope::GetStaticClassInfo(), "Start Value"));
}

bool CShakeScreenAction::Execute(CMap* map, CLayerPart*, CAI*, CLayerPart*)
{
    // Works on the map alone and ignores trigger and instigator. Without a map nothing shakes, yet
    // the action succeeds.
    if (map) map->ShakeScreen(m_fTimeToShake, m_PixelsToShake);
    return true;
}

IMPLEMENT_CLASS_INFO(CSetHomeAction, CAction, 1.0f)

void CSetHomeAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetHomeAction;
    info.SetCategory("Action/Skeleton AI");
    info.AddProperty(NewTargetProperty("Actor", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewTargetProperty("New Home Position", MemberOffset(&C::m_NewHomePosition)));
}

TARGETED_ACTION_EXECUTE(CSetHomeAction)

// Only characters have a home: other actors keep nothing.
bool CSetHomeAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* actor)
{
    // This method returns true on every path, so a missing actor or home does not make the action
    // fail.
    if (!actor) return true;
    // An empty home text is not looked up. The actor is told to save its position instead,
    // whatever its class, and the character check further down is not reached.
    if (m_NewHomePosition.IsEmpty()) {
        actor->SavePreviousPosition();
        return true;
    }
    // The home is looked up on the actor's own map, anew for each actor, with the same trigger and
    // instigator as the action.
    CLayerPart* home = FindSingleTarget(actor->GetMap(), m_NewHomePosition, triggerPart, instigator, triggerAI, this, true,
                                        nullptr, nullptr);
    if (auto* character = As<CEntityCharacter>(actor); character && home) {
        SFloatPoint at;
        home->GetPosition(at);
        // The home is stored as coordinates, not as a link to the part, so moving that part later
        // leaves the character's home where it was.
        character->SetHomePosition(at);
    }
    return true;
}

IMPLEMENT_CLASS_INFO(CDischargeWeaponThisFrameBaseAction, CPositionedAction, 4.0f)

void CDischargeWeaponThisFrameBaseAction::RegisterProperties(CClassInfo& info)
{
    using C = CDischargeWeaponThisFrameBaseAction;
    info.SetCategory("Action/Depreciated legacy junk");
    // The last argument converts between the stored radians and the degrees shown: a stored 1.5708
    // appears as 90.
    info.AddProperty(new CFloatProperty("Position/Fire Up Angle", "Degrees", MemberOffset(&C::m_fFireUpAngle), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f, kDegreesPerRadian));
    info.AddProperty(new CBoolProperty("Use This Pos To Aim", MemberOffset(&C::m_bUseThisPosToAim), 1, 1, true, nullptr));
}

// Returns true so that a script which still holds this action sees a success and no effect.
bool CDischargeWeaponThisFrameBaseAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) { return true; }
