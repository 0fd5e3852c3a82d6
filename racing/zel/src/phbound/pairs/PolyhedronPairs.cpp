// Pairs of polygon bounds: a cheap separation test along the line between the two bounds, then
// the vertices and edges of each that passed through a polygon of the other (the penetration
// features), which PairContacts.cpp turns into contacts.

#include <cfloat>
#include <cmath>
#include <vector>

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/pairs/PairContacts.h"
#include "racing/zel/src/phbound/pairs/PairFeature.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
constexpr int kMaxFeatures = phPairFeature::kMax;

// Working state shared by the pair tests (one runs at a time): the feature buffers and the
// per-vertex scratch, which grows to the largest bound seen instead of living on the stack.
phPairFeature        s_features[2][kMaxFeatures];
// These three are indexed by vertex number, not by slot, and hold positions in the other bound's
// frame. Each CollectFeatures call overwrites them, and s_before is filled only when motion is
// used.
std::vector<Vector3> s_now;
std::vector<Vector3> s_before;
std::vector<char>    s_excluded;

struct VertexCandidate {
    int   vertex;
    int   polygon;
    float fraction;
    float depth;
};

// The first and last crossings along the edge. The fractions start at 2 and -1, outside the edge,
// so the first crossing found becomes both.
struct EdgeCandidate {
    int   edge;
    int   entryPolygon, exitPolygon;
    float entryFraction, exitFraction;
    float entryDepth, exitDepth;
};

// The largest projection of the bound's vertices on a world direction, measured from the world
// origin.
float HighestAlong(const phBoundPolyhedron& bound, const Matrix34& m, const Vector3& d)
{
    // Turning the direction into the bound's frame once saves placing each vertex in the world. d
    // need not have unit length; the result is then scaled by its length.
    const Vector3 local = phRotateToLocal(m, d);
    float highest = -FLT_MAX;
    for (int slot = 0; slot < bound.VertCount(); ++slot)
        highest = std::max(highest, bound.GetVertices()[bound.VertAt(slot)].Dot(local));
    return highest + d.Dot(m.d);
}
}   // namespace

