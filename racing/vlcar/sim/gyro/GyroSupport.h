#pragma once
// What the game's car and bike gyros share: the contact of a wheel or a pair of wheels, the
// drift thrust that pushes a car forward while it slides under the handbrake, and the frame's
// timing. Main thread only.

#include "racing/zel/src/math/Matrix34.h"

class vehWheel;
class vlCarSim;

// A contact that torques act at: a point and a unit normal.
struct vlGyroContact {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
};

// Whether the wheel exists and had ground contact this frame.
bool vlWheelTouches(const vehWheel* wheel);
// The contact of two wheels: the midpoint of their contact points and their normals' mean,
// normalised; the first wheel's alone when the second is absent. False without the first.
bool vlPairContact(const vehWheel* first, const vehWheel* second, vlGyroContact& out);

// The drift thrust: `value` jumps up to the target (the handbrake, 0 when not positive) and falls
// toward a lower one at `decay` per second; while it is above 0 the body is pushed along its
// forward row by the drive speed, the sideways share of its motion and the throttle `t`, scaled
// by `friction`; then every wheel's tyre torque is scaled by (1 - 0.5 target).
void vlDriftThrust(vlCarSim& sim, float& value, float target, float thrust, float decay, float t,
                   float friction);
