#pragma once
// CRelayAI, CTriggerRelayAction
//
// A relay holds an action that other scripts set off by the relay part's name, so that one
// script can call another. The relay does nothing by itself. CTriggerRelayAction runs the relay
// of every active part its "Relay Name" names, with its own trigger part and instigator; a
// once-only relay runs once, counted as triggered whatever its action answers. A relay reached
// again from inside its own action (a script that calls itself) is not re-entered: that run
// answers false, which bounds recursion that data would otherwise drive.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CRelayAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CRelayAI)

public:
    ~CRelayAI() override { DestroyOwnFields(); }

    // Runs the action for the relay action; false when spent, empty, already running or the
    // action failed.
    bool Relay(CLayerPart* part, CLayerPart* triggerPart, CLayerPart* instigator);

    CAction*     m_pAction = nullptr;     // "Action", owned
    std::uint8_t m_bTriggerOnlyOnce = 0;  // "Trigger Only Once"
    std::uint8_t m_bWasTriggered = 0;     // "Was Triggered"

private:
    bool m_bRunning = false;  // not a property
};

class CTriggerRelayAction : public CAction {
    DECLARE_CLASS_INFO(CTriggerRelayAction)

public:
    ~CTriggerRelayAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_RelayName;  // "Relay Name"
};
