#pragma once
// CScanAreaAI: a guard that stands at its post sweeping its facing back and forth between two
// angles (degrees, relative to the facing it had when it began), pausing between sweeps, playing
// fidgets through its idle behaviour, walking home once it strays beyond "Go Home Range", and
// walking once to its target when one is known at the end of a sweep.
// CScanInvestigateAI: an investigate-area sub-AI that forwards to an embedded scan AI (the
// default nested AI of the chase-investigate AI); it does not forward messages.
//
// Both work on animated entities only; on any other part the scan stands idle. Ownership: they
// embed their behaviours and their action. Main thread only.

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"

class CAction;

namespace ScanState {
constexpr std::uint32_t kScanning = 0;
constexpr std::uint32_t kGoingHome = 1;
constexpr std::uint32_t kPursuing = 2;
}  // namespace ScanState

class CScanAreaAI : public CPatrolBaseAI {
    DECLARE_CLASS_INFO(CScanAreaAI)

public:
    static constexpr std::uint32_t kStartOutWaiting = 1;
    static constexpr std::uint32_t kTurningFlag = 2;
    static constexpr float         kNoFacing = -999.0f;

    ~CScanAreaAI() override { DestroyOwnFields(); }

    void OnAttached(CLayerPart* part) override;
    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float                    m_fPlayRatio = 0.0f;             // "Play Ratio"
    float                    m_fNextTryToMove = 0.0f;         // "Next Try To Move"
    std::uint32_t            m_nState = ScanState::kScanning; // "Debug/State"
    float                    m_fGoHomeRange = 300.0f;         // "GoingHome/Go Home Range"
    CEntityBehaviorMoveToPos m_Walk;                          // "GoingHome/Move To Behavior"
    float                    m_fStartingAngle = -45.0f;       // "Starting Angle"
    float                    m_fEndingAngle = 45.0f;          // "Ending Angle"
    float                    m_fTurningSpeed = 10.0f;         // "Turning Speed"
    float                    m_fTimeBetweenTurning = 0.0f;    // "Time Between Turning"
    std::uint32_t            m_nFlags = 0;                    // "Start Out Waiting", "Debug/Turning Flag"
    std::uint8_t             m_bStartCounterclockwise = 0;    // "Start Counterclockwise"
    CStr                     m_TurnSequence;                  // "Turn Sequence Name"
    CAction*                 m_pEndTurnAction = nullptr;      // "End Turn Action", owned
    std::uint8_t             m_bExecuteEachTurn = 0;          // "Execute Each Turn"
    std::uint8_t             m_bResetEachBegin = 1;           // "Reset Each Begin"
    float                    m_fCurrentTimeToWait = 0.0f;     // "Current Time To Wait"
    float                    m_fCurrentStartAngle = 0.0f;     // "Current Start Angle"
    float                    m_fCurrentEndAngle = 0.0f;       // "Current End Angle"
    std::uint8_t             m_bWaiting = 1;                  // "Waiting"
    float                    m_fStartingFacing = kNoFacing;   // "Starting Facing Angle"
    float                    m_fCompleteTurnTime = 0.0f;      // "Complete Turn Time"
    float                    m_fCurrentTurnTime = 0.0f;       // "Current Turn Time"
    CEntityBehaviorIdle      m_Idle;                          // "Idle/Idle Behavior"

private:
    // Orders a walk at most once a second; true when it ordered one.
    bool  WalkTo(CLayerPart* part, float timeStep, const SFloatPoint& point);
    void  UpdateScanning(CLayerPart& part, CEntityAnimated& entity, float timeStep);
    float SweepTime(float from, float to) const;
};

class CScanInvestigateAI : public CInvestigateAreaAI {
    DECLARE_CLASS_INFO(CScanInvestigateAI)

public:
    ~CScanInvestigateAI() override { DestroyOwnFields(); }

    void OnAttached(CLayerPart* part) override { m_Scan.OnAttached(part); }
    void Begin(CLayerPart* part) override { m_Scan.Begin(part); }
    void Update(CLayerPart* part, float timeStep) override { m_Scan.Update(part, timeStep); }
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override { m_Scan.DrawDebug(part, frame); }

    CScanAreaAI m_Scan;  // "AI"
};
