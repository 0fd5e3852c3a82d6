/*
 * Picks the direction in which a particle starts and leaves the distance and squash to
 * PlaceAtDistance, which fills in the offset.
 */
#include "rpg/ai/particles/SphereParticleStartPositionType.h"

#include "rpg/core/maths/R250Random.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CSphereParticleStartPositionType, CDiskParticleStartPositionType, 1.0f)

void CSphereParticleStartPositionType::RegisterProperties(CClassInfo&) {}

void CSphereParticleStartPositionType::GetStartOffset(float offset[3], const float direction[3], CLayerPart* part)
{
    float unit[3] = {direction[0], direction[1], direction[2]};
    if (!m_bUseConeAngle) {
        unit[2] = g_FirstRandom.RandomFloat(-1.0f, 1.0f);
        unit[1] = g_FirstRandom.RandomFloat(-1.0f, 1.0f);
        unit[0] = g_FirstRandom.RandomFloat(-1.0f, 1.0f);
        const float length = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2]);
        // Three draws of exactly 0 have no direction; the test leaves a zero vector instead of
        // dividing by 0.
        for (float& c : unit) c = length > 0.0f ? c / length : 0.0f;
    }
    PlaceAtDistance(offset, unit, part);
}
