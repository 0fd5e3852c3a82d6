/*
 * Counts down a stored time while forwarding updates and messages to a sub-AI, and runs the done
 * action when the time reaches zero. The remaining time is also the running state: above zero
 * means active.
 */
#include "rpg/ai/base/control/LimitedTimeAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CLimitedTimeAI, CLayerPartAI, 1.0f)

void CLimitedTimeAI::RegisterProperties(CClassInfo& info)
{
    using C = CLimitedTimeAI;
    info.SetCategory("AI/Script");
    info.AddProperty(NewSubAIProperty("What To Do", MemberOffset(&C::m_pAI)));
    info.AddProperty(new CFloatProperty("Max Time", "Seconds", MemberOffset(&C::m_fMaxTime), 4, 1, 1.0f, nullptr, 0.0f,
                                        99999.0f));
    info.AddProperty(new CFloatProperty("Time Left", "Seconds", MemberOffset(&C::m_fTimeLeft), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(NewDoneActionProperty(MemberOffset(&C::m_pDoneAction)));
}

void CLimitedTimeAI::Begin(CLayerPart* part)
{
    m_fTimeLeft = m_fMaxTime;
    if (m_pAI) m_pAI->Begin(part);
}

void CLimitedTimeAI::Update(CLayerPart* part, float timeStep)
{
    // With a maximum time of 0 every update leaves here, so the done action does not run.
    if (m_fTimeLeft <= 0.0f) return;
    // The sub-AI gets the whole step even when less time is left: with 1.0 s and steps of 0.4 it
    // is updated three times, for 1.2 s.
    if (m_pAI) m_pAI->Update(part, timeStep);
    m_fTimeLeft -= timeStep;
    if (m_fTimeLeft <= 0.0f) {
        // Cleared before the action runs, so an action that begins this AI again keeps its new
        // time.
        m_fTimeLeft = 0.0f;
        RunAIAction(*this, m_pDoneAction, part);
    }
}

bool CLimitedTimeAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    return m_fTimeLeft > 0.0f && m_pAI && m_pAI->HandleMessage(part, message);
}
