#pragma once
// The least form of the game's car damage: the damage total, the wipeout timer and its two
// tune values that the car and its simulation read; its update runs the timer down, burnout
// damage adds to the total, impacts do nothing yet. The car owns it. Main thread only.

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class phImpactList;
class phInst;

class vlCarDamage : public vehDamage {
public:
    void Reset() override
    {
        vehDamage::Reset();
        damage = 0.0f;
        wipeoutTimer = 0.0f;
    }
    // Runs the wipeout timer down.
    virtual void Update()
    {
        if (wipeoutTimer > 0.0f)
            wipeoutTimer -= datFrameTimer::Seconds();
    }
    virtual void Impact(phImpactList& /*impacts*/, phInst* /*other*/) {}
    void AddBurnoutDamage(float amount) { damage += amount; }

    float MaxDamage = 1000.0f;
    float WipeoutDelay = 3.0f;   // seconds a wiped-out car lies before it stands up
    float damage = 0.0f;
    float wipeoutTimer = 0.0f;
};