// Writes the features of this bound against the polygons of `other` and returns their number;
// `out` must have room for kMaxFeatures. The work is done in the other bound's frame, where its
// polygons need no transforming.
int phBoundPolyhedron::CollectFeatures(const phBoundPolyhedron& other, const Matrix34& now, const Matrix34& before,
                                       const Matrix34& otherNow, const Matrix34& otherBefore,
                                       const FeatureSearch& search, phPairFeature* out) const
{
    const bool  useMotion = search.useMotion;
    const float margin = search.margin;
    const std::size_t count = static_cast<std::size_t>(m_numVerts);
    s_now.resize(count);
    s_before.resize(count);
    s_excluded.resize(count);
    for (int slot = 0; slot < VertCount(); ++slot) {
        const int v = VertAt(slot);
        s_excluded[v] = m_vertices[v].Dot(search.axis) < search.threshold;
        s_now[v] = phIntoFrame(now, otherNow, m_vertices[v]);
        if (useMotion)
            s_before[v] = phIntoFrame(before, otherBefore, m_vertices[v]);
    }
    const float reach2 = other.GetRadiusAroundOrigin() * other.GetRadiusAroundOrigin();
    std::vector<VertexCandidate> vertices;
    std::vector<EdgeCandidate>   edges;
    // Candidates from the last index down, or in index order for the culled kinds.
    const auto nth = [&](int k, int count) { return search.indexOrder ? k : count - 1 - k; };
    // Without motion s_before holds nothing for this pair, so there are no vertex sweeps and only
    // edges give features.
    if (useMotion)
        for (int k = 0; k < VertCount(); ++k)
            if (const int v = VertAt(nth(k, VertCount()));
                !s_excluded[v] && SegmentNearOrigin(reach2, s_before[v], s_now[v]))
                vertices.push_back(VertexCandidate{v, -1, 2.0f, 0.0f});
    for (int k = 0; k < EdgeCount(); ++k) {
        const int e = EdgeAt(nth(k, EdgeCount()));
        const int v0 = m_edges[e].vertex[0], v1 = m_edges[e].vertex[1];
        if ((!s_excluded[v0] || !s_excluded[v1]) && SegmentNearOrigin(reach2, s_now[v0], s_now[v1]))
            edges.push_back(EdgeCandidate{e, -1, -1, 2.0f, -1.0f, 0.0f, 0.0f});
    }

    const Vector3* corners = other.GetVertices();
    const int      polygons = other.PolyCount();
    for (int k = 0; k < polygons; ++k) {
        const int        p = other.PolyAt(search.polygonsFirstToLast ? k : polygons - 1 - k);
        const phPolygon& polygon = other.GetPolygons()[p];
        const Vector3&   n = polygon.normal;
        const Vector3&   c0 = corners[polygon.vertex[0]];
        for (VertexCandidate& candidate : vertices) {
            const Vector3& current = s_now[candidate.vertex];
            const float    distance = (current - c0).Dot(n);
            if (!(distance < 0.0f))
                continue;
            Vector3 previous = s_before[candidate.vertex];
            float   p0 = (previous - c0).Dot(n);
            // With a margin of 0.04 a start at -0.05 is moved back and one at -0.07 is not.
            // `previous` is a copy, so the next polygon sees the real start again; if the moved
            // start is still not in front, the polygon is skipped.
            if (p0 <= 0.0f && p0 > -1.5f * margin) {
                // Starting just behind the face: moved back so that the sweep crosses it.
                ExtendBack(previous, current, margin);
                p0 = (previous - c0).Dot(n);
            }
            if (!(p0 > 0.0f))
                continue;
            const float t = p0 / (p0 - distance);
            if (t < candidate.fraction && polygon.SegmentCrossesFront(corners, previous, current)) {
                candidate.fraction = t;
                candidate.polygon = p;
                candidate.depth = -distance;
            }
        }
        for (EdgeCandidate& candidate : edges) {
            const phEdge&  edge = m_edges[candidate.edge];
            const Vector3& e0 = s_now[edge.vertex[0]];
            const Vector3& e1 = s_now[edge.vertex[1]];
            const float    d0 = (e0 - c0).Dot(n);
            const float    d1 = (e1 - c0).Dot(n);
            // The two tests differ for an end exactly on the plane: with d0 = 0 and d1 = -0.2 the
            // sign bits report a crossing at t = 0, while the strict comparison reports none.
            const bool across = search.signBits ? std::signbit(d0) != std::signbit(d1)
                                                : (d0 < 0.0f && d1 > 0.0f) || (d0 > 0.0f && d1 < 0.0f);
            if (!across)
                continue;
            const float t = d0 / (d0 - d1);
            // A crossing between the known entry and exit can change neither, so the polygon test
            // is saved: after crossings at 0.3 and 0.7, one at 0.5 is dropped.
            if ((t >= candidate.entryFraction && t <= candidate.exitFraction) ||
                !polygon.SegmentCrosses(corners, e0, e1))
                continue;
            // The sign carries the direction to `add`. From 0.3 to -0.1 gives 0.1, entering; from
            // -0.2 to 0.4 gives -0.2, leaving with a depth of 0.2.
            const float depth = d0 < 0.0f ? d0 : -d1;
            if (t < candidate.entryFraction || (t == candidate.entryFraction && d0 > 0.0f)) {
                candidate.entryPolygon = p;
                candidate.entryFraction = t;
                candidate.entryDepth = depth;
            }
            if (t > candidate.exitFraction || (t == candidate.exitFraction && d0 < 0.0f)) {
                candidate.exitPolygon = p;
                candidate.exitFraction = t;
                candidate.exitDepth = depth;
            }
        }
    }

    int written = 0;
    for (const VertexCandidate& candidate : vertices) {
        // Vertex features are written first, so when the buffer fills up it is edge features that
        // are lost before them.
        if (candidate.polygon < 0 || written == kMaxFeatures)
            continue;
        const Vector3& start = s_before[candidate.vertex];
        const Vector3& end = s_now[candidate.vertex];
        phPairFeature& f = out[written++];
        f = phBlankPairFeature();
        f.position = start + (end - start) * candidate.fraction;
        f.normal = other.GetPolygons()[candidate.polygon].normal;
        f.fraction = candidate.fraction;
        f.depth = candidate.depth;
        f.polygon = candidate.polygon;
        f.entering = true;
        f.element = candidate.vertex;
        // Matches no vertex, so a sweep never counts in VertexContact as an edge that starts at
        // the vertex.
        f.vertex[0] = -1;
        f.vertex[1] = candidate.vertex;
        f.start = start;
        f.end = end;
        f.owner = this;
        f.other = &other;
        f.flags = phPairFeature::kVertex;
    }
    for (const EdgeCandidate& candidate : edges) {
        const phEdge&  edge = m_edges[candidate.edge];
        const Vector3& e0 = s_now[edge.vertex[0]];
        const Vector3& e1 = s_now[edge.vertex[1]];
        Vector3        edgeNormal;
        GetEdgeNormal(candidate.edge, edgeNormal);
        // Only the edge normal goes to the world here; position and normal stay in the other
        // bound's frame.
        now.Transform3x3(edgeNormal);
        const auto add = [&](int polygon, float t, float depth) {
            if (polygon < 0 || written == kMaxFeatures)
                return;
            phPairFeature& f = out[written++];
            f = phBlankPairFeature();
            f.position = e0 + (e1 - e0) * t;
            f.normal = other.GetPolygons()[polygon].normal;
            f.fraction = t;
            f.entering = depth > 0.0f;
            f.depth = f.entering ? depth : -depth;
            f.polygon = polygon;
            f.element = candidate.edge;
            f.vertex[0] = edge.vertex[0];
            f.vertex[1] = edge.vertex[1];
            f.start = e0;
            f.end = e1;
            f.edgeNormal = edgeNormal;
            f.owner = this;
            f.other = &other;
        };
        add(candidate.entryPolygon, candidate.entryFraction, candidate.entryDepth);
        // An edge that crosses a single polygon has it as both entry and exit and gives one
        // feature.
        if (candidate.exitPolygon != candidate.entryPolygon)
            add(candidate.exitPolygon, candidate.exitFraction, candidate.exitDepth);
    }
    return written;
}

