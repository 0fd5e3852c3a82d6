#pragma once
// CTenaciousInvestigateAI: while the skeleton AI investigates, re-aims a walk at the part's
// current target every "Move Revision Frequency" seconds, wherever it has gone and whether it
// can be seen or not; with no target it finishes the walk it was given and stands.
//
// Ownership: embeds its walking behaviour. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"

class CTenaciousInvestigateAI : public CInvestigateAI {
    DECLARE_CLASS_INFO(CTenaciousInvestigateAI)

public:
    ~CTenaciousInvestigateAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    float                    m_fRevisionFrequency = 2.0f;  // "Move Revision Frequency"
    CEntityBehaviorMoveToPos m_Walk;                       // "Move Behavior"
    float                    m_fTimeToRevision = 0.0f;     // "Time To Next Move Revision"
};
