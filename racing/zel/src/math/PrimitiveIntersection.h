#pragma once
// Contact and crossing tests of segments and spheres against triangles, quads, convex polygons,
// spheres and capsules, for the collision bounds, surface probes and effects.
//
// Conventions: where a function takes both end points and a direction d, d = end - start. A quad
// (q, q1, q2, q3) is the triangles (q, q1, q2) and (q, q2, q3). A convex polygon's vertices run
// counterclockwise seen from the side its unit normal points to.
// Contract: free functions without state; each returns a small code (listed per function) and
// writes its outputs only on the paths that produce them.

#include "racing/zel/src/math/Vector.h"

// Smallest determinant of a crossing that the triangle tests accept: 2^-17.
inline constexpr float kLineTriangleMinDet = 7.6293945e-6f;

// Barycentric test of the line through start along d (w = start - q) against the triangle with
// edges e1, e2 from q, no test of the fraction along d: 0 inside, 1 degenerate (with frontOnly
// also when the line meets the back), 2 u out of range, 3 v out of range. Always inlined: it
// runs once or twice per call on the hot paths, where a call would cost as much as the test.
[[gnu::always_inline]] inline int LineCrossesTriangle(const Vector3& d, const Vector3& w, const Vector3& e1,
                                                      const Vector3& e2, bool frontOnly) {
    const Vector3 P = Cross(d, e2);
    const float det = e1.Dot(P);
    if (frontOnly || !(det < 0.0f)) {
        if (det < kLineTriangleMinDet)
            return 1;
        const float u = w.Dot(P);
        if (u < 0.0f || u > det)
            return 2;
        const float v = d.Dot(Cross(w, e1));
        return (v >= 0.0f && u + v <= det) ? 0 : 3;
    }
    // The line meets the back: the tests above on -det, -u and -v, written as the mirrored
    // comparisons of det, u and v, so that no negation lengthens the way to each test.
    if (det > -kLineTriangleMinDet)
        return 1;
    const float u = w.Dot(P);
    if (u > 0.0f || u < det)
        return 2;
    const float v = d.Dot(Cross(w, e1));
    return (v <= 0.0f && u + v >= det) ? 0 : 3;
}

// 0 hit; 1 parallel or facing away; 2 no front-to-back crossing of the plane; 3 crossing outside
// the segment; 4, 5 outside the triangle.
int SegmentTriangleFront(const Vector3& start, const Vector3& d, const Vector3& end, const Vector3& n,
                         const Vector3& q, const Vector3& q1, const Vector3& q2, float& dStart, float& dEnd,
                         float& t);
// 0 hit; 1 first triangle degenerate; 2 second triangle degenerate; 3 both ends on one side;
// 5, 6 outside the first triangle; 7, 8 outside the second. (4, a crossing outside the segment,
// cannot occur: ends on opposite sides of the plane put the crossing within the segment.)
int SegmentTriangleOrQuad(const Vector3& start, const Vector3& d, const Vector3& end, const Vector3& n,
                          const Vector3& q, const Vector3& q1, const Vector3& q2, const Vector3* q3,
                          float& dStart, float& dEnd, float& t);
// p relative to a; edges and corners count as inside.
bool PointInTriangleXZ(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
// s relative to the centre. 0 none, 1 one crossing (t0), 2 two crossings (t0, t1).
int SegmentSphere(const Vector3& s, const Vector3& d, float radiusSquared, float& t0, float& t1);
// 3 none, 2 face, 1 edge (feature = edge), 0 vertex (feature = vertex).
int SpherePolygonContact(const Vector3& centre, float radius, const Vector3* vertices, int count,
                         const Vector3& n, Vector3& spherePoint, Vector3& contactPoint, int& feature,
                         Vector3& contactNormal, float& depth);
// Whether the edge a -> b (e = b - a) crosses the parallelogram swept by p -> q (d = q - p) along s.
bool SweptSegmentEdge(const Vector3& p, const Vector3& q, const Vector3& d, const Vector3& a, const Vector3& b,
                      const Vector3& e, const Vector3& s, Vector3& pointOnSegment, Vector3& pointOnEdge,
                      float& distance);
// 3 none; 1 contact between the interiors; 0 contact at an end of B (feature 1 start, 2 end);
// 4 the closest point is an end of A (only t and point are written).
int CapsuleSegmentContact(const Vector3& aStart, const Vector3& aEnd, const Vector3& bStart,
                          const Vector3& bEnd, float radius, int& feature, Vector3& normal, float& depth,
                          Vector3& point, float& t);
