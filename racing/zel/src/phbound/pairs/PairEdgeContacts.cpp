// Edge contacts of a polygon pair: an edge of each bound whose closest points lie within both
// edges' normal cones (each feature keeps the partner edge that closes soonest or lies
// nearest), and an edge leaving the polygon it crossed, against the side of the polygon it
// will leave by (or the nearest side).

#include "racing/zel/src/phbound/pairs/PairContacts.h"

#include <algorithm>
#include <cfloat>

#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"

namespace {
constexpr float kNever = 3.4028235e38f;
constexpr float kConeTolerance = 0.041f;
constexpr float kParallel2 = 1e-12f;
constexpr float kPartnerReach = 1.2f;   // a partner farther than this times the depth is ignored
constexpr float kSideways = 1e-6f;
}   // namespace

void phPairContacts::EdgeEdgeContacts()
{
    int edgesA = 0, edgesB = 0;
    for (int i = 0; i < m_a.count; ++i)
        edgesA += m_a.features[i].IsPlainEdge();
    for (int i = 0; i < m_b.count; ++i)
        edgesB += !m_b.features[i].IsVertex();
    if (edgesA == 0 || edgesB == 0)
        return;
    // The second feature of a pair of one edge is met through the first.
    const auto second = [](const Side& side, int i) {
        return side.features[i].pairedWith >= 0 && side.features[i].pairedWith < i;
    };
    for (int ib = 0; ib < m_b.count; ++ib)
        for (int ia = 0; ia < m_a.count; ++ia)
            if (!second(m_b, ib) && !second(m_a, ia))
                MeetEdges(ia, ib);
    AddEdgeImpacts();
}

void phPairContacts::MeetEdges(int ia, int ib)
{
    phPairFeature& fA = m_a.features[ia];
    phPairFeature& fB = m_b.features[ib];
    if (fA.IsVertex() || fB.IsVertex())
        return;
    if ((fA.Has(phPairFeature::kPolygonEdge) && fB.Has(phPairFeature::kPolygonEdge)) ||
        (fA.Has(phPairFeature::kSuppressed) && fB.Has(phPairFeature::kSuppressed)))
        return;
    const Vector3 dA = fA.end - fA.start;
    const Vector3 dB = fB.end - fB.start;
    const Vector3 cross = Cross(dA, dB);
    const float   cross2 = cross.Mag2();
    if (cross2 <= kParallel2)
        return;
    phEdgePoints points;
    if (!phBoundPolyhedron::ClosestEdgePoints(fA.start, fA.end, fB.start, fB.end, points)) {
        // Edges that passed each other during the step: A's edge swept back over the step
        // relative to B.
        points.normal = cross * (1.0f / std::sqrt(cross2));
        if (points.normal.Dot(fA.start - fB.start) < 0.0f)
            points.normal.Negate();
        const Vector3 back = (Velocity(m_b, fA.start) - Velocity(m_a, fA.start)) * m_dt;
        if (!SweptSegmentEdge(fA.start, fA.end, dA, fB.start, fB.end, dB, back, points.onA, points.onB,
                              points.distance))
            return;
    }
    Vector3     n = points.normal;
    const float distance = points.distance;
    const float cosA = fA.owner->GetEdgeCosine(fA.element);
    const float cosB = fB.owner->GetEdgeCosine(fB.element);
    bool        accepted = false;
    if (distance > 0.0f) {
        accepted = n.Dot(fB.edgeNormal) <= kConeTolerance - cosB && n.Dot(fA.edgeNormal) >= cosA - kConeTolerance;
    } else {
        for (const float sense : {1.0f, -1.0f}) {
            const Vector3 m = n * sense;
            if (m.Dot(fB.edgeNormal) < kConeTolerance - cosB && m.Dot(fA.edgeNormal) > cosA - kConeTolerance) {
                n = m;
                accepted = true;
                break;
            }
        }
    }
    const float distance2 = distance * distance;
    const bool  nearlyParallel = cross2 < distance2 * dB.Mag2() || cross2 < distance2 * dA.Mag2();
    const Vector3 midpoint = (points.onA + points.onB) * 0.5f;
    float time = 0.0f;
    if (distance > 0.0f) {
        const float speed = (Velocity(m_a, midpoint) - Velocity(m_b, midpoint)).Dot(n);
        time = speed > 0.0f ? std::max(0.0f, distance - m_margin) / speed : kNever;
    }
    const bool closing = time < m_horizon;
    for (phPairFeature* f : {&fA, &fB}) {
        ClearFallback(*f, closing, distance);
        const Side& side = f == &fA ? m_a : m_b;
        if (f->pairedWith >= 0)
            ClearFallback(side.features[f->pairedWith], closing, distance);
    }
    UpdatePartner(fA, ib, time, distance, midpoint, n, accepted, points.onA, points.onB, nearlyParallel);
    UpdatePartner(fB, ia, time, distance, midpoint, n, accepted, points.onB, points.onA, nearlyParallel);
    if (fA.pairedWith >= 0)
        UpdatePartner(m_a.features[fA.pairedWith], ib, time, distance, midpoint, n, accepted, points.onA, points.onB,
                      nearlyParallel);
    if (fB.pairedWith >= 0)
        UpdatePartner(m_b.features[fB.pairedWith], ia, time, distance, midpoint, n, accepted, points.onB, points.onA,
                      nearlyParallel);
}

