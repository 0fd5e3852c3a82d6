// The preparation of a pair's penetration features and the fallback contacts; see PairContacts.h.

#include "racing/zel/src/phbound/pairs/PairContacts.h"

#include <algorithm>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
constexpr float kNever = 3.4028235e38f;
constexpr float kTwoPolygonsSpan = 1.03f;
}   // namespace

phPairFeature phBlankPairFeature()
{
    phPairFeature f{};
    f.polygon = -1;
    f.vertex[0] = f.vertex[1] = -1;
    f.time = kNever;
    f.partner = -1;
    f.pairedWith = -1;
    return f;
}

phPairContacts::phPairContacts(phImpactList& list, phPairFeature* featuresA, int countA, phPairFeature* featuresB,
                               int countB)
    : m_list(list),
      m_a{featuresA, countA, static_cast<const phBoundPolyhedron*>(list.BoundA()), &list.CurrentA(), &list.PreviousA(),
          true},
      m_b{featuresB, countB, static_cast<const phBoundPolyhedron*>(list.BoundB()), &list.CurrentB(), &list.PreviousB(),
          false},
      m_start(list.Count()),
      m_margin(list.PairMargin()),
      m_dt(datFrameTimer::Seconds()),
      m_horizon(1.5f * datFrameTimer::Seconds())
{
}

bool phPairContacts::Generate()
{
    AddPolygonEdges(m_a, m_b);
    AddPolygonEdges(m_b, m_a);
    ToWorld(m_a, m_b);
    ToWorld(m_b, m_a);
    Normalise(m_a);
    Normalise(m_b);

    for (int i = 0; i < m_a.count && Free(); ++i)
        if (!m_a.features[i].Has(phPairFeature::kVertexHandled))
            VertexContact(m_a, i);
    for (int i = 0; i < m_b.count && Free(); ++i)
        if (!m_b.features[i].Has(phPairFeature::kVertexHandled | phPairFeature::kTwoPolygons))
            VertexContact(m_b, i);

    PairEdges(m_a);
    PairEdges(m_b);
    EdgeEdgeContacts();
    EdgeExitContacts();
    FallbackContacts(m_a);
    FallbackContacts(m_b);
    return m_list.Count() > m_start;
}

// A polygon of this side that the other side's features hit, whose corners this side's own
// features leave behind the other bound, gives one of its edges as a feature: the edge lies
// inside the other bound.
void phPairContacts::AddPolygonEdges(Side& side, const Side& other)
{
    const int collected = side.count;
    // Whether this side's features leave the vertex behind the other bound: the first feature
    // that names it decides.
    const auto behind = [&](int vertex) {
        for (int i = 0; i < collected; ++i) {
            const phPairFeature& f = side.features[i];
            const int back = f.entering ? f.vertex[1] : f.vertex[0];
            const int front = f.entering ? f.vertex[0] : f.vertex[1];
            if (front == vertex)
                return false;
            if (back == vertex)
                return true;
        }
        return false;
    };
    for (int i = 0; i < other.count && side.count < phPairFeature::kMax; ++i) {
        const int polygonIndex = other.features[i].polygon;
        bool      seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = other.features[j].polygon == polygonIndex;
        if (polygonIndex < 0 || seen)
            continue;
        const phPolygon& polygon = side.bound->GetPolygons()[polygonIndex];
        const int        corners = polygon.IsQuad() ? 4 : 3;
        bool             counts[4] = {};
        for (int c = 0; c < corners; ++c)
            counts[c] = behind(polygon.vertex[c]);
        int slot = -1;
        if (counts[0])
            slot = counts[1] ? 0 : counts[corners - 1] ? corners - 1 : -1;
        else if (counts[1])
            slot = counts[2] && (corners == 3 || !counts[3]) ? 1 : -1;
        else if (corners == 4 && counts[2] && counts[3])
            slot = 2;
        if (slot < 0)
            continue;
        phPairFeature& f = side.features[side.count++];
        f = phBlankPairFeature();
        f.element = polygon.edge[slot];
        f.vertex[0] = polygon.vertex[slot];
        f.vertex[1] = polygon.vertex[(slot + 1) % corners];
        f.start = side.bound->GetVertices()[f.vertex[0]];
        f.end = side.bound->GetVertices()[f.vertex[1]];
        f.position = f.start;
        f.normal = Vector3{1.0f, 0.0f, 0.0f};
        f.entering = true;
        side.bound->GetEdgeNormal(f.element, f.edgeNormal);
        side.now->Transform3x3(f.edgeNormal);
        f.owner = side.bound;
        f.flags = phPairFeature::kPolygonEdge;
    }
}

