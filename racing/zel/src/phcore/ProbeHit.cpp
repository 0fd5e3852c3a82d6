/*
 * Fills every field of a hit record but its leading word, and carries position and normal through
 * a matrix in place, leaving the scalars alone.
 */
#include "racing/zel/src/phcore/ProbeHit.h"

#include "racing/zel/src/math/Matrix34.h"

void phProbeHit::Set(const Vector3& position_, const Vector3& normal_, float fraction_, float depth_,
                     int element_, bool front_, std::uint16_t part_)
{
    position = position_;
    normal = normal_;
    fraction = fraction_;
    depth = depth_;
    element = element_;
    front = front_ ? 1 : 0;
    part = part_;
}

void phProbeHit::Transform(const Matrix34& m)
{
    m.Transform(position);
    m.Transform3x3(normal);
}
