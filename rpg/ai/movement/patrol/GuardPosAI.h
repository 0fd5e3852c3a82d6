#pragma once
// CGuardPosAI: keeps a creature at its post. Begun more than 5 units from home it walks back
// (with its walking behaviour's "Play Ratio"), then idles there; a failed walk leaves it idling
// where it stopped until the next Begin. Setting "Debug/Next Try To Move" makes it idle that long
// and begin again. A part that is not an animated entity does nothing.
//
// Ownership: embeds its idle and walking behaviours. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"

class CGuardPosAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(CGuardPosAI)

public:
    ~CGuardPosAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    CEntityBehaviorIdle      m_Idle;                      // "Idle/Idle Behavior"
    CEntityBehaviorMoveToPos m_Walk;                      // "Move/Move To Behavior"
    std::uint8_t             m_bGoingHome = 0;            // "Debug/Going Home"
    float                    m_fNextTryToMove = 0.0f;     // "Debug/Next Try To Move"
    float                    m_fTimeSinceLastTurn = 0.0f; // "Debug/Time Since Last Turn"
    std::uint8_t             m_bTurning = 0;              // "Debug/Turning"

private:
    void StartIdling(CEntityAnimated& entity);
};
