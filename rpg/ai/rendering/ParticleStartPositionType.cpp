/*
 * Turns cone-frame vectors into screen points and draws the debug ring with them; where a particle
 * starts is left to the derived kinds.
 */
#include "rpg/ai/rendering/ParticleStartPositionType.h"

#include "rpg/ai/particles/ParticleCone.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <cmath>

IMPLEMENT_ABSTRACT_CLASS_INFO(CParticleStartPositionType, CObject, 1.0f)

void CParticleStartPositionType::RegisterProperties(CClassInfo&) {}

void CParticleStartPositionType::ToScreen(const float centre[3], const float v[3], const SParticleCone& cone, float& x,
                                          float& y)
{
    float p[3] = {v[0], v[1], v[2]};
    cone.Orient(p);
    x = centre[0] + p[0];
    // Only the offset's y is flattened, and height moves the point up the screen. Example: centre
    // (100, 200, 30) with the turned offset (10, 0, 5) gives (110, 165).
    y = centre[1] + kMapFlattening * p[1] - (centre[2] + p[2]);
}

void CParticleStartPositionType::DrawDebugRing(CFrameInterface& frame, const float centre[3], float radius,
                                               float yScale, const CColor& colour, const SParticleCone& cone)
{
    constexpr int kSegments = 12;
    float lastX = 0.0f, lastY = 0.0f;
    // Thirteen points make twelve lines: the first only sets the start, and the modulo makes the
    // last equal to it, closing the ring.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 6.2831855f * static_cast<float>(i % kSegments) / kSegments;
        const float p[3] = {0.0f, radius * yScale * std::cos(a), -radius * std::sin(a)};
        float x = 0.0f, y = 0.0f;
        ToScreen(centre, p, cone, x, y);
        if (i > 0) frame.DrawLineFloat(lastX, lastY, x, y, &colour);
        lastX = x;
        lastY = y;
    }
}
