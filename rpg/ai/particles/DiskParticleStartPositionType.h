#pragma once
// CDiskParticleStartPositionType
//
// Particles start on a flat ring across the cone's axis around the emit point: at a uniformly
// drawn distance between "Radius" and "Radius" + "Outside Radius" (so they crowd toward the
// inner edge), in a random direction or, with "Use Cone Angle For Start Pos", the direction of
// the particle's own flight across the axis; the ring's y is scaled by "YX Ratio". "Radius" is
// an expression read in the character context that "Expression Context" names for the
// generator part, so a spell's ring can grow with its caster; the outside width may ramp.
//
// Old files: "Outer Radius" sets the outside width's start value; a dynamic "Inside Radius"
// envelope becomes the "Radius" expression when the object is loaded (a ramp when it had a
// speed, else a constant) and is then dropped. A radius that cannot be evaluated is 0.
// Main thread only.

#include "rpg/ai/rendering/ParticleStartPositionType.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/envelopes/Envelope.h"

#include <cstdint>

class CExpression;

class CDiskParticleStartPositionType : public CParticleStartPositionType {
    DECLARE_CLASS_INFO(CDiskParticleStartPositionType)

public:
    ~CDiskParticleStartPositionType() override { DestroyOwnFields(); }

    void  DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone& cone,
                    const float emitPoint[3]) override;
    void  GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) override;
    float GetYToXRatio() const override { return m_fYXRatio; }
    void  Advance(float timeStep) override { m_OutsideRadius.Update(timeStep); }
    void  Begin(CLayerPart*) override { m_OutsideRadius.Reset(); }
    void  ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void  OnLoaded(CLoadContext* context) override;

    float         EvaluateRadius(CLayerPart* part);
    virtual float GetOutsideRadius(CLayerPart*) const { return m_OutsideRadius.GetRampedValue(); }

    CExpression*    m_pRadius = nullptr;  // "Radius", owned
    CStr            m_Context;            // "Expression Context"
    CLengthEnvelope m_OutsideRadius;      // "Outside Radius"
    std::uint8_t    m_bUseConeAngle = 0;  // "Use Cone Angle For Start Pos"
    float           m_fYXRatio = 1.0f;    // "YX Ratio"

protected:
    // The unit vector times a distance drawn between the radius and the outer edge, y scaled.
    void PlaceAtDistance(float offset[3], const float unit[3], CLayerPart* part);
    // The outer ring and, when the radius is not 0, the inner one, around `centre`.
    void DrawRings(CFrameInterface& frame, CLayerPart* part, const float centre[3], const SParticleCone& cone,
                   const CColor& outer, const CColor& inner);
};