bool phBoundPolyhedron::FindImpactsToGeometry(phImpactList& list) const
{
    const auto& other = static_cast<const phBoundPolyhedron&>(*list.BoundB());
    const Matrix34& nowA = list.CurrentA();
    const Matrix34& nowB = list.CurrentB();
    const Vector3   d = nowB.d - nowA.d;
    const float     highestA = HighestAlong(*this, nowA, d);
    const float     lowestB = -HighestAlong(other, nowB, -d);
    // Both values are scaled by the length of d. Unit cubes with centres 2 apart along x give 0.5
    // * 2 = 1 for A and 1.5 * 2 = 3 for B, so they are apart.
    if (highestA < lowestB)
        return false;
    FeatureSearch searchA;
    searchA.margin = list.PairMargin();
    searchA.useMotion = list.fullTest != 0;
    FeatureSearch searchB = searchA;
    // lowestB is measured from the world origin and vertices from A's, hence the subtraction. For
    // unit cubes 0.9 apart with A at the origin, the threshold is 0.36 and A's vertices below x =
    // 0.4 are excluded.
    searchA.threshold = lowestB - d.Dot(nowA.d);
    searchA.axis = phRotateToLocal(nowA, d);
    // The same cut seen from B: the axis is reversed, so B's vertices beyond A's highest point are
    // excluded.
    searchB.threshold = d.Dot(nowB.d) - highestA;
    searchB.axis = phRotateToLocal(nowB, -d);
    const int countA = CollectFeatures(other, nowA, list.PreviousA(), nowB, list.PreviousB(), searchA, s_features[0]);
    const int countB =
        other.CollectFeatures(*this, nowB, list.PreviousB(), nowA, list.PreviousA(), searchB, s_features[1]);
    if (countA == 0 && countB == 0)
        return false;
    return phPairContacts(list, s_features[0], countA, s_features[1], countB).Generate();
}
