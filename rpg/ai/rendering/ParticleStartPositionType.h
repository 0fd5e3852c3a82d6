#pragma once
// CParticleStartPositionType
//
// The base of the ways a particle system picks where each particle starts around its emit
// point: at the point, on a ring, on a line, in a cylinder, in a spherical shell, at a bone of a
// 3D character. Offsets are in the cone's frame (x along the cone's axis, SParticleCone); the
// system turns them with the cone unless RotatesWithCone says otherwise, and multiplies their y
// by the map's foreshortening. Kinds whose sizes ramp start them in Begin and move them in
// Advance, which the system calls once per step while it emits.
//
// Contract: owned by the particle system that holds it. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CColor;
class CFrameInterface;
class CLayerPart;
struct SParticleCone;

class CParticleStartPositionType : public CObject {
    DECLARE_CLASS_INFO(CParticleStartPositionType)

public:
    ~CParticleStartPositionType() override { DestroyOwnFields(); }

    // Draws the kind's marks around the emit point (map x, y, height) of the part's system.
    virtual void DrawDebug(CLayerPart* part, CFrameInterface* frame, const SParticleCone& cone,
                           const float emitPoint[3]) = 0;
    // The start offset of one particle whose direction (cone frame, unit length) is given; a
    // kind may leave `offset` as the caller set it.
    virtual void GetStartOffset(float offset[3], const float direction[3], CLayerPart* part) = 0;
    // The vertical squash a particle AI applies to motion around the emit point.
    virtual float GetYToXRatio() const { return 1.0f; }
    virtual void  Advance(float) {}
    virtual void  Begin(CLayerPart*) {}
    virtual bool  RotatesWithCone() const { return true; }

    // Draws a ring of radius r (y of the cone frame scaled by yScale) perpendicular to the
    // cone's axis around the map point `centre`: 12 segments.
    static void DrawDebugRing(CFrameInterface& frame, const float centre[3], float radius, float yScale,
                              const CColor& colour, const SParticleCone& cone);
    // The screen point of the map point `centre` moved by the cone-frame vector `v`.
    static void ToScreen(const float centre[3], const float v[3], const SParticleCone& cone, float& x, float& y);
};
