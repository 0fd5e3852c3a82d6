/*
 * Runs a configured action in answer to a pick-up or a put-down message. Both handlers have the
 * same shape: they turn away other message types, take the character out of the message and hand
 * it with its map to RunAction, whose answer they return as their own.
 */
#include "rpg/rules/items/PlugInBehaviorPickUpAction.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorPickUpAction, CPlugInBehavior, 1.0f)

void CPlugInBehaviorPickUpAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewActionProperty("Pick Up Action", MemberOffset(&CPlugInBehaviorPickUpAction::m_pAction)));
}

bool CPlugInBehaviorPickUpAction::HandleMessage(CMessage* message)
{
    if (!message || message->m_nTypeId != CPickUpMessage::TypeId()) return false;
    CLayerPart* character = static_cast<CPickUpMessage*>(message)->m_pCharacter;
    // The action runs on the character's map, so a character that is on none leaves the message
    // unhandled.
    if (!character || !character->GetMap()) return false;
    return RunAction(m_pAction, character->GetMap(), character, nullptr, character);
}

IMPLEMENT_CLASS_INFO(CPlugInBehaviorPutDownAction, CPlugInBehavior, 1.0f)

void CPlugInBehaviorPutDownAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewActionProperty("Put Down Action", MemberOffset(&CPlugInBehaviorPutDownAction::m_pAction)));
}

bool CPlugInBehaviorPutDownAction::HandleMessage(CMessage* message)
{
    // Has to stay ahead of the cast below: static_cast does not verify that the message really is
    // a put-down message.
    if (!message || message->m_nTypeId != CPutDownMessage::TypeId()) return false;
    CLayerPart* character = static_cast<CPutDownMessage*>(message)->m_pCharacter;
    if (!character || !character->GetMap()) return false;
    return RunAction(m_pAction, character->GetMap(), character, nullptr, character);
}
