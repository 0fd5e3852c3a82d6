/*
 * Turns a part hostile to the players and offers this, along with changing a part's interaction,
 * as two script actions. Both actions pass their target name to ExecuteOnTargets and do the work
 * for one part in ExecuteOnTarget. The switch to combat is guarded by a dynamic flag on the part,
 * so its main steps run once per part. Within it the interaction, the skeleton's targets and the
 * category are changed first, and the message to the part's AIs goes out last.
 */
#include "rpg/content/interaction/GoToCombat.h"

#include "rpg/ai/movement/companions/CompanionManagerAI.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

namespace {

// Null until RegisterGoToCombatProperty has run, which the registration of the layer part's class
// triggers.
CBoolProperty* g_pReceivedProperty = nullptr;

// A part that is not a destructable has no health to lose and counts as alive. A destructable with
// a health fraction of exactly 0 does not.
bool IsAlive(const CLayerPart& part)
{
    return !part.IsKindOf(CEntityDestructable::GetStaticClassInfo()) ||
           static_cast<const CEntityDestructable&>(part).GetHealthFraction() > 0.0f;
}

}  // namespace

void RegisterGoToCombatProperty(CClassInfo& layerPartClass)
{
    // The offset is 0 because the value is a dynamic one, kept with each part and not in a member
    // of the class.
    g_pReceivedProperty = new CBoolProperty("Debug/Received GoToCombat", 0, 1, 1, false, nullptr);
    g_pReceivedProperty->AddAsDynamicProperty(&layerPartClass, 0);
}

bool GoToCombat(CLayerPart* part)
{
    if (!part) return false;
    // A companion that turns on the players stops being one first.
    if (auto* companion =
            static_cast<CCompanionManagerAI*>(part->FindAI(CCompanionManagerAI::GetStaticClassInfo(), false)))
        companion->Release();
    // Tested after the release above, so the flags read here are those the part has once it is no
    // longer a companion.
    if ((part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0) return false;
    CLayerPart::GetStaticClassInfo();  // registers the property
    // A repeated call ends here with true, so an interaction type or action that a script has set
    // since the first call is kept.
    if (g_pReceivedProperty->GetValue(part)) return true;
    *static_cast<std::uint8_t*>(part->GetOrCreateDynamicValue(*g_pReceivedProperty)) = 1;
    // A speaker that turns on the players ends what it was saying to them.
    if (IsNpcInDialog(part)) CDialogTreeDisplay::CancelDialogsWithNPC(part, true, true, true);
    // A destructable without health keeps its interaction type and action, while the steps below
    // still run for it.
    if (CAIInteractionSpecifier* specifier = FindInteractionSpecifier(part); specifier && IsAlive(*part)) {
        specifier->SetInteractionType("GetCloseThenTriggerAndFight");
        specifier->SetAction(nullptr);
    }
    if (auto* skeleton = static_cast<CSkeletonAI*>(part->FindAI(CSkeletonAI::GetStaticClassInfo(), true))) {
        // From the state "Any", which the change of target type enters.
        skeleton->SetTargetType(part, CLayerHolder::GetPlayerCategoryBit() | CLayerHolder::GetPlayerFriendCategoryBit(),
                                "");
    }
    // Set before the message is sent, so an AI that answers it already sees the part as an enemy.
    part->AddFlags(CLayerHolder::GetEnemyCategoryBit());
    CMessage message("GoToCombat");
    part->HandleMessage(&message);
    return true;
}

// ---- CGoToCombatAction ----

IMPLEMENT_CLASS_INFO(CGoToCombatAction, CAction, 1.0f)

void CGoToCombatAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Skeleton AI");
    info.AddProperty(new CTargetNameProperty("Enemy Name", MemberOffset(&CGoToCombatAction::m_EnemyName), sizeof(CStr),
                                             1, "$Trigger", nullptr));
}

bool CGoToCombatAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_EnemyName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CGoToCombatAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The result is false for a player and true for a part that was already in combat.
    return GoToCombat(target);
}

// ---- CSetInteractionSpecifierTypeAction ----

IMPLEMENT_CLASS_INFO(CSetInteractionSpecifierTypeAction, CAction, 1.0f)

void CSetInteractionSpecifierTypeAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetInteractionSpecifierTypeAction;
    info.AddProperty(new CTargetNameProperty("Entity Name", MemberOffset(&C::m_EntityName), sizeof(CStr), 1, "$Trigger",
                                             nullptr));
    // The default is given by name, while the member holds the index of that entry in the type
    // list.
    auto* type = new CVirtualArrayItemProperty("Interaction Type", MemberOffset(&C::m_nInteractionType), 4, 1,
                                               &GetInteractionSpecifierTypeList(), "GetCloseThenTriggerAndFight",
                                               nullptr);
    type->SetFileNameOnly(true);
    info.AddProperty(type);
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::m_pAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
}

bool CSetInteractionSpecifierTypeAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                 CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_EntityName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CSetInteractionSpecifierTypeAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CAIInteractionSpecifier* specifier = FindInteractionSpecifier(target);
    if (!specifier) return false;
    // The index is stored unchecked; when the type is read, an index past the end yields entry 0.
    specifier->SetInteractionTypeIndex(m_nInteractionType);
    // The specifier deletes the action it is given, and this action may serve several targets or
    // run again, so each specifier gets its own clone. Without an action the specifier's old one
    // is removed.
    specifier->SetAction(m_pAction ? static_cast<CAction*>(m_pAction->Clone(0, 0)) : nullptr);
    return true;
}
