#pragma once
// CGoToFamilyAI
//
// What the AIs that walk a part to a chosen place share: an embedded move-to-position behaviour
// that walks the part there, an embedded turn behaviour that may face it to an angle at the end,
// the "Starting Action" run by the first update, the "Done action" run on arrival (a path that
// failed sends "AI Done" to the part instead), and the part's target, which the AI may set for
// its walk and then clears again. A subclass chooses the place (`Start`) and draws its search
// (`DrawSearch`); it registers the shared properties in its own order through
// AddFamilyProperties, so each keeps the field order of its own files.
//
// Phases: starting (the first update runs "Starting Action" and nothing else), moving, turning
// (when "Facing Angle/Set Facing Angle" is set), finished. A finished AI stays attached and idle
// until it is begun again. Losing the target starts the search again.
//
// Contract: owns its actions and embeds its behaviours. On a part that is not an animated entity
// it neither walks nor turns. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/behaviors/EntityBehaviorTurn.h"

#include <cstdint>

class CAction;
class CClassInfo;
class CProperty;

class CGoToFamilyAI : public CLayerPartAI {
public:
    static constexpr float kRetrySeconds = 1.0f;  // between searches while a failed walk stands

    void Begin(CLayerPart* part) override;
    // A collision with the part's target finishes the walk; "AI Being Deactivated" clears a
    // target this AI set; "Target Changed" forgets that it set one.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // A failed path sends "AI Done" to the part; otherwise "Done action" runs.
    virtual void ReportDone(CLayerPart* part);
    virtual void DrawSearch(CLayerPart* part, CFrameInterface* frame) = 0;
    // Starts again when the part has lost its target.
    virtual void EnsureTarget(CLayerPart* part);
    virtual void Start(CLayerPart* part) = 0;
    virtual void Finish(CLayerPart* part);
    virtual void StartFinalTurn(CLayerPart* part);

    bool IsFinished() const { return m_bFinished != 0; }
    bool HasFailedPath() const { return m_bFailedPath != 0; }

protected:
    // Adds the shared properties in file order, with the subclass's destination property after
    // "Run" (the class record owns it). The fields sit at the start of every subclass, so their
    // offsets hold for it.
    static void AddFamilyProperties(CClassInfo& info, CProperty* destination);

    // The shared part of an update: starting, finished, target check, turning or moving.
    void UpdateWalk(CLayerPart* part, float timeStep);
    // Orders the walk to the point; true when a path was found. The target is let through while
    // the order is placed.
    bool WalkTo(CLayerPart* part, const SFloatPoint& point);
    // Makes `target` the part's target and remembers that this AI set it.
    void SetTargetForWalk(CLayerPart* part, CLayerPart* target);

    std::uint8_t             m_bNeedToCallStart = 1;       // "Need to Call Start"
    std::uint8_t             m_bFailedPath = 0;            // "Debug/Failed Path"
    std::uint8_t             m_bRun = 0;                   // "Run"
    std::uint8_t             m_bFinished = 0;              // "Debug/Finished"
    std::uint8_t             m_bTargetSetByThisAI = 0;     // "Debug/Target Was Set By Goto AI"
    std::uint8_t             m_bMoveFinished = 0;          // "Debug/Move Finished"
    CEntityBehaviorMoveToPos m_MoveBehavior;               // "Move/Move Behavior"
    std::uint8_t             m_bSetFacingAngle = 0;        // "Facing Angle/Set Facing Angle"
    CEntityBehaviorTurnToAngle m_FacingBehavior;           // "Facing Angle/Facing Angle"
    CAction*                 m_pStartingAction = nullptr;  // "Starting Action", owned
    CAction*                 m_pDoneAction = nullptr;      // "Done action", owned
    std::uint8_t             m_bMakeNewHome = 0;           // "Make New Home"
    float                    m_fPlayRatio = 0.0f;          // "Play Ratio"
    float                    m_fTimeToTryToMove = 0.0f;    // "Time To Try To Move", seconds
    CStr                     m_TurnSequenceName;           // "Facing Angle/Turn Sequence Name"
};
