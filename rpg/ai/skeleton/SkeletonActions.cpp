/*
 * Actions that change a monster's CSkeletonAI while the map runs: they swap one of its sub-AIs,
 * change what it hunts, hand it a target, make it call for help or replace the whole brain. In
 * each class Execute passes a target name to ExecuteOnTargets, and ExecuteOnTarget does the work
 * for one resolved part. A part without a skeleton AI makes the brain-changing actions return
 * false and stays as it was. The AI objects held by the actions are templates: parts get clones,
 * so an action can run again or on several parts.
 */
#include "rpg/ai/skeleton/SkeletonActions.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <utility>

IMPLEMENT_CLASS_INFO(CSetPatrolAIAction, CAction, 1.0f)
IMPLEMENT_CLASS_INFO(CSetPursueAIAction, CAction, 1.0f)
IMPLEMENT_CLASS_INFO(CSetAttackAIAction, CAction, 1.0f)
IMPLEMENT_CLASS_INFO(CCallForReinforcementsAction, CAction, 2.0f)
IMPLEMENT_CLASS_INFO(CSetTargetTypeAction, CAction, 1.0f)
IMPLEMENT_CLASS_INFO(CSetTargetAction, CAction, 1.0f)
IMPLEMENT_CLASS_INFO(CReplaceSkeletonAIAction, CAction, 1.0f)

std::uint32_t CReinforcementsRequestMessage::TypeId()
{
    // The name is registered on the first call only; later calls return the stored id, so it stays
    // the same for the whole run.
    static const std::uint32_t id = RegisterMessageType("CReinforcementsRequestMessage");
    return id;
}

// The target may be null and is passed on as it is; only a null requester stops the call. The
// request is a local object and is gone when this function returns.
void SendReinforcementsRequest(CLayerPart* requester, CLayerPart* target, float radius)
{
    if (!requester) return;
    CReinforcementsRequestMessage request(requester, target);
    // The requester's own category bits go in as the last argument, so who is addressed depends on
    // the categories of the caller, not on those of its target.
    requester->SendMessageInRadius(&request, radius, LayerPartFlags::kActive, 0,
                                   requester->GetFlags() & LayerPartFlags::kCategoryBits);
}

namespace {

constexpr const char* kCategory = "Action/Skeleton AI";

CTargetNameProperty* TargetText(const char* name, std::uint32_t offset, const char* value)
{
    // The size and count describe a single CStr, so the offset must be that of a CStr member.
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, value, nullptr);
}

// Works for an action class that has members named m_pAI and m_Target. The offsets are taken from
// each class separately, so the classes need not share a layout.
template <typename Action>
void RegisterSubAIAction(CClassInfo& info, const char* name)
{
    info.SetCategory(kCategory);
    info.AddProperty(new CObjectPointerProperty(name, MemberOffset(&Action::m_pAI), sizeof(CObject*), 1,
                                                CLayerPartAI::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(TargetText("Target", MemberOffset(&Action::m_Target), "$Trigger"));
}

// Installs a copy of the template in the part's skeleton AI through the setter.
bool InstallCopy(CLayerPartAI* templateAI, CLayerPart* part, void (CSkeletonAI::*set)(CLayerPart*, CLayerPartAI*))
{
    // Both checks come before the clone, so no copy is made that would have no owner. Each brain
    // owns its sub-AIs, so handing over the template itself would leave it with two owners.
    CSkeletonAI* skeleton = FindSkeletonAI(part);
    if (!templateAI || !skeleton) return false;
    CObject* copy = templateAI->Clone(0, 0);
    // A failed clone leaves the part's present sub-AI in place, because the setter has not run
    // yet.
    if (!copy) return false;
    (skeleton->*set)(part, static_cast<CLayerPartAI*>(copy));
    return true;
}

}  // namespace

void CSetPatrolAIAction::RegisterProperties(CClassInfo& info) { RegisterSubAIAction<CSetPatrolAIAction>(info, "Patrol AI"); }
void CSetPursueAIAction::RegisterProperties(CClassInfo& info) { RegisterSubAIAction<CSetPursueAIAction>(info, "Pursue AI"); }
void CSetAttackAIAction::RegisterProperties(CClassInfo& info) { RegisterSubAIAction<CSetAttackAIAction>(info, "Attack AI"); }

bool CSetPatrolAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}
bool CSetPursueAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}
bool CSetAttackAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CSetPatrolAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return InstallCopy(m_pAI, target, &CSkeletonAI::SetPatrolAI);
}
bool CSetPursueAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return InstallCopy(m_pAI, target, &CSkeletonAI::SetPursueAI);
}
bool CSetAttackAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    return InstallCopy(m_pAI, target, &CSkeletonAI::SetAttackAI);
}

