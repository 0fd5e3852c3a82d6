#pragma once
// The quest actions that change the progress. Each makes the quest's status when missing (with
// active statuses for its ancestors) and moves the chain to the front of the session's manager,
// then tells the players that the quest log changed. They always succeed.
//
// - CSetQuestSatusToCompletedAction: code 2, whatever the code was; sub-quests stay as they are.
// - CSetQuestSatusToFailedAction: code 1 and every active sub-quest failed with it, unless the
//   quest is already failed or completed (then no notice).
// - CSetQuestSatusToFailedIfActiveAction: the same, only for a quest that has an active status;
//   an untouched quest stays untouched.
// - CActivateQuestStateAction: the state joins the activated ones (once), becoming the current.
//
// Contract: main thread only.

#include "rpg/content/quests/QuestAction.h"

class CSetQuestSatusToCompletedAction : public CQuestAction {
    DECLARE_CLASS_INFO(CSetQuestSatusToCompletedAction)

public:
    ~CSetQuestSatusToCompletedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CSetQuestSatusToFailedAction : public CQuestAction {
    DECLARE_CLASS_INFO(CSetQuestSatusToFailedAction)

public:
    ~CSetQuestSatusToFailedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CSetQuestSatusToFailedIfActiveAction : public CQuestAction {
    DECLARE_CLASS_INFO(CSetQuestSatusToFailedIfActiveAction)

public:
    ~CSetQuestSatusToFailedIfActiveAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CActivateQuestStateAction : public CQuestStateAction {
    DECLARE_CLASS_INFO(CActivateQuestStateAction)

public:
    ~CActivateQuestStateAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
