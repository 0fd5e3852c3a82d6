/*
 * Runs the script actions that move a quest forward or end it. Each one gets the quest's status
 * from its base class, changes it, and announces the change to the quest log. The two failing
 * actions share one helper, which lets only an active quest fail.
 */
#include "rpg/content/quests/QuestChangeActions.h"

#include "rpg/content/quests/QuestStatus.h"
#include "rpg/screens/hud/statbar/QuestLogNotification.h"

IMPLEMENT_CLASS_INFO(CSetQuestSatusToCompletedAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CSetQuestSatusToFailedAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CSetQuestSatusToFailedIfActiveAction, CQuestAction, 1.0f)
IMPLEMENT_CLASS_INFO(CActivateQuestStateAction, CQuestStateAction, 1.0f)

void CSetQuestSatusToCompletedAction::RegisterProperties(CClassInfo&) {}
void CSetQuestSatusToFailedAction::RegisterProperties(CClassInfo&) {}
void CSetQuestSatusToFailedIfActiveAction::RegisterProperties(CClassInfo&) {}
void CActivateQuestStateAction::RegisterProperties(CClassInfo&) {}

namespace {

// Fails an active quest and its active sub-quests and tells the players; false when the quest
// was already failed or completed.
bool FailIfActive(CQuestStatus& status)
{
    // A finished quest keeps its result, so a late failure cannot overwrite a completion.
    if (status.GetStatusCode() != CQuestStatus::kActive) return false;
    status.SetStatusCode(CQuestStatus::kFailed, true);
    NotifyQuestLogUpdated();
    return true;
}

}  // namespace

bool CSetQuestSatusToCompletedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    if (CQuestStatus* status = TouchStatus()) status->SetStatusCode(CQuestStatus::kCompleted, false);
    // Sent on every run, even if the quest was already completed, unlike the failing path.
    NotifyQuestLogUpdated();
    return true;
}

bool CSetQuestSatusToFailedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Touching comes first, so a quest never started gets a status and can fail. A finished quest
    // is still moved to the front, but without a notice.
    if (CQuestStatus* status = TouchStatus()) FailIfActive(*status);
    return true;
}

bool CSetQuestSatusToFailedIfActiveAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Looks without creating, because touching at once would start the very quest that should be
    // left alone.
    const CQuestStatus* found = FindStatus();
    if (found && found->GetStatusCode() == CQuestStatus::kActive) {
        if (CQuestStatus* status = TouchStatus()) FailIfActive(*status);
    }
    return true;
}

bool CActivateQuestStateAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    if (CQuestStatus* status = TouchStatus()) status->ActivateState(m_nState);
    NotifyQuestLogUpdated();
    return true;
}
