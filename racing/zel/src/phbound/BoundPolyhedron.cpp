/*
 * Answers volume, extent, probe, point and sphere queries for a mesh of triangles and quads held
 * in m_vertices and m_polygons. Probe and sphere tests walk the slots below PolyCount() and map
 * each to a polygon index through PolyAt, whereas the volume and the nearest face search in
 * TestPoint run over the polygon array directly. TestPoint builds on TestCrossing, which hands
 * over to FindCrossings; TestSphere hands over to FindSphereContact with a rule for which contact
 * to keep. The arithmetic relies on polygon normals being of unit length and facing outward.
 */
#include "racing/zel/src/phbound/BoundPolyhedron.h"

#include <cfloat>
#include <cmath>

#include "racing/zel/src/math/PrimitiveIntersection.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// Whether the corners' bounding box meets the sphere's: a cheap test before the exact one.
bool BoxesOverlap(const Vector3* corner, int count, const Vector3& centre, float radius)
{
    // The first corner seeds both bounds, so count must be at least 1.
    Vector3 low = corner[0], high = corner[0];
    for (int k = 1; k < count; ++k) {
        low = Vector3{std::fmin(low.x, corner[k].x), std::fmin(low.y, corner[k].y), std::fmin(low.z, corner[k].z)};
        high = Vector3{std::fmax(high.x, corner[k].x), std::fmax(high.y, corner[k].y), std::fmax(high.z, corner[k].z)};
    }
    // Touching boxes count as overlapping. A sphere near a box corner can pass without reaching
    // the polygon, which the exact test then settles.
    return centre.x + radius >= low.x && centre.x - radius <= high.x && centre.y + radius >= low.y &&
           centre.y - radius <= high.y && centre.z + radius >= low.z && centre.z - radius <= high.z;
}
}   // namespace

int phBoundPolyhedron::Corners(const phPolygon& polygon, Vector3 out[4]) const
{
    // A triangle leaves out[3] unwritten, so callers must loop by the returned count.
    const int count = polygon.IsQuad() ? 4 : 3;
    for (int k = 0; k < count; ++k)
        out[k] = m_vertices[polygon.vertex[k]];
    return count;
}

float phBoundPolyhedron::GetVolume() const
{
    float sum = 0.0f;
    for (int i = 0; i < m_numPolys; ++i) {
        const phPolygon& polygon = m_polygons[i];
        // Each polygon adds three times the signed volume of the pyramid from the origin to it,
        // which sums to the volume for a closed mesh. A unit cube around the origin gives 6 * 0.5
        // * 1 = 3, and a third of that is 1.
        sum += polygon.normal.Dot(m_vertices[polygon.vertex[0]]) * polygon.Area();
    }
    return sum * 0.33333334f;
}

void phBoundPolyhedron::ComputeAngularInertia(Vector3& out, float mass) const
{
    Matrix34 frame;
    frame.Identity();
    phMeshMassPropertiesForMass(mass, m_vertices, m_polygons, m_numPolys, m_cgOffset, out, nullptr, frame);
}

float phBoundPolyhedron::GetExtentAlong(const Vector3& direction) const
{
    Vector3 d = direction;
    d.Normalize();
    // Starting at -FLT_MAX lets a mesh lying wholly on the negative side report a negative extent;
    // a mesh without vertices counts as 0.
    float extent = m_numVerts > 0 ? -FLT_MAX : 0.0f;
    for (int i = 0; i < m_numVerts; ++i)
        extent = std::fmax(extent, d.Dot(m_vertices[i]));
    return extent + d.Dot(m_centroidOffset);
}

void phBoundPolyhedron::Copy(const phBound& other)
{
    phBound::Copy(other);
    // The cast is unchecked, so other must be a phBoundPolyhedron, and the arrays need room for
    // the source's counts because the loops write in place.
    const auto& source = static_cast<const phBoundPolyhedron&>(other);
    m_numVerts = source.m_numVerts;
    m_numPolys = source.m_numPolys;
    m_numEdges = source.m_numEdges;
    for (int i = 0; i < m_numVerts; ++i)
        m_vertices[i] = source.m_vertices[i];
    for (int i = 0; i < m_numPolys; ++i)
        m_polygons[i] = source.m_polygons[i];
}

