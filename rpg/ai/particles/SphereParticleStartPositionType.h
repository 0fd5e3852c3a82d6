#pragma once
// CSphereParticleStartPositionType
//
// The disk's shell in three dimensions: the start direction is the particle's own direction
// with "Use Cone Angle For Start Pos", else the normalised vector of three uniform draws in
// [-1, 1] (biased toward the cube's corners, as particles have always been placed). The
// distance and "YX Ratio" work as for the disk. Main thread only.

#include "rpg/ai/particles/DiskParticleStartPositionType.h"

class CSphereParticleStartPositionType : public CDiskParticleStartPositionType {
    DECLARE_CLASS_INFO(CSphereParticleStartPositionType)

public:
    ~CSphereParticleStartPositionType() override { DestroyOwnFields(); }

    void GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) override;
};
