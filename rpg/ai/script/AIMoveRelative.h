#pragma once
// CAIMoveRelative, CAssignMoveRelativeAction
//
// A push: a movable entity moves in a straight line at "Speed" along its facing angle plus
// "Angle to move" (radians, whatever the label says) for "Distance to move" plus the evaluated
// "Additional distance to move" pixels, then stops and the AI marks itself for deletion. A total
// of 0 pushes until something else removes the AI. The action gives a copy of its template to each
// target, optionally turned so that the push runs away from the instigator.
//
// Bad input: a "Speed" of 0 with a non-zero distance never ends by itself (no division by 0);
// angles that are not finite leave the entity still. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CExpression;

class CAIMoveRelative : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIMoveRelative)

public:
    static constexpr float kEndless = 9e9f;

    ~CAIMoveRelative() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool RemoveWhenOwnerDies() const override { return false; }

    float        m_fAngle = 0.0f;              // "Angle to move"
    float        m_fDistance = 0.0f;           // "Distance to move"
    CExpression* m_pExtraDistance = nullptr;   // "Additional distance to move", owned
    float        m_fSpeed = 0.0f;              // "Speed"
    float        m_fTimeLeft = 0.0f;           // "Debug/Time Left To Move"
};

class CAssignMoveRelativeAction : public CAction {
    DECLARE_CLASS_INFO(CAssignMoveRelativeAction)

public:
    ~CAssignMoveRelativeAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // True when the target received a copy.
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr             m_Target;                // "Target"
    CAIMoveRelative* m_pTemplate = nullptr;   // "Move Relative AI", owned
    std::uint8_t     m_bPushAway = 0;         // "Push Away From Instigator"
};
