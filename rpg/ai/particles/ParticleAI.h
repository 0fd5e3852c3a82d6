#pragma once
// CParticleAI
//
// The base of the AIs that ride on the particles a particle system makes (projectile entities
// that fly by their own velocity until their "Shot Duration" ends). The system hands the AI the
// emit point (the centre of its motion), whether the particle animates and the vertical squash
// of its start position. Animated, the entity's frame follows the particle's elapsed lifetime:
// the sequence plays once over the whole life, or at the sequence's own rate with
// "Obey Sequence FPS". Particles made by the same creator never test collisions against each
// other.
//
// Bad input: a particle without a current sequence, with no frames, an initial lifetime of 0
// or a sequence rate of 0 keeps its frame instead of dividing by 0. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CParticleAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CParticleAI)

public:
    ~CParticleAI() override { DestroyOwnFields(); }

    // Steps a movable part; other parts are left alone.
    void PreUpdate(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    void SetCenter(float x, float y, float z);
    void SetAnimation(bool animated, bool obeySequenceFps, bool followCreator);
    void SetYToXRatio(float ratio) { m_fYToXRatio = ratio; }
    // Sets the frame from the elapsed lifetime and, following the creator, moves the centre to
    // it. Answers whether the caller's own step goes on (always true here).
    virtual bool StepParticle(CLayerPart* part, float timeStep);

    float        m_fCenter[3] = {};             // "X Center Pos", "Y Center Pos", "Z Center Pos"
    std::uint8_t m_bAnimated = 0;               // "Animated"
    std::uint8_t m_bObeySequenceFps = 0;        // "Obey Sequence FPS"
    float        m_fYToXRatio = 0.0f;           // "Y To X Ratio"
    std::uint8_t m_bFollowCreator = 0;
};
