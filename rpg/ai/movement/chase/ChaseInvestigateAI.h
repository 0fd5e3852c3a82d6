#pragma once
// CChaseInvestigateAI: the skeleton AI's default investigate sub-AI. From Begin it runs once to
// the part's "Targeting Position" (where it last noticed something), turns to face it, runs its
// nested "Investigate AI" there for "Time To Investigate" seconds and then gives up: a
// CFailedTargetMessage without part goes to its part, which sends the skeleton AI back to
// Patrol. "Going Home" and "Turning" are only reached when "Debug/State" is set from outside.
//
// Ownership: embeds its walking and turning behaviours, owns its nested AI. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"
#include "rpg/world/parts/LayerPart.h"

class CEnumNameTable;

namespace ChaseInvestigateState {
constexpr std::uint32_t kChasing = 0;
constexpr std::uint32_t kTurningToInvestigate = 1;
constexpr std::uint32_t kInvestigating = 2;
constexpr std::uint32_t kGoingHome = 3;
constexpr std::uint32_t kTurning = 4;
constexpr std::uint32_t kDone = 5;
constexpr std::uint32_t kIdle = 6;
}  // namespace ChaseInvestigateState

class CChaseInvestigateAI : public CInvestigateAI {
    DECLARE_CLASS_INFO(CChaseInvestigateAI)

public:
    ~CChaseInvestigateAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    std::uint32_t GetState() const { return m_nState; }

    CEntityBehaviorMoveToPos   m_Walk;                       // "Move/AFloat"
    CEntityBehaviorTurnToAngle m_Turn;                       // "Turn/Turn Behavior"
    float                      m_fPlayRatio = 0.0f;          // "Play Ratio"
    float                      m_fNextTryToMove = 0.0f;      // "Next Try To Move"
    float                      m_fTimeToInvestigate = 5.0f;  // "Time To Investigate"
    float                      m_fCountToInvestigate = 0.0f; // "Count To Investigate"
    float                      m_fRadiusToPoint = 0.0f;      // "Radius to Investigate Point"
    std::uint8_t               m_bRunToInvestigate = 1;      // "Run To Investigate"
    std::uint32_t              m_nState = ChaseInvestigateState::kChasing;  // "Debug/State"
    CLayerPartAI*              m_pInvestigateAI = nullptr;   // "Investigate AI", owned

private:
    void StartTurn(CLayerPart* part, float angle);

    SFloatPoint m_ChasePoint;
};
