#pragma once
// CGrannyBoneParticleStartPositionType
//
// Particles that start on a short line fixed to a bone of the 3D character their system is
// attached to ("Bone Launch Location"; the line from "Line Begin Offset X/Y/Z" to "Line End
// Offset X/Y/Z", points in the bone's frame), as the bone stands in the character's current
// animation frame. Each start point is a uniformly random point of the line, relative to the
// entity, with y stretched back from the screen's foreshortening.
//
// Contract: a part that is no entity leaves the caller's offset unchanged; when the bone's
// position cannot be found (no such bone, "!None", no skeletal sequence) the particle starts at
// the entity, (0, 0). The bone index comes from data and is checked against the bone list.
// Main thread only.

#include "rpg/ai/rendering/ParticleStartPositionType.h"

#include <cstdint>

class CGrannyBoneParticleStartPositionType : public CParticleStartPositionType {
    DECLARE_CLASS_INFO(CGrannyBoneParticleStartPositionType)

public:
    ~CGrannyBoneParticleStartPositionType() override { DestroyOwnFields(); }

    // A cross at the bone (the cone and the emit point are not used).
    void DrawDebug(CLayerPart* entity, CFrameInterface* frame, const SParticleCone& cone,
                   const float emitPoint[3]) override;
    // Sets x and y of the offset; the direction is not used.
    void GetStartOffset(float offset[3], const float direction[3], CLayerPart* entity) override;

    std::uint32_t m_nBone = 0;            // "Bone Launch Location"
    float         m_LineBegin[3] = {};    // "Line Begin Offset X/Y/Z"
    float         m_LineEnd[3] = {};      // "Line End Offset X/Y/Z"
};
