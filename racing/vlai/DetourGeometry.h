#pragma once
// The obstacle detour's ground-plane geometry, shared by the planner and the checks of its search:
// the left normal of a direction, whether the car is already beside or past one side of an
// obstacle, and the turn between two directions that the search sums as a chain's cost.

#include "racing/vlgame/world/roads/GroundPlane.h"

#include <cmath>

namespace aiDetour {

inline Vector3 Side(const Vector3& t) { return {-t.z, 0.0f, t.x}; }

// Whether the car is already beside or past the rear corner R of a side whose front corner is F.
inline bool SidePassed(const Vector3& car, const Vector3& rear, const Vector3& front, bool minusSide)
{
    const Vector3 w = aiGround::Flat(rear - car);
    const Vector3 n = aiGround::Unit(front - car);   // a zero vector stays zero
    if (aiGround::Dot(w, w) < 1.0f)
        return true;
    const float across = aiGround::Dot(w, Side(n));
    if (minusSide ? across > -0.1f : across < 0.1f)
        return true;
    return aiGround::Dot(w, n) < 0.0f;
}

// |d × d0| on the ground: 0 straight on, 1 at a right angle.
inline float Turn(const Vector3& d, const Vector3& d0) { return std::fabs(d.x * d0.z - d.z * d0.x); }

} // namespace aiDetour
