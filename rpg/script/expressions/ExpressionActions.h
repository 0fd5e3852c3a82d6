#pragma once
// The actions driven by expressions. Each evaluates its expression for the character that
// "Character to get attributes from" names among its subjects ("$Instigator" by default), with
// that character's statistics as the context (null when it names nothing or a part without
// statistics).
//
// CIfExpressionAction runs "Then" when the value counts as true (answering its answer, or true
// without one) and otherwise "Else" (answering false whatever "Else" answers); no expression, or
// a failing one, takes the else branch. CExpressionAction answers the truth of its value (false
// when it fails). CDelayWithExpressionAction queues a copy of "Next Action" on the map's action
// queue to run after the computed number of seconds, and answers false.
//
// Contract: held actions and expressions are owned; held actions run with the four subjects
// received, unchanged. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CExpression;

class CIfExpressionAction : public CAction {
    DECLARE_CLASS_INFO(CIfExpressionAction)
public:
    ~CIfExpressionAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_CharacterName;
    CExpression* m_pIfExpression = nullptr;  // owned
    CAction*     m_pThen = nullptr;  // owned
    CAction*     m_pElse = nullptr;  // owned
};

class CExpressionAction : public CAction {
    DECLARE_CLASS_INFO(CExpressionAction)
public:
    ~CExpressionAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_CharacterName;
    CExpression* m_pExpression = nullptr;  // owned
};

class CDelayWithExpressionAction : public CAction {
    DECLARE_CLASS_INFO(CDelayWithExpressionAction)
public:
    ~CDelayWithExpressionAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr         m_CharacterName;
    CExpression* m_pSecondsToDelay = nullptr;  // owned
    CAction*     m_pNextAction = nullptr;  // owned
};
