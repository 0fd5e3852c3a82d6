#pragma once
// CLineParticleStartPositionType
//
// Particles start on a line through the emit point across the cone's axis (the cone frame's z),
// uniformly up to "Center Length" pixels to either side; the length may ramp. Old files'
// "Length From Center" sets its start value. Main thread only.

#include "rpg/ai/rendering/ParticleStartPositionType.h"
#include "rpg/script/envelopes/Envelope.h"

class CLineParticleStartPositionType : public CParticleStartPositionType {
    DECLARE_CLASS_INFO(CLineParticleStartPositionType)

public:
    ~CLineParticleStartPositionType() override { DestroyOwnFields(); }

    void DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone& cone,
                   const float emitPoint[3]) override;
    void GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) override;
    void Advance(float timeStep) override { m_CenterLength.Update(timeStep); }
    void Begin(CLayerPart*) override { m_CenterLength.Reset(); }
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    float GetCenterLength() const { return m_CenterLength.GetRampedValue(); }

    CLengthEnvelope m_CenterLength;  // "Center Length"
};
