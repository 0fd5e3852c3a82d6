#pragma once
// COnlyOnceAction, COnlyOnceEveryXSecondsAction
//
// Limits on how often an action runs. COnlyOnceAction runs its action the first time it is
// executed, then destroys it, so a spent action stays spent when copied or saved.
// COnlyOnceEveryXSecondsAction runs its action at most once per "Min Time" seconds of game time
// and runs "Fail Action" (answering false) when executed too early; the time it waits for is a
// property, saved with it.

#include "rpg/script/Action.h"

#include <cstdint>

class COnlyOnceAction : public CAction {
    DECLARE_CLASS_INFO(COnlyOnceAction)
public:
    ~COnlyOnceAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction* m_pAction = nullptr;  // "Action", owned
    bool     m_bAlreadyRun = false;  // not a property
};

class COnlyOnceEveryXSecondsAction : public CAction {
    DECLARE_CLASS_INFO(COnlyOnceEveryXSecondsAction)
public:
    ~COnlyOnceEveryXSecondsAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction* m_pAction = nullptr;          // "Action", owned
    CAction* m_pFailAction = nullptr;      // "Fail Action", owned
    float    m_fMinTime = 5.0f;            // "Min Time"
    float    m_fNextAllowableTime = 0.0f;  // "Next Alowable Time"; 0: not run yet
};
