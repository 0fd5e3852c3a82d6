// Vertex-on-face contacts of a polygon pair: for a vertex that features leave behind a polygon
// of the other bound, the feature that best explains it (its own sweep, else the edge crossing
// that closes soonest or lies shallowest) gives one contact, unless another feature shows the
// vertex still in front of a polygon. Features that duplicate the contact are suppressed.

#include "racing/zel/src/phbound/pairs/PairContacts.h"

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
constexpr float kNever = 3.4028235e38f;
constexpr float kVertexTimeShare = 0.9f;
constexpr float kSteep2 = 0.04f;   // (d . n)^2 above this share of |d|^2: a segment crossing steeply
}   // namespace

// The vertex must lie over the polygon it is behind: the segment from above the polygon down to
// the vertex passes through it.
bool phPairContacts::ProjectsIntoPolygon(const Side& side, const phPairFeature& f) const
{
    const Matrix34&  hitNow = side.isA ? *m_b.now : *m_a.now;
    const phPolygon& polygon = f.other->GetPolygons()[f.polygon];
    const Vector3    local = phRotateToLocal(hitNow, f.end - hitNow.d);
    const Vector3    above = local + polygon.normal * (2.0f * f.depth);
    return polygon.SegmentCrossesFront(f.other->GetVertices(), above, local);
}

void phPairContacts::VertexContact(Side& side, int index)
{
    phPairFeature* features = side.features;
    const int      v = features[index].vertex[1];
    // The closing velocity, once for the side, at the first feature's end.
    const Vector3  at = features[0].end;
    Vector3        closing = Velocity(m_b, at) - Velocity(m_a, at);
    if (!side.isA)
        closing.Negate();

    bool  blocked = false;
    int   best = -1, second = -1;
    float bestTime = kNever, bestDepth = kNever, secondTime = kNever;
    for (int j = 0; j < side.count; ++j) {
        phPairFeature& f = features[j];
        if (f.Has(phPairFeature::kPolygonEdge))
            continue;
        if (f.vertex[0] == v && !f.contactMade)
            blocked = true;
        if (f.vertex[1] != v)
            continue;
        if (f.Has(phPairFeature::kTwoPolygons))
            blocked = true;
        f.flags |= phPairFeature::kVertexHandled;
        const float gap = f.depth - m_margin;
        bool        soon;
        if (f.IsVertex()) {
            f.time = kVertexTimeShare * (1.0f - f.fraction) * m_dt;
            soon = true;
        } else if (gap >= 0.0f) {
            const float speed = closing.Dot(f.normal);
            f.time = speed > 0.0f ? gap / speed : kNever;
            soon = f.time < m_horizon;
        } else {
            f.time = 0.0f;
            soon = true;
        }
        if (soon)
            f.flags |= phPairFeature::kClosing;
        else
            f.flags &= static_cast<std::uint8_t>(~phPairFeature::kClosing);
        const bool byDepth = bestTime > m_horizon && f.depth < bestDepth && f.fraction > 0.001f && !blocked;
        bool       better = f.IsVertex() || (soon && f.time < bestTime) || byDepth;
        if (better && !f.IsVertex() && !ProjectsIntoPolygon(side, f))
            better = false;
        if (better) {
            if (best >= 0) {
                second = best;
                secondTime = bestTime;
            }
            best = j;
            bestTime = f.time;
            bestDepth = f.depth;
        } else if (((soon && f.time < secondTime) || byDepth) && (best < 0 || f.polygon != features[best].polygon)) {
            second = j;
            secondTime = f.time;
        }
    }
    if (best < 0)
        return;
    phPairFeature& chosen = features[best];
    if (blocked) {
        if (!(!chosen.IsVertex() && chosen.time <= 1e-5f) && !chosen.contactMade)
            chosen.flags |= phPairFeature::kNeedsFallback;
        return;
    }
    for (int j = 0; j < side.count; ++j) {
        phPairFeature& f = features[j];
        if (j == best || f.Has(phPairFeature::kPolygonEdge))
            continue;
        const bool behindV = f.vertex[1] == v;
        const bool frontV = f.vertex[0] == v;
        if (f.polygon == chosen.polygon && (behindV || (frontV && chosen.IsVertex()))) {
            f.flags |= phPairFeature::kSuppressed;
            continue;
        }
        const bool considered = (behindV && (f.IsVertex() || f.element != chosen.element)) ||
                                (frontV && chosen.IsVertex());
        if (!considered)
            continue;
        const Vector3 d = behindV ? f.end - f.start : f.start - f.end;
        const float   along = d.Dot(chosen.normal);
        if (along * along > kSteep2 * d.Mag2()) {
            if (along < 0.0f)
                f.flags |= phPairFeature::kSuppressed;
            else if (second >= 0)
                features[second].flags |= phPairFeature::kNeedsFallback;
        }
    }
    Vector3 vertex;
    side.now->Transform(side.bound->GetVertices()[v], vertex);
    const Vector3 surface = chosen.IsVertex() ? chosen.position : vertex + chosen.normal * chosen.depth;
    if (side.isA)
        Add(vertex, surface, chosen.normal, chosen.depth, 1, v, chosen.polygon);
    else
        Add(surface, vertex, -chosen.normal, chosen.depth, 2, chosen.polygon, v);
}
