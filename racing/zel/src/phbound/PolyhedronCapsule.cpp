// The capsule and swept-sphere tests of polygon bounds and their sphere pair test.

#include <cmath>

#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/numerics/Equations.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

// Finds contacts between a polygon bound and a capsule, a sphere swept along a segment, or a
// sphere partner. TestHotdog rejects by enclosing spheres, then hands over to HotdogUndirected,
// which keeps the deepest overlap, or HotdogDirected, which keeps the earliest touch on the way.
// Both walk polygons, then edges, against one running depth; position and normal are written only
// when a contact beats it, so a miss leaves them untouched. axis is the full vector from start to
// end, and length must be its magnitude. FindImpactsToSphere works apart from these and fills an
// impact list.
bool phBoundPolyhedron::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                                   Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const float reach = length * 0.5f + radius + m_centroidRadius;
    if (reach * reach < (start + axis * 0.5f - m_centroidOffset).Mag2())
        return false;
    // The helpers accept a contact only when it is deeper than the running depth, so starting at
    // zero also drops contacts of no depth.
    depth = 0.0f;
    return directed ? HotdogDirected(start, axis, radius, length, position, normal, depth)
                    : HotdogUndirected(start, axis, radius, position, normal, depth);
}

bool phBoundPolyhedron::HotdogUndirected(const Vector3& start, const Vector3& axis, float radius,
                                         Vector3& position, Vector3& normal, float& depth) const
{
    bool found = false;
    const Vector3 end = start + axis;
    for (int slot = 0; slot < PolyCount(); ++slot) {
        const int i = PolyAt(slot);
        const phPolygon& polygon = m_polygons[i];
        Vector3 corner[4];
        const int count = Corners(polygon, corner);
        // Each end sphere counts on the side of the polygon it lies beyond.
        for (int side = 0; side < 2; ++side) {
            Vector3 spherePoint, contact, contactNormal;
            int feature;
            float d;
            const Vector3& centre = side == 0 ? start : end;
            if (SpherePolygonContact(centre, radius, corner, count, polygon.normal, spherePoint, contact, feature,
                                     contactNormal, d) == 3 ||
                d <= depth)
                continue;
            // The normal points from the polygon towards the sphere centre. An end counts only if
            // the rest of the capsule extends away from the polygon: at the start the normal may
            // not oppose the axis, at the end it may not follow it.
            const float along = contactNormal.Dot(axis);
            if (side == 0 ? along < 0.0f : along > 0.0f)
                continue;
            depth = d;
            position = contact;
            normal = contactNormal;
            found = true;
        }
        // The axis can pierce a polygon while both end spheres are clear of it, so the bare
        // segment is tested too.
        phProbe segment;
        segment.kind = 1;
        segment.start = start;
        segment.end = end;
        phProbeHit crossing{};
        if (polygon.TestProbeBothWays(m_vertices, segment, crossing, 2.0f, 2.0f) && crossing.depth > depth) {
            depth = crossing.depth;
            position = crossing.position;
            normal = polygon.normal;
            found = true;
        }
    }
    for (int slot = 0; slot < EdgeCount(); ++slot) {
        const int i = EdgeAt(slot);
        const Vector3& e0 = m_vertices[m_edges[i].vertex[0]];
        const Vector3& e1 = m_vertices[m_edges[i].vertex[1]];
        int feature;
        Vector3 contactNormal, point;
        float d, t;
        const int code = CapsuleSegmentContact(start, end, e0, e1, radius, feature, contactNormal, d, point, t);
        if (code == 3 || code == 4 || d <= depth)
            continue;
        depth = d;
        // Steps from point back against the normal by what is left of the radius: radius 0.5 and
        // depth 0.1 give a step of 0.4.
        position = point - contactNormal * (radius - d);
        normal = contactNormal;
        found = true;
    }
    return found;
}

