/*
 * Fits the normal attack to a character steered by clicks: registration removes the default move
 * behavior, and the message handler turns the end of a play-once sequence into a call to the
 * controller and a raised firing-complete flag.
 */
#include "rpg/ai/player/NormalAttackAIForPointClickAI.h"

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/travel/MapChangedMessage.h"

IMPLEMENT_CLASS_INFO(CNormalAttackAIForCPointClickAI, CNormalAttackAI, 1.0f)

void CNormalAttackAIForCPointClickAI::RegisterProperties(CClassInfo& info)
{
    // With no default class the move behavior can be absent, hence the null test before Stop
    // below.
    if (auto* move = static_cast<CObjectPointerProperty*>(info.FindProperty("Move/MoveBehavior")))
        move->SetDefaultClass(nullptr);
}

bool CNormalAttackAIForCPointClickAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!message || !part) return CNormalAttackAI::HandleMessage(part, message);
    if (message->m_nTypeId == CEntityBehaviorPlaySequenceOnce::DoneMessageTypeId()) {
        if (auto* controller = static_cast<CPointClickAI*>(part->FindAI(CPointClickAI::GetStaticClassInfo(), false)))
            controller->OnAttackFinished(part);
        m_bFiringComplete = 1;
        // The message ends here and is not passed to the base handler.
        return true;
    }
    if (message->m_nTypeId == CMapChangedMessage::TypeId() && m_pMove) m_pMove->Stop();
    return CNormalAttackAI::HandleMessage(part, message);
}