bool phBoundPolyhedron::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    if (hit && probe.kind != 2) {
        bool any = false;
        for (int slot = PolyCount() - 1; slot >= 0; --slot) {
            const int i = PolyAt(slot);
            if (m_polygons[i].TestProbe(m_vertices, probe, *hit, largestFraction)) {
                // Narrowing the limit to the latest hit makes later polygons compete with it, so
                // the nearest one is left in hit.
                largestFraction = hit->fraction;
                hit->element = i;
                any = true;
            }
        }
        return any;
    }
    // Any polygon is enough for a yes, so the walk stops at the first. The scratch hit stands in
    // because hit may be null, and for kind 2 it stays unwritten.
    phProbeHit scratch{};
    for (int slot = PolyCount() - 1; slot >= 0; --slot)
        if (m_polygons[PolyAt(slot)].TestProbe(m_vertices, probe, scratch, largestFraction))
            return true;
    return false;
}

int phBoundPolyhedron::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    return FindCrossings(probe, first, second, 3);
}

int phBoundPolyhedron::FindCrossings(const phProbe& probe, phProbeHit* first, phProbeHit* second, int yesNoKind) const
{
    const bool firstOnly = !first || probe.kind == yesNoKind;
    // Both start outside the 0 to 1 range of a probe's fractions, so the first crossing found sets
    // both ends.
    float nearest = 2.0f;
    float farthest = -1.0f;
    int count = 0;
    phProbeHit hit{};
    for (int slot = PolyCount() - 1; slot >= 0; --slot) {
        const int i = PolyAt(slot);
        if (!m_polygons[i].TestProbeBothWays(m_vertices, probe, hit, nearest, farthest))
            continue;
        // Returns before anything is written to first or second.
        if (firstOnly)
            return 1;
        ++count;
        hit.element = i;
        // On equal fractions a front face wins the first place and a back face the second. Hits at
        // 0.6 and then 0.2 leave 0.2 in first and 0.6 in second.
        if (hit.fraction < nearest || (hit.fraction == nearest && hit.front)) {
            *first = hit;
            nearest = hit.fraction;
        }
        if ((hit.fraction > farthest || (hit.fraction == farthest && !hit.front)) && second) {
            *second = hit;
            farthest = hit.fraction;
        }
    }
    // Further crossings are counted but reported as 2. A single crossing fills both outputs and
    // returns 1.
    return count < 2 ? count : 2;
}

bool phBoundPolyhedron::TestPoint(const Vector3& point, phProbeHit* hit) const
{
    phProbe up;
    up.kind = 0;
    up.start = point;
    // Twice the centroid radius is the diameter of the sphere around the mesh, so a probe from a
    // point inside is long enough to get out. Kind 0 makes TestCrossing fill in the hits.
    up.end = point + Vector3{0.0f, 2.0f * m_centroidRadius, 0.0f};
    phProbeHit nearest{};
    phProbeHit farthest{};
    if (TestCrossing(up, &nearest, &farthest) == 0)
        return false;
    // The first surface above the point decides: one that faces down has the point below it,
    // outside the mesh.
    if (m_polygons[nearest.element].normal.y < 0.0f)
        return false;
    float best = FLT_MAX;
    int bestIndex = 0;
    Vector3 bestNormal{0.0f, 1.0f, 0.0f};
    for (int i = 0; i < m_numPolys; ++i) {
        Vector3 normal;
        const float distance = PointPolygonDistance(point, m_polygons[i], normal);
        if (distance < best) {
            best = distance;
            bestIndex = i;
            bestNormal = normal;
        }
    }
    if (hit)
        hit->Set(point, bestNormal, 0.0f, best, bestIndex, false, 0);
    return true;
}

