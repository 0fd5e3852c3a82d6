#pragma once
// The quest actions that answer a question (the conditions of conditional actions). None of
// them changes the progress; a quest never touched has no status.
//
// - CIsQuestCompletedAction: the quest's code is 2.
// - CIsQuestFailedAction: the quest's code is 1.
// - CIsQuestStillCompleatableAction: the quest has no status, or its code is 0.
// - CWasQuestEverActivatedAction: the quest has a status.
// - CWasQuestStateActivatedAction: the state is among the quest's activated states.
// - CIsQuestStateTheCurrentStateAction: the quest is active and the state is its last activated.
// - CIsQuestStateCompleatedAction: the state was activated and is not the last (whatever the
//   code).
//
// Contract: main thread only.

#include "rpg/content/quests/QuestAction.h"

class CIsQuestCompletedAction : public CQuestAction {
    DECLARE_CLASS_INFO(CIsQuestCompletedAction)

public:
    ~CIsQuestCompletedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CIsQuestFailedAction : public CQuestAction {
    DECLARE_CLASS_INFO(CIsQuestFailedAction)

public:
    ~CIsQuestFailedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CIsQuestStillCompleatableAction : public CQuestAction {
    DECLARE_CLASS_INFO(CIsQuestStillCompleatableAction)

public:
    ~CIsQuestStillCompleatableAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CWasQuestEverActivatedAction : public CQuestAction {
    DECLARE_CLASS_INFO(CWasQuestEverActivatedAction)

public:
    ~CWasQuestEverActivatedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CWasQuestStateActivatedAction : public CQuestStateAction {
    DECLARE_CLASS_INFO(CWasQuestStateActivatedAction)

public:
    ~CWasQuestStateActivatedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CIsQuestStateTheCurrentStateAction : public CQuestStateAction {
    DECLARE_CLASS_INFO(CIsQuestStateTheCurrentStateAction)

public:
    ~CIsQuestStateTheCurrentStateAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

class CIsQuestStateCompleatedAction : public CQuestStateAction {
    DECLARE_CLASS_INFO(CIsQuestStateCompleatedAction)

public:
    ~CIsQuestStateCompleatedAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
