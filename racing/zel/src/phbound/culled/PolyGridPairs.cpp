// The grid bounds' pair tests with spheres and capsules: each candidate polygon of the cells the
// partner reaches is met by the sphere (or each capsule end) at its face, side or corner, or by
// a sphere that passed through its face within the step; a capsule's body also meets the
// polygon's sides, and an axis piercing the polygon is pushed out past its nearest side. Impacts
// sit halfway between the partner's deepest point and the polygon.

#include <algorithm>
#include <cmath>

#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/culled/BoundPolyGrid.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {
const Vector3 kNone{0.0f, 0.0f, 0.0f};

// Impact kinds by the polygon feature touched.
constexpr int kEdgeKind = 0;
constexpr int kCornerKind = 1;
constexpr int kFaceKind = 2;

// One contact with a polygon, its normal pointing from the partner towards the polygon.
struct Contact {
    Vector3 point;
    Vector3 normal;
    float   depth;
    int     kind;
    int     element;
};

// The impact of the contact at its point on both bounds, taken into the world by bound A's
// matrix; with `flip` the normal is stored the other way round. True when the list is full.
bool Add(phImpactList& list, int mode, const Contact& c, int partnerElement, bool flip, const Vector3& centre,
         const Vector3& axis)
{
    return list.AddImpactMerged(0, mode, c.point, c.point, flip ? -c.normal : c.normal, c.depth, c.kind, c.element,
                                partnerElement, true, centre, axis);
}

void CullAgainstMotion(phImpactList& list, const Vector3& motion)
{
    Vector3 worldMotion;
    list.CurrentA().Transform3x3(motion, worldMotion);
    list.CullOpposed(worldMotion);
}
}   // namespace

int phBoundPolyGrid::SphereContact(int p, const Vector3& centre, float radius, Vector3& point, Vector3& normal,
                                   float& depth, int& kind, int& element) const
{
    const phPolygon& polygon = m_polygons[p];
    Vector3          corner[4];
    const int        count = Corners(polygon, corner);
    Vector3          spherePoint;
    int              feature;
    const int code = SpherePolygonContact(centre, radius, corner, count, polygon.normal, spherePoint, point, feature,
                                          normal, depth);
    normal.Negate();
    kind = code == 0 ? kCornerKind : code == 1 ? kEdgeKind : kFaceKind;
    element = code == 0 ? polygon.vertex[feature] : code == 1 ? polygon.edge[feature] : p;
    return code;
}

bool phBoundPolyGrid::SweptThroughFace(int p, const Vector3& centre, const Vector3& motion, float radius,
                                       float& depth) const
{
    const phPolygon& polygon = m_polygons[p];
    if (!(motion.Dot(polygon.normal) < 0.0f))
        return false;
    phProbe path;
    path.kind = 0;
    path.start = centre - motion;
    path.end = centre;
    phProbeHit hit{};
    if (!polygon.TestProbe(m_vertices, path, hit, 2.0f))
        return false;
    depth = polygon.normal.Dot(m_vertices[polygon.vertex[0]] - (centre - polygon.normal * radius));
    return true;
}

bool phBoundPolyGrid::FindImpactsToSphere(phImpactList& list) const
{
    const float       r = list.BoundB()->GetRadiusAroundCentroid();
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Vector3&    c = frame.centre;
    const Vector3&    m = frame.motion;
    // Measured from the centroid (grids of polygons placed in the world lie far from their
    // origin), and over both places of the sphere in the step: one that passed through a flat
    // floor lies wholly below it now, yet must meet the face it passed.
    const float reach = GetRadiusAroundCentroid() + r;
    if (std::min((c - m_centroidOffset).Mag2(), (c - m - m_centroidOffset).Mag2()) > reach * reach)
        return false;
    const int before = list.Count();
    GatherCellsInDisc(c - m * 0.5f, 0.5f * m.Mag() + r);
    SelectGathered(false);
    for (const std::uint16_t p : m_selected.Polys()) {
        Contact contact;
        if (SphereContact(p, c, r, contact.point, contact.normal, contact.depth, contact.kind, contact.element) == 3) {
            if (!SweptThroughFace(p, c, m, r, contact.depth))
                continue;
            contact.normal = -m_polygons[p].normal;
            contact.kind = kFaceKind;
            contact.element = p;
        }
        contact.point = c + contact.normal * (r - 0.5f * contact.depth);
        if (Add(list, 1, contact, 0, false, kNone, kNone))
            break;
    }
    CullAgainstMotion(list, m);
    return list.Count() > before;
}

bool phBoundPolyGrid::FindImpactsToHotdog(phImpactList& list) const { return CapsuleContacts(list, false); }

