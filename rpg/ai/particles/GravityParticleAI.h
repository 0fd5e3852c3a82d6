#pragma once
// CGravityParticleAI
//
// A particle pulled down by gravity ("Gravity" in metres per second squared, turned into pixels)
// that bounces off the ground (height 0) with its model's bounce values: the rebound keeps
// "Move/Bounce Factor" of the falling speed unless it is no more than "Move/Min Bounce", the
// sliding speed loses "Move/Bounce Friction" and stops below "Move/Min Bounce Friction". The
// step after a bounce plays "Bounce Sound". Only a particle that tries to collide animates and
// bounces; "Use Velocity to Advance Frames" advances its frame with the distance flown instead
// of its age.
//
// Bad input: a sequence rate of 0 leaves the frame where it is. A particle without a model
// keeps its velocity at a bounce and is only lifted above the ground. Main thread only.

#include "rpg/ai/particles/ParticleAI.h"

class CGravityParticleAI : public CParticleAI {
    DECLARE_CLASS_INFO(CGravityParticleAI)

public:
    ~CGravityParticleAI() override { DestroyOwnFields(); }

    void OnAttached(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    // Renews the pull, which a movable clears after every step; the particle step is Update's.
    void PreUpdate(CLayerPart* part, float timeStep) override;
    bool StepParticle(CLayerPart* part, float timeStep) override;

    // Reflects a part at height `height` off the ground at `ground` (see the class comment).
    void Bounce(float timeStep, CLayerPart* part, float height, float ground);

    float         m_fGravity = 9.8f;               // "Gravity"
    std::uint32_t m_nBounceSound = 0;              // "Bounce Sound"
    std::uint8_t  m_bVelocityAdvancesFrames = 0;   // "Use Velocity to Advance Frames"
    std::uint8_t  m_bBouncedLastFrame = 0;         // "Bounced Last Frame"
    float         m_fGravityConstant = 0.0f;       // "Gravity Constant"
};
