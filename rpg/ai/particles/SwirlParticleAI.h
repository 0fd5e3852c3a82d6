#pragma once
// CSwirlParticleAI
//
// A particle that circles its emit point in the map plane, at a rate drawn once when the AI is
// attached ("Angular Velocity" plus or minus "Angular Velocity Variance", radians per second,
// positive turning from +x toward +y). The circle is squashed vertically like its start
// position ("Y To X Ratio") and the map's foreshortening. "Rotate Velocity" leaves the
// particle's own velocity as it is.
//
// Bad input: a "Y To X Ratio" of 0 flattens the circle onto the centre's row instead of
// dividing by 0. Main thread only.

#include "rpg/ai/particles/ParticleAI.h"

class CSwirlParticleAI : public CParticleAI {
    DECLARE_CLASS_INFO(CSwirlParticleAI)

public:
    ~CSwirlParticleAI() override { DestroyOwnFields(); }

    void OnAttached(CLayerPart* part) override;
    void PreUpdate(CLayerPart* part, float timeStep) override;

    float        m_fAngularVelocity = 1.0471976f;    // "Angular Velocity"
    float        m_fAngularVariance = 0.0f;          // "Angular Velocity Variance"
    std::uint8_t m_bRotateVelocity = 0;              // "Rotate Velocity"
    float        m_fCurrentAngularVelocity = 0.0f;   // "Debug/Current Angular Velocity"
};
