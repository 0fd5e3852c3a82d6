#pragma once
// CApproachTargetAI
//
// The attack sub-AI that walks a walking character towards its target until it is within "Stop
// Distance": while farther, it orders a walk to the point that distance short of the target,
// again every "Move Revision Frequency" seconds, and counts down in between; closer, it keeps
// its last walk and only counts down. It never finishes by itself: the skeleton AI switches it.
// A part that is no walking character, or whose target is no animated entity, does nothing.
//
// Ownership: embeds its walking behaviour. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"

class CApproachTargetAI : public CAttackAI {
    DECLARE_CLASS_INFO(CApproachTargetAI)

public:
    ~CApproachTargetAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CEntityBehaviorMoveToPos m_Walk;                        // "Move Behavior"
    float                    m_fStopDistance = 150.0f;      // "Stop Distance"
    float                    m_fRevisionSeconds = 2.0f;     // "Move Revision Frequency"
    float                    m_fTimeToNextRevision = 0.0f;  // "Debug/Time To Next Move Revision"
};
