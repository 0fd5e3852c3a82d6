#pragma once
// CConditionalAction, CIfAction
//
// The script's if-then-else: run a condition action, then the success action when it answered
// true, else the failure action. The answer is the branch's answer (true for a missing branch);
// with the return-failure flag a failed condition answers false whatever the failure action
// answered. Without a condition: false. The two classes differ only in their property names.

#include "rpg/script/Action.h"

#include <cstdint>

class CConditionalActionBase : public CAction {
    DECLARE_CLASS_INFO(CConditionalActionBase)

public:
    ~CConditionalActionBase() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction*     m_pCondition = nullptr;     // owned
    CAction*     m_pSuccess = nullptr;       // owned
    CAction*     m_pFailure = nullptr;       // owned
    std::uint8_t m_bReturnFailure = 0;
};

class CConditionalAction : public CConditionalActionBase {
    DECLARE_CLASS_INFO(CConditionalAction)
public:
    ~CConditionalAction() override { DestroyOwnFields(); }
};

class CIfAction : public CConditionalActionBase {
    DECLARE_CLASS_INFO(CIfAction)
public:
    ~CIfAction() override { DestroyOwnFields(); }
};
