#pragma once
// CAssignTemporaryTaskAction
//
// The script action that hands each part its "Target" text names a temporary task: a copy of
// "Temporary Task AI" runs in the place of the part's first AI of "Original AI Type" until the
// part receives "Completion Message to wait for" (see CTemporaryTaskAI). A part runs one task per
// interrupted type: while a task for the same type runs, the action is refused for that part. It
// answers true when any target got a task; false, without a report of its own, when none could
// (no target, no task AI, a task already running). A null "Original AI Type" stands for the
// monster brain, resolved when the task is installed. "Suppress can't assign error" is kept for
// the editor and scripts; the action itself reports nothing either way. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CAIBase;

class CAssignTemporaryTaskAction : public CAction {
    DECLARE_CLASS_INFO(CAssignTemporaryTaskAction)

public:
    ~CAssignTemporaryTaskAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr         m_Target;                         // "Target"
    CAIBase*     m_pTaskAI = nullptr;              // "Temporary Task AI", owned; each task gets a copy
    CClassInfo*  m_pOriginalAIType = nullptr;      // "Original AI Type", borrowed: a class descriptor
    CStr         m_CompletionMessage;              // "Completion Message to wait for"
    std::uint8_t m_bSuppressCantAssignError = 0;   // "Suppress can't assign error"
};
