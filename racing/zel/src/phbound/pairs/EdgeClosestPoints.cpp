// Closest points of two edges for edge-against-edge contacts: where each edge crosses the plane
// that holds the other edge and their common normal. Edges that lie wholly on one side of that
// plane have no such points (the nearest approach would be past an end).

#include "racing/zel/src/phbound/BoundPolyhedron.h"

namespace {
constexpr float kParallel2 = 1e-12f;
constexpr float kFlat = 1e-12f;

// Where the segment s0 -> s1 crosses the plane of the given normal through p; false when both
// ends lie clearly on one side.
bool CrossingOfPlane(const Vector3& s0, const Vector3& s1, const Vector3& p, const Vector3& planeNormal,
                     Vector3& out)
{
    const float d0 = (s0 - p).Dot(planeNormal);
    const float d1 = (s1 - p).Dot(planeNormal);
    if (phBoundPolyhedron::ClearlySameSide(d0, d1))
        return false;
    if (std::fabs(d1 - d0) <= kFlat)
        out = (s0 + s1) * 0.5f;
    else
        out = s0 + (s1 - s0) * (d0 / (d0 - d1));
    return true;
}
}   // namespace

bool phBoundPolyhedron::ClearlySameSide(float d0, float d1)
{
    if (d0 > 0.0f)
        return d1 > 0.01f * d0 && d0 > 0.01f * d1;
    return d1 < 0.01f * d0 && d0 < 0.01f * d1;
}

bool phBoundPolyhedron::ClosestEdgePoints(const Vector3& a0, const Vector3& a1, const Vector3& b0, const Vector3& b1,
                                          phEdgePoints& out)
{
    const Vector3 dA = a1 - a0;
    const Vector3 dB = b1 - b0;
    Vector3       n = Cross(dA, dB);
    const float   n2 = n.Mag2();
    if (n2 <= kParallel2)
        return false;
    n.Scale(1.0f / std::sqrt(n2));
    float distance = n.Dot(a0 - b0);
    if (distance < 0.0f) {
        n.Negate();
        distance = -distance;
    }
    if (!CrossingOfPlane(a0, a1, b0, Cross(n, dB), out.onA) || !CrossingOfPlane(b0, b1, a0, Cross(n, dA), out.onB))
        return false;
    out.normal = n;
    out.distance = distance;
    return true;
}
