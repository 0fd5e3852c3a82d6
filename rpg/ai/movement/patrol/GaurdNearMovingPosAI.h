#pragma once
// CGaurdNearMovingPosAI
//
// A patrol AI that keeps a creature near its home position while that home moves (a companion's
// home follows its leader): outside the guard area (the embedded patrol area's "Radius" + 30,
// measured isometrically) it walks back through the embedded patrol area AI; inside it finishes
// its walk, then idles, and each second of rest it wanders again to a new point near home with a
// chance that reaches one half after "Average Seconds To Move" seconds (0: never by itself). A
// player or a friend of the player standing within 30 units keeps it walking out of the way.
// "Stop where you are" makes it stop where it stands.
//
// Ownership: embeds its patrol area AI and its idle behaviour. Main thread only.

#include "rpg/ai/movement/patrol/PatrolAreaAI.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"

class CGaurdNearMovingPosAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(CGaurdNearMovingPosAI)

public:
    // Added to the patrol area's radius for the guard area and the companion's home leash.
    static constexpr float kGuardMargin = 30.0f;

    ~CGaurdNearMovingPosAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float GetGuardRange() const { return m_PatrolArea.m_fRadius + kGuardMargin; }

    float               m_fAverageSecondsToMove = 0.0f;  // "Average Seconds To Move"
    CPatrolAreaAI       m_PatrolArea;                    // "CPatrolAreaAI/Patrol Area AI"
    CEntityBehaviorIdle m_Idle;                          // "Idle/Idle Behavior"

private:
    // Picks a new point near home and starts idling again.
    void Wander(CLayerPart* part);
    // Whether the part stands within 30 units of a player or a friend of the player.
    static bool IsCrowdedByPlayerSide(CLayerPart& part);
};

// The named message that makes guards stop where they stand.
constexpr const char* kStopWhereYouAreMessage = "Stop where you are";
