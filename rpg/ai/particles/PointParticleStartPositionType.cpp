/*
 * Writes a zero offset whatever the direction or part, both left unnamed because nothing here
 * reads them.
 */
#include "rpg/ai/particles/PointParticleStartPositionType.h"

IMPLEMENT_CLASS_INFO(CPointParticleStartPositionType, CParticleStartPositionType, 1.0f)

void CPointParticleStartPositionType::RegisterProperties(CClassInfo&) {}

void CPointParticleStartPositionType::GetStartOffset(float offset[3], const float*, CLayerPart*)
{
    offset[0] = offset[1] = offset[2] = 0.0f;
}
