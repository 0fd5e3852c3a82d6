// Resting support: bodies stacked on each other. Every pair of partners is solved once a step
// from the velocities the step began with, so the weight of a stack reaches the ground only a
// body per step, and a stack of more than a few bodies sinks into itself and topples. A body
// that rests on the ground (or on a body resting so) therefore holds up what rests on it slowly:
// the response moves only the upper partner, against the lower one's motion less what its own
// support stops. Fast approaches stay impacts between two movable bodies.

#include "racing/zel/src/phcore/Simulator.h"

#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

// A contact holds a partner up when its normal, taken from the lower partner to the upper one,
// lies within about 45 degrees of the vertical.
constexpr float kUpwardCos = 0.7f;
// Partners approaching more slowly than this (m/s) rest on each other: gravity gives such
// speeds within a few frames.
constexpr float kRestingApproach = 1.0f;

// +1 when every impact's normal points up into partner A (A rests on B), -1 when every one
// points up into B, 0 otherwise.
int UpperSide(const phImpactList& list)
{
    if (list.Count() == 0)
        return 0;
    const float first = list.Impact(0).normal.y;
    const int   side = first >= kUpwardCos ? 1 : first <= -kUpwardCos ? -1 : 0;
    for (int i = 1; i < list.Count() && side != 0; ++i)
        if (list.Impact(i).normal.y * static_cast<float>(side) < kUpwardCos)
            return 0;
    return side;
}

// A partner holds up what rests on it when it does not move or rested on its own support.
bool HoldsUp(const phCollider* partner) { return !partner || partner->WasSupported(); }

}   // namespace

phCollider* phSimulator::RestingSupport(phImpactList& list) const
{
    phCollider* a = list.ColliderA();
    phCollider* b = list.ColliderB();
    const int   side = UpperSide(list);
    phCollider* upper = side > 0 ? a : side < 0 ? b : nullptr;
    phCollider* lower = side > 0 ? b : side < 0 ? a : nullptr;
    if (!upper || !HoldsUp(lower))
        return nullptr;
    upper->MarkSupported();
    if (!lower || !lower->GetRigidBody() || !upper->GetRigidBody())
        return nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        Vector3 vrel;
        float   vn = 0.0f;
        GetVelocities(list, i, vrel, vn);
        if (vn < -kRestingApproach)
            return nullptr;
    }
    return lower;
}

Vector3 phSimulator::HeldVelocity(const phCollider& held, const Vector3& point, int element, const Vector3& away)
{
    Vector3 v;
    held.GetRigidBody()->GetLocalVelocity(point, element, v);
    const float along = v.Dot(away);
    if (along > 0.0f)
        v.AddScaled(away, -along);
    return v;
}
