/*
 * Places partner B in A's frame, with its motion as the change in that local position over the
 * step; phIntoFrame carries a single point between two frames by way of the world.
 */
#include "racing/zel/src/phbound/pairs/PairFrame.h"

#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

phPairFrame phPartnerInFrameOfA(const phImpactList& list)
{
    const Matrix34& nowA = list.CurrentA();
    const Matrix34& nowB = list.CurrentB();
    const Matrix34& beforeA = list.PreviousA();
    const Matrix34& beforeB = list.PreviousB();
    const phBound&  partner = *list.BoundB();
    // B's centroid is taken with B's rotation, so that a turned partner is found where it is.
    const Vector3 now = partner.GetWorldCentroid(nowB) - nowA.d;
    const Vector3 before = partner.GetWorldCentroid(beforeB) - beforeA.d;
    phPairFrame frame;
    frame.centre = phRotateToLocal(nowA, now);
    // Each position is rotated by A's matrix of its own moment, so A's turning counts as motion of
    // B.
    frame.motion = frame.centre - phRotateToLocal(beforeA, before);
    return frame;
}

Vector3 phIntoFrame(const Matrix34& from, const Matrix34& into, const Vector3& point)
{
    Vector3 world;
    from.Transform(point, world);
    return phRotateToLocal(into, world - into.d);
}