float phBoundPolyhedron::PointPolygonDistance(const Vector3& p, const phPolygon& polygon, Vector3& normal) const
{
    Vector3 corner[4];
    const int count = Corners(polygon, corner);
    const float h = (p - corner[0]).Dot(polygon.normal);
    // Sides from corner 0 back round to corner 1 -> corner 0.
    bool within = true;
    // A quad is walked 0 to 3, 3 to 2, 2 to 1, 1 to 0. For a point behind the face, where h is
    // negative, each side value must be negative too, and the first that is not ends the loop.
    for (int k = 0; k < count && within; ++k) {
        const Vector3& a = corner[(count - k) % count];
        const Vector3& b = corner[count - 1 - k];
        const float side = Cross(b - a, p - b).Dot(polygon.normal);
        within = (side < 0.0f) == (h < 0.0f);
    }
    if (within) {
        normal = polygon.normal;
        return std::fabs(h);
    }
    // Off the face the nearest point lies on an edge. Squared distances are compared, so one
    // square root at the end is enough.
    float best = FLT_MAX;
    Vector3 bestPoint = corner[0];
    for (int k = 0; k < count; ++k) {
        const Vector3& a = corner[(count - k) % count];
        const Vector3& b = corner[count - 1 - k];
        Vector3 q;
        ClosestPointOnSegment(a, b - a, p, q);
        const float d2 = (p - q).Mag2();
        if (d2 < best) {
            best = d2;
            bestPoint = q;
        }
    }
    normal.NormalizeFrom(p - bestPoint);
    return std::sqrt(best);
}

bool phBoundPolyhedron::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                   float& depth) const
{
    // The contact nearest the sphere's surface wins.
    const auto nearest = [](float d, float kept, float r) { return std::fabs(d - r) < std::fabs(kept - r); };
    // With radius 1 and a kept depth of 0.3, a new depth of 0.8 replaces it, as 0.2 is less than
    // 0.7.
    return FindSphereContact(centre, radius, position, normal, depth, nearest);
}

bool phBoundPolyhedron::FindSphereContact(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                          float& depth, SphereContactRule replaces) const
{
    const float reach = m_centroidRadius + radius;
    if ((centre - m_centroidOffset).Mag2() > reach * reach)
        return false;
    // The rule is also asked about the first contact, against this 0: under TestSphere's rule a
    // depth of 0 is therefore not taken.
    float best = 0.0f;
    bool found = false;
    for (int slot = 0; slot < PolyCount(); ++slot) {
        const int        i = PolyAt(slot);
        const phPolygon& polygon = m_polygons[i];
        // Most polygons lie beyond the radius from the centre's plane or off to one side of the
        // sphere: both are cheaper to see than the exact contact.
        if (std::fabs((centre - m_vertices[polygon.vertex[0]]).Dot(polygon.normal)) > radius)
            continue;
        Vector3 corner[4];
        const int count = Corners(polygon, corner);
        if (!BoxesOverlap(corner, count, centre, radius))
            continue;
        Vector3 spherePoint, contact, contactNormal;
        int feature;
        float d;
        // A result of 3 is treated as no contact.
        if (SpherePolygonContact(centre, radius, corner, count, polygon.normal, spherePoint, contact, feature,
                                 contactNormal, d) == 3)
            continue;
        if (replaces(d, best, radius)) {
            best = d;
            position = contact;
            normal = contactNormal;
            found = true;
        }
    }
    // On a false return position, normal and depth keep the caller's values.
    if (found)
        depth = best;
    return found;
}

bool phBoundPolyhedron::SegmentNearPoint(const Vector3& start, const Vector3& end, const Vector3& point,
                                         float radius)
{
    // Takes a plain radius and squares it, while the two helpers below expect it squared already.
    return SegmentNearPointSq(point, radius * radius, start, end);
}

bool phBoundPolyhedron::SegmentNearPointSq(const Vector3& point, float radius2, const Vector3& start,
                                           const Vector3& end)
{
    return DistanceSquaredToSegment(start, end - start, point) <= radius2;
}

bool phBoundPolyhedron::SegmentNearOrigin(float radius2, const Vector3& start, const Vector3& end)
{
    return SegmentNearPointSq(Vector3{0.0f, 0.0f, 0.0f}, radius2, start, end);
}

void phBoundPolyhedron::ExtendBack(Vector3& start, const Vector3& end, float m)
{
    const Vector3 back = start - end;
    const float length = back.Mag();
    // A segment longer than m grows by 1.5 * m: length 10 with m 2 becomes 13. A shorter one is
    // doubled, which also keeps a zero length out of the division.
    start = length > m ? end + back * (1.0f + 1.5f * m / length) : end + back * 2.0f;
}
