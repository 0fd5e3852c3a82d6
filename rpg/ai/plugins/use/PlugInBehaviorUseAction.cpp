/*
 * Runs each event's action between two SetCurrentPlugInUser calls: the first names the event's
 * profile, the second resets it to null. That user is state outside this class, so the early
 * returns come before it is set and no return path leaves it behind.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorUseAction.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorUseAction, CPlugInBehavior, 1.0f)

void CPlugInBehaviorUseAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorUseAction;
    info.AddProperty(NewActionProperty("Use Action", MemberOffset(&C::m_pUseAction)));
    info.AddProperty(NewActionProperty("Selected Action", MemberOffset(&C::m_pSelectedAction)));
    info.AddProperty(NewActionProperty("Deselected Action", MemberOffset(&C::m_pDeselectedAction)));
}

void CPlugInBehaviorUseAction::Use(CPlugInUseContext& context)
{
    if (!m_pUseAction || !context.user || !context.user->GetMap()) return;
    SetCurrentPlugInUser(context.profile);
    RunAction(m_pUseAction, context.user->GetMap(), context.user, nullptr, context.target);
    SetCurrentPlugInUser(nullptr);
}

void CPlugInBehaviorUseAction::OnSelected(PlugInSelectionRecord& selection)
{
    if (!m_pSelectedAction) return;
    SetCurrentPlugInUser(selection.profile);
    CLayerPart* character = selection.character;
    // Unlike the other two handlers, this one goes ahead with a null character: the conditional
    // keeps GetMap from being called on it, and the action then gets a null map and null subjects.
    RunAction(m_pSelectedAction, character ? character->GetMap() : nullptr, character, nullptr, character);
    SetCurrentPlugInUser(nullptr);
}

void CPlugInBehaviorUseAction::OnDeselected(PlugInSelectionRecord& selection)
{
    CLayerPart* character = selection.character;
    if (!m_pDeselectedAction || !character || !character->GetMap()) return;
    SetCurrentPlugInUser(selection.profile);
    RunAction(m_pDeselectedAction, character->GetMap(), character, nullptr, character);
    SetCurrentPlugInUser(nullptr);
}
