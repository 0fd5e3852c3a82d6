#pragma once
// CBounceAI and CGravityAI
//
// AIs for things that fall: a flyweight that mirrors a moving entity back above the ground and
// keeps a dampened share of its downward speed, and a gravity that pulls a moving entity down
// at 321.5223 pixels per second squared and bounces it off "Ground Height" by its model's bounce
// factor, running "BounceAction" when the bounce carries it clear of the ground in one step.
// Both leave other parts alone. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

class CAction;

class CBounceAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CBounceAI)

public:
    ~CBounceAI() override { DestroyOwnFields(); }
    void Update(CLayerPart* part, float timeStep) override;

    float m_fDampen = 0.5f;  // "Bounce Dampen"
};

class CGravityAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CGravityAI)

public:
    static constexpr float kGravity = -321.5223f;

    ~CGravityAI() override { DestroyOwnFields(); }
    void Update(CLayerPart* part, float timeStep) override;

    CAction* m_pBounceAction = nullptr;  // "BounceAction", owned
    float    m_fGroundHeight = 0.0f;     // "Ground Height"
};
