#pragma once
// CPointParticleStartPositionType
//
// Every particle starts at the emit point itself. Main thread only.

#include "rpg/ai/rendering/ParticleStartPositionType.h"

class CPointParticleStartPositionType : public CParticleStartPositionType {
    DECLARE_CLASS_INFO(CPointParticleStartPositionType)

public:
    ~CPointParticleStartPositionType() override { DestroyOwnFields(); }

    void DrawDebug(CLayerPart*, CFrameInterface*, const SParticleCone&, const float*) override {}
    void GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) override;
};
