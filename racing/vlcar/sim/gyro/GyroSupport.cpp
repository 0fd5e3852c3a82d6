/*
 * Turns wheel contacts and the car's sliding motion into what the gyros act on. The contact
 * helpers only read the wheels, while the drift thrust changes the caller's stored value, the
 * body's accumulated force and the wheels' torque.
 */
#include "racing/vlcar/sim/gyro/GyroSupport.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/sim/CarSim.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

bool vlWheelTouches(const vehWheel* wheel) { return wheel && wheel->HasContact(); }

bool vlPairContact(const vehWheel* first, const vehWheel* second, vlGyroContact& out)
{
    if (!first)
        return false;
    const Matrix34& a = first->GetContactFrame();
    if (!second) {
        out.point = a.d;
        out.normal = a.b;
    } else {
        const Matrix34& b = second->GetContactFrame();
        out.point = (a.d + b.d) * 0.5f;
        out.normal = a.b + b.b;
    }
    out.normal.Normalize();
    // Exactly opposed normals cancel to no direction, so the pair is refused and `out` must not be
    // used.
    return out.normal.Mag2() > 0.0f;
}

void vlDriftThrust(vlCarSim& sim, float& value, float target, float thrust, float decay, float t,
                   float friction)
{
    if (target > value)
        value = target;
    else
        Approach(value, target, decay, datFrameTimer::Seconds());
    phRigidBody* body = sim.GetBody();
    const int    wheels = sim.GetNumWheels();
    if (value > 0.0f && body && wheels > 0) {
        Vector3 direction = body->GetVelocity();
        direction.Normalize();
        // 0 when moving straight ahead, 0.5 when sliding at 30 degrees; the clamp absorbs rounding
        // above 1.
        const float q = std::clamp(std::fabs(direction.Dot(body->GetMatrix().a)), 0.0f, 1.0f);
        const float share = static_cast<float>(sim.NumWheelsOnGround()) / static_cast<float>(wheels);
        const Vector3 force = body->GetMatrix().c * -(SinEase(q) * share * sim.GetDriveSpeed() * thrust * value * t * friction);
        if (force.IsFinite())
            body->AddForce(force);
    }
    // Uses the target, not the decaying value: a full handbrake halves the torque, and releasing
    // it restores full torque while the thrust still fades.
    for (int i = 0; i < wheels; ++i)
        sim.GetWheel(i).ScaleTorque(1.0f - 0.5f * target);
}
