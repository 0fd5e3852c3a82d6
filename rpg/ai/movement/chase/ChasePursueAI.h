#pragma once
// CChasePursueAI: the skeleton AI's default pursue sub-AI. It re-aims a walk at its part's
// current target (its own position without one) at most once per GetReaimInterval, arriving
// inside an oval around the target, and reports the target as unreachable (CFailedTargetMessage
// to the part) when the path search fails; the next update then re-aims at once.
//
// Ownership: embeds its walking behaviour. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"

class CChasePursueAI : public CPursueAI {
    DECLARE_CLASS_INFO(CChasePursueAI)

public:
    ~CChasePursueAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    virtual float GetReaimInterval() const { return 1.0f; }
    virtual void  GetChasePoint(SFloatPoint& out, CLayerPart* part) const;

    void SetGetWithinRadius(float radius) { m_fGetWithinRadius = radius; }
    float GetGetWithinRadius() const { return m_fGetWithinRadius; }
    void  SetGetWithinAspect(float aspect) { m_fGetWithinAspect = aspect; }
    // The next update aims the walk again.
    void  RestartAiming() { m_fNextTryToMove = 0.0f; }

protected:
    // The last update's walk ended (arrived or given up), or the part cannot walk.
    bool IsWalkOver() const { return m_bWalkOver; }
    void StopWalk() { m_Walk.Stop(); }

private:
    void Reaim(CLayerPart* part, float timeStep);

    CEntityBehaviorMoveToPos m_Walk;                              // "AFloat"
    float                    m_fPlayRatio = 0.0f;                 // "Play Ratio"
    float                    m_fNextTryToMove = 0.0f;             // "Next Try To Move"
    float                    m_fGetWithinRadius = 0.0f;           // "Max Radius From Final Pos To Get Within"
    float                    m_fGetWithinAspect = 0.71276593f;    // "Max Radius Aspect Ratio From Final Pos To Get Within"
    bool                     m_bWalkOver = false;
};