// Depth here is the part of the sweep that remains after the first touch, so the greatest depth is
// the earliest touch.
bool phBoundPolyhedron::HotdogDirected(const Vector3& start, const Vector3& axis, float radius, float length,
                                       Vector3& position, Vector3& normal, float& depth) const
{
    bool found = false;
    // A zero length gives a zero direction; k is then 0 for each polygon and the loop below skips
    // them all, and the edge sweep returns early.
    const Vector3 u = length > 0.0f ? axis * (1.0f / length) : Vector3{0.0f, 0.0f, 0.0f};
    for (int slot = 0; slot < PolyCount(); ++slot) {
        const int i = PolyAt(slot);
        const phPolygon& polygon = m_polygons[i];
        const Vector3& n = polygon.normal;
        // Change in the centre's height over the plane during the whole sweep. Only a negative
        // value moves into the front, and the test also keeps zero out of the divisions below.
        const float k = n.Dot(u) * length;
        if (!(k < 0.0f))
            continue;
        // Fraction of the sweep at which the centre itself meets the plane. It may exceed 1 by
        // radius / -k, because the surface arrives before the centre does.
        const float s = -n.Dot(start - m_vertices[polygon.vertex[0]]) / k;
        if (!(s > 0.0f) || s > 1.0f - radius / k)
            continue;
        // Length 2, radius 0.5, falling straight from height 2: k = -2, s = 1, d = (0 + 0.25) * 2
        // = 0.5, so the touch comes 1.5 along the sweep. A d of length or more means the sphere
        // already reached the plane at the start.
        const float d = ((1.0f - s) - radius / k) * length;
        if (!(d < length) || d <= depth)
            continue;
        // The centre at the first touch must lie over the polygon.
        const Vector3 touch = start + u * (length - d);
        // The probe runs one percent past the radius so that rounding can't leave its end just
        // short of the plane.
        if (!polygon.SegmentCrossesFront(m_vertices, touch, touch - n * (1.01f * radius)))
            continue;
        depth = d;
        position = touch - n * radius;
        normal = n;
        found = true;
    }
    const Vector3 end = start + axis;
    for (int slot = 0; slot < EdgeCount(); ++slot) {
        const int i = EdgeAt(slot);
        const Vector3& e0 = m_vertices[m_edges[i].vertex[0]];
        const Vector3 v = m_vertices[m_edges[i].vertex[1]] - e0;
        Vector3 edgeNormal;
        GetEdgeNormal(i, edgeNormal);
        // The |= does not short-circuit, so every edge is swept even after a hit, and a later edge
        // can still raise depth.
        found |= SweepSphereToEdge(start, axis, end, e0, v, radius, length, edgeNormal, GetEdgeCosine(i), depth,
                                   position, normal);
    }
    return found;
}

// True if the ray enters the sphere around q ahead of p, at a point on the side of q facing away
// from n. u must be a unit vector. A ray starting inside the sphere has a negative entry t and
// fails.
bool phBoundPolyhedron::RayHitsSphereFront(const Vector3& p, const Vector3& u, float radius2, const Vector3& q,
                                           const Vector3& n)
{
    const Vector3 w = q - p;
    const float f = w.Dot(u);
    const float h = (w - u * f).Mag2();
    if (!(radius2 - h > 0.0f))
        return false;
    const float t = f - std::sqrt(radius2 - h);
    return t > 0.0f && (q - (p + u * t)).Dot(n) > 0.0f;
}

// Sweeps the sphere's centre towards a sphere of the same radius around q. It does not check that
// the touch lies after p; SweepSphereToEdge calls RayHitsSphereFront first for that.
bool phBoundPolyhedron::SweepSphereToPoint(const Vector3& p, const Vector3& u, const Vector3& e, float radius2,
                                           const Vector3& q, float& best, Vector3& position, Vector3& normal)
{
    const float f = (q - p).Dot(u);
    const float h = (q - p - u * f).Mag2();
    if (!(f > 0.0f) || !(h < radius2))
        return false;
    // Half the chord that the path cuts through the sphere around q. The threshold keeps rounding
    // from passing a negative value to the root.
    const float g = radius2 - h > 1e-6f ? std::sqrt(radius2 - h) : 0.0f;
    const Vector3 w = e - q;
    const float w2 = w.Mag2();
    const float beyond = w2 - h > 1e-6f ? std::sqrt(w2 - h) : 0.0f;
    float depth;
    // The end is still before the closest approach to q, so it must lie within the radius or the
    // sweep stopped short. With radius 0.5 and a path 0.3 off q, g is 0.4: ending 0.1 before the
    // closest approach gives depth 0.3, ending 0.1 past it gives 0.5.
    if (w.Dot(u) <= 0.0f) {
        if (w2 > radius2)
            return false;
        depth = g - beyond;
    } else {
        depth = g + beyond;
    }
    if (!(depth > best))
        return false;
    best = depth;
    position = q;
    normal.NormalizeFrom(e - u * depth - q);
    return true;
}

