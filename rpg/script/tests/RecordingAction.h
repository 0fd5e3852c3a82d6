#pragma once
// A test action that answers its "Succeeds" property and records how often it ran and with
// which subjects.

#include "rpg/script/Action.h"

class CTestRecordingAction : public CAction {
    DECLARE_CLASS_INFO(CTestRecordingAction)
public:
    struct SRun {
        CMap*       map;
        CLayerPart* triggerPart;
        CAI*        triggerAI;
        CLayerPart* instigator;
    };

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    static int  s_nRuns;
    static SRun s_LastRun;

    bool m_bSucceeds = false;
};