void CCallForReinforcementsAction::RegisterProperties(CClassInfo& info)
{
    using C = CCallForReinforcementsAction;
    info.SetCategory(kCategory);
    info.AddProperty(TargetText("Requester Name", MemberOffset(&C::m_RequesterName), "$Trigger"));
    info.AddProperty(new CFloatProperty("Max Distance", MemberOffset(&C::m_fMaxDistance), 4, 1, 500.0f, nullptr, 0.0f,
                                        100000000.0f));
}

bool CCallForReinforcementsAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_RequesterName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CCallForReinforcementsAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return false;
    // The request carries whatever the requester is fighting at this moment, which may be nothing.
    // The radius applies to each requester separately, and true means that the request was sent,
    // not that anyone answered.
    SendReinforcementsRequest(target, target->GetTarget(), m_fMaxDistance);
    return true;
}

void CSetTargetTypeAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetTargetTypeAction;
    info.SetCategory(kCategory);
    // This name picks the parts whose brain is changed; the next one is handed to that brain as
    // the name it should target.
    info.AddProperty(TargetText("Entity Name", MemberOffset(&C::m_EntityName), "$Trigger"));
    info.AddProperty(TargetText("Name To Target", MemberOffset(&C::m_NameToTarget), ""));
    info.AddProperty(new CFlagsProperty("Valid Targets", MemberOffset(&C::m_nValidTargets), 4, 1,
                                        &GetCategoryDefinitions(), "Player", nullptr));
}

bool CSetTargetTypeAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_EntityName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CSetTargetTypeAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CSkeletonAI* skeleton = FindSkeletonAI(target);
    if (!skeleton) return false;
    skeleton->SetTargetType(target, m_nValidTargets, m_NameToTarget.GetCString());
    return true;
}

void CSetTargetAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetTargetAction;
    info.SetCategory(kCategory);
    // The two names are resolved at different stages: "Attacker" by Execute, "Target to attack"
    // later, once for each attacker found. With the defaults, the triggering part is set on the
    // instigator.
    info.AddProperty(TargetText("Target to attack", MemberOffset(&C::m_TargetToAttack), "$Instigator"));
    info.AddProperty(TargetText("Attacker", MemberOffset(&C::m_Attacker), "$Trigger"));
}

bool CSetTargetAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Attacker, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CSetTargetAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                       CLayerPart* attacker)
{
    CSkeletonAI* skeleton = FindSkeletonAI(attacker);
    if (!skeleton) return false;
    // The search uses the attacker's own map, not the map given to Execute.
    CLayerPart* found = FindSingleTarget(attacker->GetMap(), m_TargetToAttack, triggerPart, instigator, triggerAI, this,
                                         true, nullptr, nullptr);
    // A part without the collideable flag is refused, and the attacker then keeps the target it
    // has.
    if (!found || !found->HasFlags(LayerPartFlags::kCollideable)) return false;
    // The target is handed over directly; this function does not ask ConsiderTarget first, as it
    // is an order and not a find.
    skeleton->AcquireTarget(attacker, found);
    return true;
}

