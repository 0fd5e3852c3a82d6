/*
 * Answers the scripts' yes-or-no questions about quest progress. Each action looks up the quest's
 * status without creating one, so asking never changes anything. A missing status means the quest
 * was never touched, and each query decides for itself what that implies.
 */
#include "rpg/content/quests/QuestQueryActions.h"

#include "rpg/content/quests/QuestStatus.h"

IMPLEMENT_CLASS_INFO(CIsQuestCompletedAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CIsQuestFailedAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CIsQuestStillCompleatableAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CWasQuestEverActivatedAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CWasQuestStateActivatedAction, CQuestStateAction, 1.0f)
IMPLEMENT_CLASS_INFO(CIsQuestStateTheCurrentStateAction, CQuestStateAction, 1.0f)
IMPLEMENT_CLASS_INFO(CIsQuestStateCompleatedAction, CQuestStateAction, 1.0f)

void CIsQuestCompletedAction::RegisterProperties(CClassInfo&) {}
void CIsQuestFailedAction::RegisterProperties(CClassInfo&) {}
void CIsQuestStillCompleatableAction::RegisterProperties(CClassInfo&) {}
void CWasQuestEverActivatedAction::RegisterProperties(CClassInfo&) {}
void CWasQuestStateActivatedAction::RegisterProperties(CClassInfo&) {}
void CIsQuestStateTheCurrentStateAction::RegisterProperties(CClassInfo&) {}
void CIsQuestStateCompleatedAction::RegisterProperties(CClassInfo&) {}

bool CIsQuestCompletedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    return status && status->GetStatusCode() == CQuestStatus::kCompleted;
}

bool CIsQuestFailedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    return status && status->GetStatusCode() == CQuestStatus::kFailed;
}

bool CIsQuestStillCompleatableAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    // An untouched quest can still be completed, so here a missing status means yes, unlike in the
    // other queries.
    return !status || status->GetStatusCode() == CQuestStatus::kActive;
}

// The mere existence of a status is the answer, so it stays true after the quest has ended.
bool CWasQuestEverActivatedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) { return FindStatus() != nullptr; }

bool CWasQuestStateActivatedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    // The status code is not checked, so an activated state still counts once the quest is
    // completed or failed.
    return status && status->WasStateActivated(m_nState);
}

bool CIsQuestStateTheCurrentStateAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    // A quest that has ended has no current state, even though its status may still remember the
    // last one.
    return status && status->GetStatusCode() == CQuestStatus::kActive && status->IsCurrentState(m_nState);
}

bool CIsQuestStateCompleatedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const CQuestStatus* status = FindStatus();
    // A state counts as completed once another has replaced it. After activating state 0 and then
    // state 2, 0 is completed and 2 is not, and ending the quest does not change that.
    return status && status->WasStateActivated(m_nState) && !status->IsCurrentState(m_nState);
}
