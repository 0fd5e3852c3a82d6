// Penetration features of a polygon bound found through the other bound's own probe and
// crossing tests instead of a walk over its polygons: the grids answer those from the cells a
// segment reaches, so a large partner costs what its vertices and edges touch.

#include <vector>

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/pairs/PairFeature.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// Per-vertex scratch, grown to the largest bound seen (one search at a time).
std::vector<Vector3> s_now;
std::vector<char>    s_placed;

phPairFeature FeatureFrom(const phProbeHit& hit, const phBoundPolyhedron& owner, const phBoundPolyhedron& other,
                          const Vector3& start, const Vector3& end)
{
    phPairFeature f = phBlankPairFeature();
    f.position = hit.position;
    f.normal = hit.normal;
    f.fraction = hit.fraction;
    f.depth = hit.depth;
    f.polygon = hit.element;
    f.entering = hit.front != 0;
    f.start = start;
    f.end = end;
    f.owner = &owner;
    f.other = &other;
    return f;
}
}   // namespace

int phBoundPolyhedron::CollectFeaturesThroughTests(const phBoundPolyhedron& other, const Matrix34& now,
                                                   const Matrix34& before, const Matrix34& otherNow,
                                                   const Matrix34& otherBefore, const FeatureSearch& search,
                                                   phPairFeature* out) const
{
    s_now.resize(static_cast<std::size_t>(m_numVerts));
    s_placed.assign(static_cast<std::size_t>(m_numVerts), 0);
    const auto excluded = [&](int v) { return m_vertices[v].Dot(search.axis) < search.threshold; };
    const auto placed = [&](int v) -> const Vector3& {
        if (!s_placed[static_cast<std::size_t>(v)]) {
            s_now[static_cast<std::size_t>(v)] = phIntoFrame(now, otherNow, m_vertices[v]);
            s_placed[static_cast<std::size_t>(v)] = 1;
        }
        return s_now[static_cast<std::size_t>(v)];
    };
    int written = 0;
    // Segments are tested while more than one record is free.
    const auto room = [&] { return phPairFeature::kMax - written > 1; };

    if (search.useMotion) {
        for (int k = 0; k < VertCount() && room(); ++k) {
            const int v = VertAt(k);
            if (excluded(v))
                continue;
            phProbe sweep;
            sweep.kind = 0;
            sweep.end = placed(v);
            sweep.start = phIntoFrame(before, otherBefore, m_vertices[v]);
            ExtendBack(sweep.start, sweep.end, search.margin);
            phProbeHit hit{};
            if (!other.TestProbe(sweep, &hit, 2.0f))
                continue;
            phPairFeature& f = out[written++];
            f = FeatureFrom(hit, *this, other, sweep.start, sweep.end);
            // The probe reports how far the start lay in front; the feature keeps how far the
            // vertex now lies behind the face it swept through.
            f.depth = (hit.position - sweep.end).Dot(hit.normal);
            f.entering = true;
            f.element = v;
            f.vertex[0] = -1;
            f.vertex[1] = v;
            f.flags = phPairFeature::kVertex;
        }
    }
    for (int k = 0; k < EdgeCount() && room(); ++k) {
        const int     e = EdgeAt(k);
        const phEdge& edge = m_edges[e];
        if (excluded(edge.vertex[0]) && excluded(edge.vertex[1]))
            continue;
        phProbe segment;
        segment.kind = 1;
        segment.start = placed(edge.vertex[0]);
        segment.end = placed(edge.vertex[1]);
        phProbeHit hits[2]{};
        const bool two = phPairFeature::kMax - written >= 2;
        const int  found = other.TestCrossing(segment, &hits[0], two ? &hits[1] : nullptr);
        Vector3    edgeNormal;
        GetEdgeNormal(e, edgeNormal);
        now.Transform3x3(edgeNormal);
        for (int i = 0; i < found && i < (two ? 2 : 1); ++i) {
            phPairFeature& f = out[written++];
            f = FeatureFrom(hits[i], *this, other, segment.start, segment.end);
            f.element = e;
            f.vertex[0] = edge.vertex[0];
            f.vertex[1] = edge.vertex[1];
            f.edgeNormal = edgeNormal;
        }
    }
    return written;
}
