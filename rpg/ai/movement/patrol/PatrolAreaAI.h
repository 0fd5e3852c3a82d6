#pragma once
// CPatrolAreaAI: the skeleton AI's default patrol sub-AI. It wanders to random points of an oval
// of "Radius" around its part's home position (y squashed for the isometric view), picking the
// next point whenever a walk ends; when four points are refused it tries one within ±75° of the
// direction home, and when that is refused too it waits a second before trying again.
//
// Ownership: embeds its walking behaviour. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"

class CPatrolAreaAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(CPatrolAreaAI)

public:
    ~CPatrolAreaAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    virtual bool Query(CLayerPart*, CMessage*) { return false; }
    virtual void DrawArea(CFrameInterface* frame, CLayerPart* part);
    // Orders a walk to a new point; whether the walking behaviour accepted the last candidate.
    virtual bool PickNewPoint(CLayerPart* part);

    // A forced walk to the point; whether it was accepted.
    bool MoveToPoint(CLayerPart* part, const SFloatPoint& point);
    void GetDestination(SFloatPoint& out) const;

    float                    m_fRadius = 200.0f;                // "Radius"
    float                    m_fTimeOfLastCollideTurn = 0.0f;   // "TimeOfLastChangeDirectionDueToCollide"
    CEntityBehaviorMoveToPos m_Walk;                            // "Moving/Moving"
    float                    m_fRetryNewPoint = 0.0f;           // "Debug/Retry New Point"
};