bool phBoundPolyGrid::CapsuleContacts(phImpactList& list, bool movable) const
{
    const auto&       hotdog = static_cast<const phBoundHotdog&>(*list.BoundB());
    const phPairFrame frame = phPartnerInFrameOfA(list);
    const Vector3&    c = frame.centre;
    const Vector3&    m = frame.motion;
    const float       r = hotdog.GetRadius(), h = 0.5f * hotdog.GetLength();
    const Vector3     u = phRotateToLocal(list.CurrentA(), list.CurrentB().b);
    const Vector3     end[2] = {c - u * h, c + u * h};
    if (movable) {
        const float reach = r + GetRadiusAroundCentroid() + h;
        if (std::min((c - m_centroidOffset).Mag2(), (c - m - m_centroidOffset).Mag2()) > reach * reach)
            return false;
    }
    const int before = list.Count();
    // A disc over both places of the capsule in the step.
    GatherCellsInDisc(c - m * 0.5f, 0.5f * m.Mag() + r + h);
    SelectGathered(false);
    bool full = false;
    for (const std::uint16_t p : m_selected.Polys()) {
        if (full)
            break;
        const phPolygon& polygon = m_polygons[p];
        Vector3          corner[4];
        const int        count = Corners(polygon, corner);

        // The end spheres; contacts beside the cylinder are left to its sides.
        for (int k = 0; k < 2; ++k) {
            const Vector3 outward = k == 0 ? -u : u;
            Contact       contact;
            const int     code =
                SphereContact(p, end[k], r, contact.point, contact.normal, contact.depth, contact.kind, contact.element);
            if (code == 0 || code == 1) {
                if ((contact.point - end[k]).Dot(outward) < 0.0f)
                    continue;
            } else if (code == 3) {
                if (!SweptThroughFace(p, end[k], m, r, contact.depth))
                    continue;
                contact.normal = -polygon.normal;
                contact.kind = kFaceKind;
                contact.element = p;
                contact.point = end[k] + contact.normal * (r - 0.5f * contact.depth);
            }
            full = Add(list, 1, contact, k, movable, kNone, kNone);
            if (full)
                break;
        }

        // The body against the polygon's sides.
        for (int j = 0; j < count && !full; ++j) {
            int     feature;
            Vector3 normal, onAxis;
            float   depth, t;
            const int code = CapsuleSegmentContact(end[0], end[1], corner[j], corner[(j + 1) % count], r, feature,
                                                   normal, depth, onAxis, t);
            if (code != 0 && code != 1)
                continue;
            Contact contact;
            contact.normal = -normal;
            contact.depth = depth;
            contact.point = onAxis + contact.normal * (r - 0.5f * depth);
            contact.kind = code == 1 ? kEdgeKind : kCornerKind;
            contact.element = code == 1 ? polygon.edge[j] : polygon.vertex[feature == 1 ? j : (j + 1) % count];
            full = Add(list, 2, contact, 2, movable, c, u);
        }

        // An axis piercing the polygon goes out past the side nearest it.
        phProbe axis;
        axis.kind = 1;
        axis.start = end[0];
        axis.end = end[1];
        phProbeHit hit{};
        if (full || !polygon.TestProbeBothWays(m_vertices, axis, hit, 2.0f, -2.0f))
            continue;
        float   best = -1.0f;
        Vector3 bestW{0.0f, 0.0f, 0.0f}, bestSide{0.0f, 0.0f, 0.0f};
        int     bestSideIndex = 0;
        for (int j = 0; j < count; ++j) {
            const Vector3 side = corner[(j + 1) % count] - corner[j];
            float         tAxis, tSide;
            ClosestSegmentParams(end[0], end[1] - end[0], corner[j], side, tAxis, tSide);
            const Vector3 onSide = corner[j] + side * tSide;
            const Vector3 w = end[0] + (end[1] - end[0]) * tAxis - onSide;
            if (best < 0.0f || w.Mag2() < best) {
                best = w.Mag2();
                bestW = w;
                bestSide = onSide;
                bestSideIndex = j;
            }
        }
        if (!(best > 0.0f))
            continue;
        const float length = std::sqrt(best);
        Contact     contact;
        contact.normal = bestW * (1.0f / length);
        contact.depth = length + r;
        contact.point = bestSide + contact.normal * (0.5f * contact.depth);
        contact.kind = kEdgeKind;
        contact.element = polygon.edge[bestSideIndex];
        full = Add(list, 2, contact, 2, movable, c, u);
    }
    CullAgainstMotion(list, m);
    return list.Count() > before;
}
