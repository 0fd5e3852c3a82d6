#pragma once
// Accelerations that bring a body to a position or an orientation within a time limit.

#include "racing/zel/src/math/Quaternion.h"

// The constant acceleration that takes position x0 at speed u0 to x1 at speed u1, when doing so
// at the mean speed takes a time strictly between 0 and T; otherwise the acceleration that,
// starting at speed u0, covers the distance in half of T. A time limit not above 0 gives 0.
float phAccelerationToReach(float T, float x0, float u0, float x1, float u1);

// The angular acceleration that turns `orientation` toward `target` within T, arriving at rest
// about the turning axis, plus a damping of the angular velocity across that axis.
void phAngularAccelerationToward(Vector3& out, float T, float damping, const Quaternion& orientation,
                                 const Vector3& angularVelocity, const Quaternion& target);