// Collected features are in the other bound's frame; polygon edges in their own bound's.
void phPairContacts::ToWorld(Side& side, const Side& other)
{
    for (int i = 0; i < side.count; ++i) {
        phPairFeature&  f = side.features[i];
        const Matrix34& m = f.Has(phPairFeature::kPolygonEdge) ? *side.now : *other.now;
        m.Transform(f.position);
        m.Transform(f.start);
        m.Transform(f.end);
        if (!f.Has(phPairFeature::kPolygonEdge))
            m.Transform3x3(f.normal);
    }
}

// Every feature made to enter its polygon (so that its second vertex is the one behind it); an
// edge entering one polygon and leaving another is marked as passing two polygons close
// together, or as a duplicate when the two crossings lie far apart along it.
void phPairContacts::Normalise(Side& side)
{
    for (int i = 0; i < side.count; ++i) {
        phPairFeature& f = side.features[i];
        f.flags &= phPairFeature::kVertex | phPairFeature::kPolygonEdge | phPairFeature::kPartnerAccepted;
        f.contactMade = false;
        f.partner = -1;
        f.time = kNever;
        if (!f.entering) {
            std::swap(f.vertex[0], f.vertex[1]);
            std::swap(f.start, f.end);
            f.fraction = 1.0f - f.fraction;
            f.entering = true;
        }
        if (i > 0 && f.IsPlainEdge()) {
            phPairFeature& previous = side.features[i - 1];
            if (previous.IsPlainEdge() && previous.element == f.element && previous.vertex[1] == f.vertex[0]) {
                if (f.fraction <= kTwoPolygonsSpan - previous.fraction) {
                    f.flags |= phPairFeature::kTwoPolygons;
                    previous.flags |= phPairFeature::kTwoPolygons;
                } else {
                    f.flags |= phPairFeature::kSuppressed;
                    previous.flags |= phPairFeature::kSuppressed;
                    f.contactMade = previous.contactMade = true;
                }
            }
        }
        if (f.Has(phPairFeature::kPolygonEdge))
            f.flags |= phPairFeature::kVertexHandled;
    }
}

// Neighbouring features of the same edge are handled as a pair: they share suppression and
// the sooner time to contact.
void phPairContacts::PairEdges(Side& side)
{
    for (int i = 0; i + 1 < side.count; ++i) {
        phPairFeature& f = side.features[i];
        phPairFeature& next = side.features[i + 1];
        if (f.IsVertex() || next.IsVertex() || f.element != next.element)
            continue;
        const std::uint8_t suppressed = (f.flags | next.flags) & phPairFeature::kSuppressed;
        f.flags |= suppressed;
        next.flags |= suppressed;
        f.time = next.time = std::min(f.time, next.time);
        f.pairedWith = i + 1;
        next.pairedWith = i;
        ++i;
    }
}

// Features nothing else covered give a vertex contact when they close within the horizon or
// passed most of their segment.
void phPairContacts::FallbackContacts(const Side& side)
{
    for (int i = 0; i < side.count && Free(); ++i) {
        const phPairFeature& f = side.features[i];
        if (!f.Has(phPairFeature::kNeedsFallback) || f.Has(phPairFeature::kSuppressed) || f.contactMade)
            continue;
        if (!f.Has(phPairFeature::kClosing) && !(f.fraction > 0.75f))
            continue;
        if (side.isA)
            Add(f.end, f.position, f.normal, f.depth, 1, f.vertex[1], f.polygon);
        else
            Add(f.position, f.end, -f.normal, f.depth, 2, f.polygon, f.vertex[1]);
    }
}

Vector3 phPairContacts::Velocity(const Side& side, const Vector3& point) const
{
    Vector3 before;
    side.before->Transform(phRotateToLocal(*side.now, point - side.now->d), before);
    return (point - before) * (1.0f / m_dt);
}

bool phPairContacts::Add(const Vector3& positionA, const Vector3& positionB, const Vector3& normal, float depth,
                         int kind, int elementA, int elementB)
{
    if (!Free())
        return false;
    m_list.AddImpact(positionA, positionB, normal, depth, kind, -1, -1);
    phImpact& impact = m_list.Impact(m_list.Count() - 1);
    impact.elementA = elementA;
    impact.elementB = elementB;
    return true;
}

bool phPairContacts::Free() const { return !m_list.IsFull(); }

// A contact found for the feature's edge covers its fallback when it closes soon or lies within
// the feature's depth.
void phPairContacts::ClearFallback(phPairFeature& feature, bool closing, float distance) const
{
    if (closing || feature.depth > 0.5f * distance)
        feature.flags &= static_cast<std::uint8_t>(~phPairFeature::kNeedsFallback);
}
