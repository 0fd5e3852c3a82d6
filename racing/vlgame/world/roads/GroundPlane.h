#pragma once
// Ground-plane helpers of the AI's geometry: every AI point and direction lies in the x-z plane
// (y ignored). The left normal of F is (-F.z, 0, F.x); Cross2(a, b) > 0 when b lies on a's left.

#include "racing/zel/src/math/Vector.h"

#include <cmath>

namespace aiGround {

inline Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
inline Vector3 LeftNormal(const Vector3& v) { return {-v.z, 0.0f, v.x}; }
inline float   Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.z * b.z; }
inline float   Cross2(const Vector3& a, const Vector3& b) { return a.x * b.z - a.z * b.x; }
inline float   Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
inline float   Distance(const Vector3& a, const Vector3& b) { return Length(b - a); }

// The unit ground vector along v; a zero vector stays zero.
inline Vector3 Unit(const Vector3& v)
{
    Vector3 u = Flat(v);
    u.Normalize();
    return u;
}

// Signed distance of p from the line a-b, positive on the left of a -> b; 0 for a point line.
inline float SideOfLine(const Vector3& p, const Vector3& a, const Vector3& b)
{
    return Dot(p - a, LeftNormal(Unit(b - a)));
}

inline float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

} // namespace aiGround
