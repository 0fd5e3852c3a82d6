// The pair test of a polygon bound with a capsule partner, in the polygon bound's frame: the
// capsule's end spheres against the polygons, its body against the edges, the polygon bound's
// vertices sweeping into it, and where its axis passes through the surface.

#include <cfloat>
#include <cmath>

#include "racing/zel/src/math/BoxIntersection.h"
#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
constexpr float kConeSlack = 0.04f;

// The capsule in A's frame: centre, unit axis, end points and radius.
struct Capsule {
    Vector3 centre;
    Vector3 axis;
    Vector3 end[2];
    float   radius;
    float   length;
    Vector3 motion;
    // Set once an end, or the body on its side, has a contact; AxisThroughSurface then ignores
    // edges near that end unless the axis has just moved past them.
    bool    endTouched[2] = {false, false};
};

Vector3 IntoFrame(const Matrix34& from, const Matrix34& into, const Vector3& point)
{
    Vector3 world;
    from.Transform(point, world);
    return phRotateToLocal(into, world - into.d);
}
}   // namespace

// Returns true when the list has grown. Partner B must be a phBoundHotdog, as the cast is
// unchecked. The order of the stages matters: the end spheres and the edges fill endTouched, which
// the axis stage reads, and culling comes once everything is added.
bool phBoundPolyhedron::FindImpactsToHotdog(phImpactList& list) const
{
    const auto& hotdog = static_cast<const phBoundHotdog&>(*list.BoundB());
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Matrix34& nowA = list.CurrentA();
    const Matrix34& nowB = list.CurrentB();
    Capsule capsule;
    capsule.centre = frame.centre;
    capsule.motion = frame.motion;
    capsule.axis = phRotateToLocal(nowA, nowB.b);
    capsule.radius = hotdog.GetRadius();
    capsule.length = hotdog.GetLength();
    capsule.end[0] = capsule.centre - capsule.axis * (capsule.length * 0.5f);
    capsule.end[1] = capsule.centre + capsule.axis * (capsule.length * 0.5f);
    const float R = capsule.radius;
    if (!SegmentBoxMargin(capsule.end[0], capsule.end[1], R, m_boxMin, m_boxMax))
        return false;
    const int before = list.Count();
    const Vector3 none{0.0f, 0.0f, 0.0f};

    // Vertices that swept into the capsule during the step, tested in its frame.
    Vector3 worldCentre, worldAxis;
    nowA.Transform(capsule.centre, worldCentre);
    nowA.Transform3x3(capsule.axis, worldAxis);
    for (int slot = 0; slot < VertCount() && !list.IsFull(); ++slot) {
        const int v = VertAt(slot);
        phProbe sweep;
        sweep.kind = 0;
        // The previous matrices place the start and the current ones the end, so the path is the
        // one seen from the capsule and includes the turning of both bounds.
        sweep.start = IntoFrame(list.PreviousA(), list.PreviousB(), m_vertices[v]);
        sweep.end = IntoFrame(nowA, nowB, m_vertices[v]);
        phProbeHit hit{};
        if (!hotdog.TestProbe(sweep, &hit, 2.0f))
            continue;
        Vector3 vertex, onCapsule, normal;
        nowA.Transform(m_vertices[v], vertex);
        nowB.Transform(hit.position, onCapsule);
        nowB.Transform3x3(hit.normal, normal);
        // Element 2 stands for the capsule's body, as in the edge stage, and gives kind 2. The
        // points are in the world here, hence false and the world centre and axis; the later
        // stages pass points in A's frame with true.
        list.AddImpactMerged(1, hit.element == 2 ? 2 : 1, vertex, onCapsule, normal, hit.depth, 1, v, hit.element,
                             false, worldCentre, worldAxis);
    }

    // The end spheres against the polygons they face.
    for (int slot = 0; slot < PolyCount() && !list.IsFull(); ++slot) {
        const int i = PolyAt(slot);
        const phPolygon& polygon = m_polygons[i];
        Vector3 corner[4];
        const int count = Corners(polygon, corner);
        for (int k = 0; k < 2 && !list.IsFull(); ++k) {
            const Vector3 outward = k == 0 ? -capsule.axis : capsule.axis;
            // An end skips polygons that look the same way as it does. For a capsule standing on a
            // floor the lower end gives -1 and is tested, while the upper end gives 1 and is not.
            if (polygon.normal.Dot(outward) > 0.1f)
                continue;
            const Vector3& end = capsule.end[k];
            Vector3 spherePoint, contact, n;
            int feature;
            float depth;
            // The code tells what the sphere met: 2 the face, 0 a corner, 3 nothing, otherwise an
            // edge; feature is the corner's or edge's index within the polygon. The sweep further
            // down is tried for 3 only.
            const int code = SpherePolygonContact(end, R, corner, count, polygon.normal, spherePoint, contact, feature, n,
                                                  depth);
            if (code == 2) {
                // An impact takes A's point first, then the capsule's, and a normal from the
                // capsule into A, so n is reversed.
                list.AddImpactMerged(0, 1, contact, end - n * R, -n, depth, 2, i, k, true, none, none);
                capsule.endTouched[k] = true;
            } else if (code != 3) {
                // Vertex and edge contacts count beyond the end cap only.
                if ((contact - end).Dot(outward) < 0.0f)
                    continue;
                if (code == 0) {
                    list.AddImpactMerged(0, 1, contact, end - n * R, -n, depth, 1, polygon.vertex[feature], k, true,
                                         none, none);
                } else {
                    const int edge = polygon.edge[feature];
                    Vector3 edgeNormal;
                    GetEdgeNormal(edge, edgeNormal);
                    if (edgeNormal.Dot(n) < GetEdgeCosine(edge) - kConeSlack)
                        continue;
                    list.AddImpactMerged(0, 1, contact, end - n * R, -n, depth, 0, edge, k, true, none, none);
                }
                capsule.endTouched[k] = true;
            } else if (polygon.normal.Dot(capsule.motion) < 0.0f) {
                // An end that passed through the face within the step is pushed back to its front.
                phProbe path{0, end - capsule.motion, end};
                phProbeHit hit{};
                if (!polygon.TestProbe(m_vertices, path, hit, 2.0f))
                    continue;
                const Vector3& fn = polygon.normal;
                const Vector3 s = end - fn * R;
                // Distance from the sphere's deepest point to the face. With a floor at height 0,
                // the end at -0.3 and R = 0.2, s lies at -0.5 and the end is pushed up by 0.5.
                const float behind = (corner[0] - s).Dot(fn);
                list.AddImpactMerged(0, 1, s + fn * behind, s, -fn, behind, 2, i, k, true, none, none);
            }
        }
    }

    // The capsule's body against the edges.
    bool crossedEdge = false;
    for (int slot = 0; slot < EdgeCount() && !list.IsFull(); ++slot) {
        const int e = EdgeAt(slot);
        const int     v0 = m_edges[e].vertex[0], v1 = m_edges[e].vertex[1];
        const Vector3& p0 = m_vertices[v0];
        const Vector3& p1 = m_vertices[v1];
        const Vector3 v = p1 - p0;
        Vector3 w = Cross(capsule.axis, v);
        Vector3 contact;   // where an added impact touches the capsule
        bool added = false;
        // The axis has unit length, so |w| is the edge's length times the sine of the angle
        // between them: an edge of length 1 counts as parallel within about 0.001 radians. Such a
        // w is too short to give a usable direction.
        if (w.Mag2() <= 1e-6f) {
            int feature;
            Vector3 n, axisPoint;
            float depth, t;
            const int code = CapsuleSegmentContact(capsule.end[0], capsule.end[1], p0, p1, R, feature, n, depth,
                                                   axisPoint, t);
            if (code != 0 && code != 1)
                continue;
            // n points from the edge to the capsule's axis; the impact's normal is its reverse.
            Vector3 normal = -n;
            // Pushes the capsule out on the other side of the edge. With the axis a distance g
            // from the edge the depth is R - g, and reversed it is R + g: for R = 0.5 and g = 0.2,
            // 0.3 becomes 0.7.
            const auto flip = [&] {
                normal.Negate();
                depth = 2.0f * R - depth;
            };
            Vector3 edgeNormal;
            GetEdgeNormal(e, edgeNormal);
            if (code == 0) {
                // Flips when the capsule's move away from the edge is large enough to have carried
                // it across: with a flipped depth of 0.7, a move of more than about 0.47.
                if (2.0f * R - depth < -1.5f * normal.Dot(capsule.motion))
                    flip();
                const int vertex = feature == 1 ? v0 : v1;
                // The normal must run into A, so one that points away from A's origin at this
                // vertex is dropped.
                if (normal.Dot(m_vertices[vertex]) > 0.0f)
                    continue;
                contact = axisPoint + normal * R;
                list.AddImpactMerged(0, 2, contact + normal * -depth, contact, normal, depth, 1, vertex, 2, true,
                                     capsule.centre, capsule.axis);
            } else {
                // An axis on the inner side of the edge gives a normal along the edge's outward
                // one; the flip turns it inwards before the cone test.
                if (edgeNormal.Dot(normal) > 0.0f)
                    flip();
                if (edgeNormal.Dot(normal) > 0.0f || -edgeNormal.Dot(normal) < GetEdgeCosine(e) - kConeSlack)
                    continue;
                contact = axisPoint + normal * R;
                list.AddImpactMerged(0, 2, contact + normal * -depth, contact, normal, depth, 0, e, 2, true,
                                     capsule.centre, capsule.axis);
            }
            added = true;
        } else {
            w.Normalize();
            // The motion picks the leading side, which makes w the impact's normal from the
            // capsule into A; without motion w keeps the sign of the cross product.
            if (w.Dot(capsule.motion) < 0.0f)
                w.Negate();
            // The edge swept over the step against the capsule's leading side.
            const Vector3 a = capsule.end[0] + w * R;
            const Vector3 b = capsule.end[1] + w * R;
            Vector3 onEdge, onAxis;
            float distance;
            if (!SweptSegmentEdge(p0, p1, v, a, b, b - a, capsule.motion, onEdge, onAxis, distance))
                continue;
            list.AddImpactMerged(1, 2, onEdge, onAxis, w, distance, 0, e, 2, true, capsule.centre, capsule.axis);
            contact = onAxis;
            crossedEdge = true;
            added = true;
        }
        // Credits the contact to end 0 when it lies within half the length of it, otherwise to end
        // 1. With length 2 and R = 0.5, a contact beside the middle is about 1.12 from end 0 and
        // so goes to end 1.
        if (added)
            capsule.endTouched[(contact - capsule.end[0]).Mag() <= capsule.length * 0.5f ? 0 : 1] = true;
    }

    if (!list.IsFull() && !crossedEdge)
        AxisThroughSurface(list, capsule.end[0], capsule.end[1], capsule.centre, capsule.axis, R, capsule.motion,
                           capsule.endTouched);

    Vector3 worldMotion;
    nowA.Transform3x3(capsule.motion, worldMotion);
    list.CullOpposed(worldMotion);
    return list.Count() > before;
}

