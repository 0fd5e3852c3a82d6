/*
 * Hands a finished walk back to the point-and-click controller instead of re-aiming by timer. The
 * base interval of 9e9 is so large that a float cannot register a frame's time being subtracted
 * from it, so the timer stays put until it is cleared.
 */
#include "rpg/ai/movement/chase/ChasePursueAIForPointClickAI.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/world/travel/MapChangedMessage.h"

IMPLEMENT_CLASS_INFO(CChasePursueAIForPointClickAI, CChasePursueAI, 1.0f)

void CChasePursueAIForPointClickAI::RegisterProperties(CClassInfo&) {}

void CChasePursueAIForPointClickAI::Update(CLayerPart* part, float timeStep)
{
    // The base update comes first because it sets what IsWalkOver answers.
    CChasePursueAI::Update(part, timeStep);
    if (!IsWalkOver() || !part) return;
    if (auto* controller = static_cast<CPointClickAI*>(part->FindAI(CPointClickAI::GetStaticClassInfo(), false)))
        controller->ResumePursuit();
}

bool CChasePursueAIForPointClickAI::HandleMessage(CLayerPart*, CMessage* message)
{
    // The message is reported as unhandled even after the walk has stopped.
    if (message && message->m_nTypeId == CMapChangedMessage::TypeId()) StopWalk();
    return false;
}
