/*
 * Runs a condition action anew on each update and lets its answer choose between the sub-AI and
 * the done action. Begin and HandleMessage do not consult the condition, so the sub-AI is begun
 * and receives messages even while it fails.
 */
#include "rpg/ai/base/control/WhileAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"

IMPLEMENT_CLASS_INFO(CWhileAI, CLayerPartAI, 1.0f)

void CWhileAI::RegisterProperties(CClassInfo& info)
{
    using C = CWhileAI;
    info.SetCategory("AI/Script");
    info.AddProperty(NewActionProperty("Condition to test", MemberOffset(&C::m_pCondition)));
    info.AddProperty(NewSubAIProperty("What to do while waiting", MemberOffset(&C::m_pAI)));
    info.AddProperty(NewDoneActionProperty(MemberOffset(&C::m_pDoneAction)));
}

void CWhileAI::Begin(CLayerPart* part)
{
    if (m_pAI) m_pAI->Begin(part);
}

void CWhileAI::Update(CLayerPart* part, float timeStep)
{
    // A missing condition counts as true. One that is present is really run, so its side effects
    // happen on each update.
    if (m_pCondition && !RunAIAction(*this, m_pCondition, part)) {
        RunAIAction(*this, m_pDoneAction, part);
        return;
    }
    if (m_pAI) m_pAI->Update(part, timeStep);
}

bool CWhileAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    return m_pAI && m_pAI->HandleMessage(part, message);
}

void CWhileAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { DrawAIDebug(m_pAI, part, frame); }