// The feature keeps the partner edge that closes soonest, else the one that best explains its
// depth: near its polygon and near the edge itself.
void phPairContacts::UpdatePartner(phPairFeature& f, int partner, float time, float distance, const Vector3& midpoint,
                                   const Vector3& normal, bool accepted, const Vector3& ownPoint,
                                   const Vector3& partnerPoint, bool nearlyParallel) const
{
    if (f.Has(phPairFeature::kPolygonEdge) || f.Has(phPairFeature::kSuppressed))
        return;
    const float height = (partnerPoint - f.position).Dot(f.normal);
    bool        take;
    if (time < m_horizon) {
        take = !(f.partner >= 0 && f.Has(phPairFeature::kPartnerAccepted) && !(f.partnerHeight < height) &&
                 f.time <= m_horizon);
    } else if (nearlyParallel || distance > kPartnerReach * f.depth || f.time <= m_horizon) {
        take = false;
    } else if (f.partner < 0) {
        take = f.depth * f.depth > height * height + distance * distance;
    } else {
        take = height * height + 4.0f * distance * distance <
               f.partnerHeight * f.partnerHeight + 4.0f * f.partnerDistance * f.partnerDistance;
    }
    if (!take)
        return;
    f.partner = partner;
    f.time = time;
    f.partnerHeight = height;
    f.partnerMidpoint = midpoint;
    f.partnerNormal = normal;
    f.partnerDistance = distance;
    if (accepted)
        f.flags |= phPairFeature::kPartnerAccepted;
    else
        f.flags &= static_cast<std::uint8_t>(~phPairFeature::kPartnerAccepted);
    f.position = ownPoint;
}

void phPairContacts::AddEdgeImpacts()
{
    for (int ia = 0; ia < m_a.count; ++ia) {
        phPairFeature& f = m_a.features[ia];
        if (!f.Has(phPairFeature::kPartnerAccepted))
            continue;
        const phPairFeature& previous = m_a.features[ia > 0 ? ia - 1 : ia];
        if (ia > 0 && previous.element == f.element && previous.partner == f.partner)
            continue;
        const phPairFeature& partner = m_b.features[f.partner];
        if (partner.Has(phPairFeature::kSuppressed))
            continue;
        f.contactMade = true;
        if (!Add(f.position, f.partnerMidpoint * 2.0f - f.position, -f.partnerNormal, f.partnerDistance, 0,
                 f.element, partner.element))
            return;
        RemoveCoveredVertexImpacts(m_list.Count() - 1, f, partner);
    }
    for (int ib = 0; ib < m_b.count; ++ib) {
        phPairFeature& f = m_b.features[ib];
        if (!f.Has(phPairFeature::kPartnerAccepted))
            continue;
        const phPairFeature& partner = m_a.features[f.partner];
        if (partner.partner == ib || partner.Has(phPairFeature::kSuppressed))
            continue;
        const phPairFeature& previous = m_b.features[ib > 0 ? ib - 1 : ib];
        if (ib > 0 && previous.element == f.element && previous.partner == f.partner)
            continue;
        f.contactMade = true;
        if (!Add(f.partnerMidpoint * 2.0f - f.position, f.position, -f.partnerNormal, f.partnerDistance, 0,
                 partner.element, f.element))
            return;
        RemoveCoveredVertexImpacts(m_list.Count() - 1, partner, f);
    }
}

