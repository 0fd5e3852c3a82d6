/*
 * Compares an incoming message with a configured type name and runs the action on a match, with a
 * flag that blocks re-entry.
 */
#include "rpg/ai/base/control/HandleMessageAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CHandleMessageAI, CFlyweightLayerPartAI, 3.0f)

void CHandleMessageAI::RegisterProperties(CClassInfo& info)
{
    using C = CHandleMessageAI;
    info.SetCategory("AI/Script");
    info.AddProperty(new CStringProperty("Message To Handle", MemberOffset(&C::m_MessageToHandle), sizeof(CStr), 1, "",
                                         nullptr));
    info.AddProperty(NewActionProperty("Action", MemberOffset(&C::m_pAction)));
}

bool CHandleMessageAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // The flag belongs to the instance, not to a part: while the action runs, a matching message
    // for another part served by this instance is also answered false.
    if (m_bRunningAction || !message->IsType(m_MessageToHandle.GetCString())) return false;
    m_bRunningAction = true;
    RunAIAction(*this, m_pAction, part);
    m_bRunningAction = false;
    // A match counts as handled whatever the action answered.
    return true;
}

void CHandleMessageAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (m_pAction) m_pAction->DrawDebug(part, frame);
}