// Tries the inside of the edge first, then its two end points. d is the full sweep from p to e,
// and length must be its magnitude.
bool phBoundPolyhedron::SweepSphereToEdge(const Vector3& p, const Vector3& d, const Vector3& e, const Vector3& e0,
                                          const Vector3& v, float radius, float length, const Vector3& edgeNormal,
                                          float edgeCosine, float& best, Vector3& position, Vector3& normal)
{
    if (length <= 0.0001f)
        return false;
    const float v2 = v.Mag2();
    if (v2 > 0.0f) {
        // |(p + t d - e0) x v|^2 = r^2 |v|^2, a quadratic in t.
        const Vector3 w = p - e0;
        const float dv = d.Dot(v);
        const float wv = w.Dot(v);
        const float a = d.Mag2() * v2 - dv * dv;
        // a is the squared length of d x v, near zero when the sweep runs along the edge. The
        // division is then impossible and only the end points can be touched.
        if (std::fabs(a) > 1e-6f) {
            const float b = 2.0f * (w.Dot(d) * v2 - wv * dv);
            const float c = w.Mag2() * v2 - wv * wv - radius * radius * v2;
            float t = -1.0f;
            float other;
            if (phSolveQuadratic(b / a, c / a, &t, &other, 1e-6f) > 0 && t >= 0.0f && t <= 1.0f) {
                // An edge along x, radius 0.5, and a sweep of 2 straight down from height 2 give t
                // = 0.75 and depth 0.25 * 2 = 0.5.
                const float depth = (1.0f - t) * length;
                if (depth > best) {
                    const Vector3 centre = p + d * t;
                    const float along = -((e0 - centre).Dot(v)) / v2;
                    if (along >= 0.0f && along <= 1.0f) {
                        const Vector3 point = e0 + v * along;
                        Vector3 n;
                        n.NormalizeFrom(centre - point);
                        if (!(n.Dot(edgeNormal) > edgeCosine || d.Dot(n) < 0.0f))
                            return false;
                        best = depth;
                        position = point;
                        normal = n;
                        return true;
                    }
                }
            }
        }
    }
    const Vector3 u = d * (1.0f / length);
    const float radius2 = radius * radius;
    // Passing v accepts only entries beyond the e0 end; -v does the same at e1. An edge of zero
    // length fails both, as its v has no direction.
    if (RayHitsSphereFront(p, u, radius2, e0, v))
        return SweepSphereToPoint(p, u, e, radius2, e0, best, position, normal);
    const Vector3 e1 = e0 + v;
    if (RayHitsSphereFront(p, u, radius2, e1, -v))
        return SweepSphereToPoint(p, u, e, radius2, e1, best, position, normal);
    return false;
}

// Works in the frame of this bound and adds at most one impact per polygon, stopping once the list
// is full.
bool phBoundPolyhedron::FindImpactsToSphere(phImpactList& list) const
{
    const float radius = list.BoundB()->GetRadiusAroundCentroid();
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Vector3& centre = frame.centre;
    const Vector3& motion = frame.motion;
    const int before = list.Count();
    const Vector3 none{0.0f, 0.0f, 0.0f};
    for (int slot = 0; slot < PolyCount() && !list.IsFull(); ++slot) {
        const int i = PolyAt(slot);
        const phPolygon& polygon = m_polygons[i];
        Vector3 corner[4];
        const int count = Corners(polygon, corner);
        Vector3 spherePoint, contact, n;
        int feature;
        float depth;
        const int code =
            SpherePolygonContact(centre, radius, corner, count, polygon.normal, spherePoint, contact, feature, n, depth);
        if (code != 3) {
            // Vertex, edge and face contacts are kinds 1, 0 and 2.
            const int kind = code == 0 ? 1 : code == 1 ? 0 : 2;
            // feature counts within the polygon, so it is mapped to the bound's own vertex or edge
            // index; a face reports the polygon.
            const int part = code == 0 ? polygon.vertex[feature] : code == 1 ? polygon.edge[feature] : i;
            list.AddImpactMerged(0, 1, contact, centre - n * radius, -n, depth, kind, part, 0, true, none, none);
            continue;
        }
        if (!(polygon.normal.Dot(motion) < 0.0f))
            continue;
        // A sphere that passed through the face within the step is pushed back to its front.
        phProbe path;
        path.kind = 0;
        path.start = centre - motion;
        path.end = centre;
        phProbeHit hit{};
        if (!polygon.TestProbe(m_vertices, path, hit, 2.0f))
            continue;
        const Vector3& fn = polygon.normal;
        // The sphere's farthest point behind the face. With the face at height 0, the centre at
        // -0.2 and radius 0.5, s is at -0.7 and behind is 0.7.
        const Vector3 s = centre - fn * radius;
        const float behind = (corner[0] - s).Dot(fn);
        list.AddImpactMerged(0, 1, s + fn * behind, s, -fn, behind, 2, i, 0, true, none, none);
    }
    Vector3 worldMotion;
    list.CurrentA().Transform3x3(motion, worldMotion);
    list.CullOpposed(worldMotion);
    // Counted after the cull, so impacts that were added and then removed do not make the result
    // true.
    return list.Count() > before;
}
