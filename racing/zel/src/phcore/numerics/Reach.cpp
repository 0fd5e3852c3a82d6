/*
 * Computes the accelerations that steer a body to a target position or orientation. The angular
 * case reduces to the linear one: speed along the turning axis and the angle left go in as a
 * one-dimensional motion ending at rest.
 */
#include "racing/zel/src/phcore/numerics/Reach.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

float phAccelerationToReach(float T, float x0, float u0, float x1, float u1)
{
    // Without time left no finite acceleration reaches the target.
    if (!(T > 0.0f))
        return 0.0f;
    const float distance = x1 - x0;
    const float meanSpeed2 = u0 + u1;
    if (meanSpeed2 != 0.0f) {
        const float time = 2.0f * distance / meanSpeed2;
        // A zero distance gives time 0 and so never reaches the division. With distance 4, speeds
        // 2 and 0 and T = 5, the time is 4 and the result -0.5.
        if (time > 0.0f && time < T)
            return (u1 * u1 - u0 * u0) / (2.0f * distance);
    }
    const float half = 0.5f * T;
    return 2.0f * (distance - half * u0) / (half * half);
}

void phAngularAccelerationToward(Vector3& out, float T, float damping, const Quaternion& orientation,
                                 const Vector3& angularVelocity, const Quaternion& target)
{
    const Quaternion inverse(-orientation.x, -orientation.y, -orientation.z, orientation.w);
    Quaternion turn;
    turn.Product(inverse, target);

    Vector3 axis;
    orientation.Transform(Vector3(turn.x, turn.y, turn.z), axis);
    axis.Normalize();
    const float along = axis.Dot(angularVelocity);
    Vector3 across = angularVelocity - axis * along;
    across.Normalize();

    float angle = 0.0f;
    // Rounding can push w past 1 or -1, where acos returns NaN.
    if (turn.w <= -1.0f)
        angle = kPi;
    else if (turn.w < 1.0f)
        angle = 2.0f * std::acos(turn.w);

    const float alpha = phAccelerationToReach(T, 0.0f, along, angle, 0.0f);
    const float damp = -across.Dot(angularVelocity) * damping;
    out = axis * alpha + across * damp;
}
