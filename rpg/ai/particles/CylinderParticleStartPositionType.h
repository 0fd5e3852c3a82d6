#pragma once
// CCylinderParticleStartPositionType
//
// The disk's ring drawn out along the cone's axis: a disk offset, moved a uniform distance in
// [0, "Height of Cylinder") along the axis. The height may ramp; old files' "Cylinder Height"
// sets its start value. Main thread only.

#include "rpg/ai/particles/DiskParticleStartPositionType.h"

class CCylinderParticleStartPositionType : public CDiskParticleStartPositionType {
    DECLARE_CLASS_INFO(CCylinderParticleStartPositionType)

public:
    ~CCylinderParticleStartPositionType() override { DestroyOwnFields(); }

    void DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone& cone,
                   const float emitPoint[3]) override;
    void GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) override;
    void Advance(float timeStep) override;
    void Begin(CLayerPart* part) override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    float GetCylinderHeight() const { return m_CylinderHeight.GetRampedValue(); }

    CLengthEnvelope m_CylinderHeight;  // "Height of Cylinder"
};
