#pragma once
// CForceGenerateAction
//
// Runs the generator of every part that "Generator Name" names, unless it has generated
// already; answers true in every case. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CForceGenerateAction : public CAction {
    DECLARE_CLASS_INFO(CForceGenerateAction)

public:
    ~CForceGenerateAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_GeneratorName;  // "Generator Name"
};
