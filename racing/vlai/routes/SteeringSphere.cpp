/*
 * Turns loose floats and flags into spheres whose speed always goes through one conversion to a
 * signed byte, so both constructors and the clean-up copy agree on the limit.
 */
#include "racing/vlai/routes/SteeringSphere.h"

#include <algorithm>
#include <cmath>

std::int8_t aiSteeringSphere::SpeedByte(float metresPerSecond)
{
    // The negated comparison also catches NaN, which fails every comparison; a plain `< 0` test
    // would let it through to the cast.
    if (!(metresPerSecond >= 0.0f) || !std::isfinite(metresPerSecond))
        return -1;
    // Capping comes before the cast because a float outside the byte's range has no defined
    // conversion: 130.7 becomes 130, then 127.
    return static_cast<std::int8_t>(std::min(std::trunc(metresPerSecond), 127.0f));
}

aiSteeringSphere::aiSteeringSphere(const float geometry[6], float speed_, bool centreOnly_, std::uint8_t kind_)
    : x(geometry[0]), z(geometry[1]), axisX(geometry[2]), axisZ(geometry[3]), radiusAlong(geometry[4]),
      radiusAcross(geometry[5]), speed(SpeedByte(speed_)), centreOnly(centreOnly_ ? 1 : 0), kind(kind_)
{
}

aiSteeringSphere::aiSteeringSphere(float x_, float z_, float width, float speed_, bool centreOnly_, std::uint8_t kind_)
    : x(x_), z(z_), radiusAlong(width), radiusAcross(width), speed(SpeedByte(speed_)), centreOnly(centreOnly_ ? 1 : 0),
      kind(kind_)
{
}

aiSteeringSphere aiSteeringSphere::Normalised() const
{
    aiSteeringSphere copy = *this;
    // A stored -1 goes in as -1.0f and comes back as -1, so "no limit" survives repeated calls.
    copy.speed = SpeedByte(speed);
    copy.centreOnly = centreOnly != 0 ? 1 : 0;
    copy.passAtOnce = passAtOnce != 0 ? 1 : 0;
    return copy;
}
