#pragma once
// CAddTemporaryAIAction
//
// The script action that gives each part its target text names a temporary AI: a copy of "AI To
// Add" that runs for "Duration" seconds and then goes, running a copy of "Done Action". The
// duration is evaluated when the action runs (in the context of the character "Expression
// Context" names) and fixed in the temporary AI as a constant. Owns its AI, expression and action.
// Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CExpression;

class CAddTemporaryAIAction : public CAction {
    DECLARE_CLASS_INFO(CAddTemporaryAIAction)

public:
    ~CAddTemporaryAIAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CLayerPartAI* m_pAIToAdd = nullptr;     // "AI To Add", owned
    CStr          m_Target;                 // "Name of LayerPart To Add AI To"
    CExpression*  m_pDuration = nullptr;    // "Duration", owned
    CStr          m_ExpressionContext;      // "Expression Context"
    CAction*      m_pDoneAction = nullptr;  // "Done Action", owned
};
