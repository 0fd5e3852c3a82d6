#pragma once
// FollowAI: keeps its part at a fixed place relative to a named leader, turning with it. The
// offset is measured in the leader's frame at the first Begin that finds a leader (and again
// while it is 0, 0); every update orders a forced walk to the leader's position plus the offset
// turned by the leader's facing, and once the walk is over turns the part to the leader's facing.
//
// Ownership: embeds its walking and turning behaviours; the leader is borrowed and subscribed
// to, so that its leaving scope, deletion or death drops it (the follower then stands until the
// next Begin); a leader read from a save is subscribed to when the save's references resolve.
// Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"

class FollowAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(FollowAI)

public:
    ~FollowAI() override;

    void Notify(CObject* sender, const char* eventName) override;
    void ResolveReferences() override;
    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CLayerPart* GetLeader() const { return m_pLeader; }
    SFloatPoint GetFollowPoint() const;

    CStr                       m_LeaderName;           // "Leader Name"
    CEntityBehaviorMoveToPos   m_Walk;                 // "Moving/Moving"
    CEntityBehaviorTurnToAngle m_Turn;                 // "Turn/Turn"
    float                      m_fRelativeX = 0.0f;    // "Debug/Relative Position X"
    float                      m_fRelativeY = 0.0f;    // "Debug/Relative Position Y"

private:
    void SetLeader(CLayerPart* leader);

    CLayerPart* m_pLeader = nullptr;  // "Debug/Current Leader", borrowed: subscribed
};