// Takes everything in A's frame and adds at most one impact for each polygon the axis passes
// through: against an edge it has just moved past, else the nearer of the face and an edge whose
// end is untouched.
void phBoundPolyhedron::AxisThroughSurface(phImpactList& list, const Vector3& e0, const Vector3& e1,
                                           const Vector3& centre, const Vector3& axis, float radius,
                                           const Vector3& motion, const bool endTouched[2]) const
{
    phProbe segment{1, e0, e1};
    phProbeHit crossing[2] = {};
    const int crossings = TestCrossing(segment, &crossing[0], &crossing[1]);
    const Vector3 none{0.0f, 0.0f, 0.0f};
    const Vector3 d = e1 - e0;
    for (int c = 0; c < crossings && !list.IsFull(); ++c) {
        const int polygonIndex = crossing[c].element;
        const phPolygon& polygon = m_polygons[polygonIndex];
        const int corners = polygon.IsQuad() ? 4 : 3;
        // The polygon's edge nearest the axis, or the one closing on it fastest.
        int   chosen = -1, fastest = -1;
        float chosenGap = FLT_MAX, fastestSpeed = 0.0f;
        Vector3 chosenFrom = none, chosenTo = none, fastestFrom = none, fastestTo = none;
        for (int k = 0; k < corners; ++k) {
            const Vector3& q0 = m_vertices[polygon.vertex[k]];
            const Vector3& q1 = m_vertices[polygon.vertex[(k + 1) % corners]];
            float tEdge, tAxis;
            ClosestSegmentParams(q0, q1 - q0, e0, d, tEdge, tAxis);
            const Vector3 from = q0 + (q1 - q0) * tEdge;
            const Vector3 to = e0 + d * tAxis;
            const Vector3 between = to - from;
            const float gap = between.Mag();
            Vector3 m = between;
            m.Normalize();
            const float speed = m.Dot(motion);
            // speed is the step's displacement from the edge towards the axis. With a gap of 0.3,
            // a move of 0.25 gives 0.375 and counts as having crossed the edge; such an edge wins
            // over the face and ignores endTouched.
            if (1.5f * speed > gap) {
                if (fastest < 0 || speed > fastestSpeed) {
                    fastest = k;
                    fastestSpeed = speed;
                    fastestFrom = from;
                    fastestTo = to;
                }
            } else if (!endTouched[tAxis <= 0.5f ? 0 : 1] && gap < chosenGap) {
                chosen = k;
                chosenGap = gap;
                chosenFrom = from;
                chosenTo = to;
            }
        }
        if (fastest >= 0) {
            chosen = fastest;
            chosenGap = (fastestTo - fastestFrom).Mag();
            chosenFrom = fastestFrom;
            chosenTo = fastestTo;
        } else {
            // The end behind the polygon gives a face contact when it is nearer than the edge.
            const Vector3& c0 = m_vertices[polygon.vertex[0]];
            const float behind0 = -(e0 - c0).Dot(polygon.normal);
            const float behind1 = -(e1 - c0).Dot(polygon.normal);
            const bool  firstBehind = behind0 > behind1;
            const float behind = std::fmax(0.0f, firstBehind ? behind0 : behind1);
            // When no edge was chosen the gap is still FLT_MAX, so the face takes the contact.
            if (behind < chosenGap) {
                const Vector3& end = firstBehind ? e0 : e1;
                const Vector3 onSurface = end + polygon.normal * behind;
                const float depth = behind + radius;
                list.AddImpactMerged(0, 1, onSurface, onSurface - polygon.normal * depth, -polygon.normal, depth, 2,
                                     polygonIndex, 2, true, none, none);
                continue;
            }
        }
        if (chosen < 0)
            continue;
        // The capsule goes back over the edge: its far side is pushed to the edge.
        Vector3 normal = chosenTo - chosenFrom;
        normal.Normalize();
        // The axis is past the edge, so the capsule must go back by the gap and its radius, the
        // same R + g that flip gives in the edge stage.
        const float depth = chosenGap + radius;
        // Relies on polygon.edge[k] joining corners k and k + 1, the pair tested above.
        list.AddImpactMerged(0, 2, chosenFrom, chosenFrom + normal * depth, normal, depth, 0, polygon.edge[chosen], 2,
                             true, centre, axis);
    }
}