// Vertex contacts of this test at an end of either edge, on the same side as the edge contact,
// are covered by it.
void phPairContacts::RemoveCoveredVertexImpacts(int added, const phPairFeature& edgeA, const phPairFeature& edgeB)
{
    const Vector3 normal = m_list.Impact(added).normal;
    for (int i = m_start; i < m_list.Count();) {
        const phImpact& impact = m_list.Impact(i);
        const bool onA = impact.kind == 1 && (impact.elementA == edgeA.vertex[0] || impact.elementA == edgeA.vertex[1]);
        const bool onB = impact.kind == 2 && (impact.elementB == edgeB.vertex[0] || impact.elementB == edgeB.vertex[1]);
        if (i != added && (onA || onB) && impact.normal.Dot(normal) > kSideways) {
            m_list.RemoveImpact(i);
            if (i < added)
                --added;
        } else {
            ++i;
        }
    }
}

void phPairContacts::EdgeExitContacts()
{
    int edgesA = 0, edgesB = 0;
    for (int i = 0; i < m_a.count; ++i)
        edgesA += m_a.features[i].IsPlainEdge();
    for (int i = 0; i < m_b.count; ++i)
        edgesB += !m_b.features[i].IsVertex();
    Side* side = nullptr;
    if (edgesA > 0 && edgesB == 0)
        side = &m_a;
    else if (edgesB > 0 && edgesA == 0)
        side = &m_b;
    else if (edgesA > 0 && m_list.Count() == m_start)
        side = edgesA <= edgesB ? &m_b : &m_a;
    if (!side)
        return;
    for (int i = 0; i < side->count; ++i) {
        phPairFeature& f = side->features[i];
        if (f.IsPlainEdge() && !f.Has(phPairFeature::kSuppressed))
            EdgeExit(*side, f);
    }
}

// The feature's edge against the side of its polygon that it will leave by soonest (or the
// nearest side), when their closest points lie within the edge's normal cone.
void phPairContacts::EdgeExit(Side& side, phPairFeature& f)
{
    if (f.normal.Dot(f.edgeNormal) > 0.0f)
        return;
    const Side&      hit = side.isA ? m_b : m_a;
    const phPolygon& polygon = f.other->GetPolygons()[f.polygon];
    const int        corners = polygon.IsQuad() ? 4 : 3;
    Vector3          corner[4];
    Vector3          centre{0.0f, 0.0f, 0.0f};
    for (int c = 0; c < corners; ++c) {
        hit.now->Transform(f.other->GetVertices()[polygon.vertex[c]], corner[c]);
        centre = centre + corner[c] * (1.0f / static_cast<float>(corners));
    }
    Vector3 across = Velocity(hit, f.position) - Velocity(side, f.position);
    across = across - f.normal * across.Dot(f.normal);
    int   first = -1, nearest = -1;
    float firstTime = FLT_MAX, nearestHeight = FLT_MAX;
    for (int k = 0; k < corners; ++k) {
        const Vector3& a = corner[(k + corners - 1) % corners];
        const Vector3& b = corner[k];
        Vector3        inward = Cross(f.normal, b - a);
        inward.Normalize();
        if (inward.Dot(centre - a) < 0.0f)
            inward.Negate();
        const float height = (f.position - b).Dot(inward);
        const float speed = inward.Dot(across);
        if (speed > 0.0f && std::max(0.0f, height - m_margin) / speed < firstTime) {
            firstTime = std::max(0.0f, height - m_margin) / speed;
            first = k;
        }
        if (height < nearestHeight) {
            nearestHeight = height;
            nearest = k;
        }
    }
    const bool closing = first >= 0 && firstTime < m_horizon;
    const int  k = closing ? first : nearest;
    const int  slot = (k + corners - 1) % corners;
    // The normal points from the feature's edge to the side: the side lies inside the feature's
    // bound when it points against the edge's normal. A side farther from the edge than the
    // edge reaches behind the polygon is not where the edge leaves it (the same reach as for
    // edge partners): a box resting inside a large polygon gets no contact with its far sides.
    phEdgePoints points;
    if (phBoundPolyhedron::ClosestEdgePoints(corner[slot], corner[k], f.start, f.end, points)) {
        if (points.normal.Dot(f.edgeNormal) < kConeTolerance - f.owner->GetEdgeCosine(f.element) &&
            !(points.distance > kPartnerReach * f.depth)) {
            f.contactMade = true;
            const Vector3 midpoint = (points.onA + points.onB) * 0.5f;
            const Vector3 normal = side.isA ? points.normal : -points.normal;
            const Vector3 half = normal * (0.5f * points.distance);
            if (side.isA)
                Add(midpoint - half, midpoint + half, normal, points.distance, 0, f.element, polygon.edge[slot]);
            else
                Add(midpoint - half, midpoint + half, normal, points.distance, 0, polygon.edge[slot], f.element);
        }
        ClearFallback(f, closing, points.distance);
    } else if (closing) {
        ClearFallback(f, true, 0.0f);
    }
}
