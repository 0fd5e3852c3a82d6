/*
 * Uses one stored flag to split updates into two phases: the first runs the action, and later ones
 * only report that the AI is done.
 */
#include "rpg/ai/base/control/ActionAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CActionAI, CLayerPartAI, 2.0f)

void CActionAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Script");
    info.AddProperty(NewActionProperty("Action", MemberOffset(&CActionAI::m_pAction)));
    info.AddProperty(new CBoolProperty("Executed Action", MemberOffset(&CActionAI::m_bExecuted), 1, 1, false, nullptr));
}

void CActionAI::Update(CLayerPart* part, float)
{
    if (m_bExecuted) {
        SendAIDone(part);
        return;
    }
    // Set before the action runs, so an update caused by the action itself reports done instead of
    // starting it again. The action's result is ignored, so a failed action is not retried.
    m_bExecuted = 1;
    RunAIAction(*this, m_pAction, part);
}

void CActionAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (m_pAction) m_pAction->DrawDebug(part, frame);
}
