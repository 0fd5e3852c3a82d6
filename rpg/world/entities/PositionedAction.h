#pragma once
// CPositionedAction
//
// The base of the scripted actions whose effect appears at a place relative to an actor: a
// forward and a lateral distance from the actor, turned to where the actor aims (an animated
// entity) or faces (any other part) and snapped to the nearest direction of the actor's current
// sequence, so that the effect lines up with the drawn sprite. The height is kept for the
// subclasses. Files may still name the three distances "Arm Length", "Sholder Width" and "Gun
// Height". Main thread only.

#include "rpg/script/Action.h"

struct SFloatPoint;

class CPositionedAction : public CAction {
    DECLARE_CLASS_INFO(CPositionedAction)

public:
    ~CPositionedAction() override { DestroyOwnFields(); }

    // The place relative to the actor, plus the actor's map position when `addActorPosition`.
    SFloatPoint& GetPosition(const CLayerPart& actor, SFloatPoint& out, bool addActorPosition) const;

    float m_fForward = 0.0f;  // "Position/Forward Position"
    float m_fLateral = 0.0f;  // "Position/Lateral Position"
    float m_fHeight = 0.0f;   // "Position/Height"
};
