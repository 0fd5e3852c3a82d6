/*
 * Tilts a cone vector by the trajectory, then turns it in the map plane.
 */
#include "rpg/ai/particles/ParticleCone.h"

#include <cmath>

void SParticleCone::Orient(float v[3]) const
{
    const float t = trajectoryDegrees * kRadiansPerDegree;
    const float f = faceDegrees * kRadiansPerDegree + extraFacing;
    // At trajectory 90 the axis (1, 0, 0) becomes (0, 0, 1); level is kept apart because z still
    // needs the old v[0].
    const float level = v[0] * std::cos(t) - v[2] * std::sin(t);
    const float z = v[0] * std::sin(t) + v[2] * std::cos(t);
    const float y = v[1];
    v[0] = level * std::cos(f) - y * std::sin(f);
    v[1] = level * std::sin(f) + y * std::cos(f);
    v[2] = z;
}