void CReplaceSkeletonAIAction::RegisterProperties(CClassInfo& info)
{
    using C = CReplaceSkeletonAIAction;
    info.SetCategory(kCategory);
    info.AddProperty(TargetText("Target Character", MemberOffset(&C::m_TargetCharacter), "$instigator"));
    info.AddProperty(new CObjectPointerProperty("New SkeletonAI", MemberOffset(&C::m_pNewSkeletonAI), sizeof(CObject*), 1,
                                                CSkeletonAI::GetStaticClassInfo(), CSkeletonAI::GetStaticClassInfo(),
                                                nullptr));
}

bool CReplaceSkeletonAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetCharacter, triggerPart, triggerAI, instigator, 0.0f,
                            CLayerPart::GetStaticClassInfo());
}

namespace {

// Moves an owned field from the old brain to the new one; what the new one held there goes.
template <typename T>
void MoveOwned(T*& to, T*& from)
{
    // Both references must belong to different brains. If the clone holds Q and the old brain P, Q
    // is deleted, the clone gets P and the old field becomes null, so the old brain's destructor
    // cannot delete P. A null in the old brain is carried over too: the clone's own object is not
    // kept as a fallback.
    delete to;
    to = std::exchange(from, nullptr);
}

}  // namespace

bool CReplaceSkeletonAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* part)
{
    if (!m_pNewSkeletonAI || !part || part->GetAICount() == 0) return false;
    // The index is needed after the loop to replace the brain in the same slot, which
    // FindSkeletonAI could not tell. Only the first skeleton AI in the list is replaced.
    std::uint32_t index = 0;
    CSkeletonAI*  old = nullptr;
    for (; index < part->GetAICount(); ++index) {
        CAIBase* ai = part->GetAI(index);
        if (ai && ai->IsKindOf(CSkeletonAI::GetStaticClassInfo())) {
            old = static_cast<CSkeletonAI*>(ai);
            break;
        }
    }
    if (!old) return false;
    // The last step that can fail. Nothing has been moved out of the old brain yet, so every false
    // return leaves it complete.
    auto* brain = static_cast<CSkeletonAI*>(m_pNewSkeletonAI->Clone(0, 0));
    if (!brain) return false;
    // Sight, leash, pursue, investigate and attack settings come from the old brain. What is not
    // listed here keeps the clone's values, such as the patrol AI, the valid targets, the retreat
    // settings and the transition rules.
    brain->m_TargetType.m_nMaxDistance = old->m_TargetType.m_nMaxDistance;
    brain->m_TargetType.m_fVisionCone = old->m_TargetType.m_fVisionCone;
    brain->m_fMaxDistFromHome = old->m_fMaxDistFromHome;
    MoveOwned(brain->m_pPursueAI, old->m_pPursueAI);
    MoveOwned(brain->m_pPursueStartAction, old->m_pPursueStartAction);
    MoveOwned(brain->m_pPursueEndAction, old->m_pPursueEndAction);
    brain->m_fInvestigateMaxDistFromHome = old->m_fInvestigateMaxDistFromHome;
    MoveOwned(brain->m_pInvestigateEndAction, old->m_pInvestigateEndAction);
    MoveOwned(brain->m_pInvestigateStartAction, old->m_pInvestigateStartAction);
    MoveOwned(brain->m_pInvestigateAI, old->m_pInvestigateAI);
    brain->m_fAttackMaxDist = old->m_fAttackMaxDist;
    MoveOwned(brain->m_pAttackAI, old->m_pAttackAI);
    MoveOwned(brain->m_pAttackStartAction, old->m_pAttackStartAction);
    MoveOwned(brain->m_pAttackEndAction, old->m_pAttackEndAction);
    brain->m_bCheckRangeWhenFiring = old->m_bCheckRangeWhenFiring;
    brain->m_bIgnoreSightInRange = old->m_bIgnoreSightInRange;
    // All moves must be done before this call, since the old brain gives up its slot here; it is
    // not touched afterwards.
    part->ReplaceAIAt(index, brain);
    // The clone has not been started on this part, so an active part needs Begin now. An inactive
    // part gets the new brain without it.
    if (part->HasFlags(LayerPartFlags::kActive)) brain->Begin(part);
    return true;
}
