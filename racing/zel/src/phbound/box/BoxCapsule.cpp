// The box's capsule test: where the capsule's segment crosses the box's face planes picks the
// part of the segment that matters, its midpoint's nearest box feature (vertex, edge or face)
// decides, and the contact is that feature's.

#include <cmath>

#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/box/BoxTopology.h"

namespace {
// Each component of a unit vector along a cube's diagonal, so a corner's three signs times this
// have length 1.
constexpr float kInvRoot3 = 0.57735026f;
constexpr float kEdgeCosine = 0.70710677f;

float Get(const Vector3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }
Vector3 Times(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// One meeting of the capsule's segment with a face plane; t is a fraction of the axis, 0 at the
// start and 1 at its end. The plane is unbounded, so reach tells whether the meeting lies on the
// face itself.
struct Crossing {
    float t;
    int   face;
    float reach;   // how far outside its face rectangle the crossing lies (negative inside)
};

// The face nearest a point inside the box (the first of equal ones).
int NearestFace(const Vector3& q, const Vector3& h)
{
    int   face = 0;
    float best = Get(h, 0) - Get(q, 0);
    for (int f = 1; f < 6; ++f) {
        const int   k = f / 2;
        // Even faces lie on the positive side of axis k and odd ones on the negative: with h.x = 2
        // and q.x = -1.5, face 0 is 3.5 away and face 1 is 0.5 away.
        const float d = f % 2 == 0 ? Get(h, k) - Get(q, k) : Get(h, k) + Get(q, k);
        if (d < best) {
            best = d;
            face = f;
        }
    }
    return face;
}

// Answers -1 for equal or opposite faces, which share no edge. Refine deals with both cases before
// it asks, so its result can index the edge tables.
int EdgeOfFaces(int f0, int f1)
{
    for (int e = 0; e < 12; ++e)
        if ((kBoxEdgeFaces[e][0] == f0 && kBoxEdgeFaces[e][1] == f1) ||
            (kBoxEdgeFaces[e][0] == f1 && kBoxEdgeFaces[e][1] == f0))
            return e;
    return -1;
}

// Outside both sides of the rectangle the distance is to the corner, outside one side it is to
// that side. Inside, it is minus the distance to the nearer side: u = -0.2 and v = -0.5 give -0.2.
// The least reach is therefore the crossing deepest within its face.
float Reach(const Vector3& x, int face, const Vector3& h)
{
    const int   k = face / 2;
    const float u = std::fabs(Get(x, (k + 1) % 3)) - Get(h, (k + 1) % 3);
    const float v = std::fabs(Get(x, (k + 2) % 3)) - Get(h, (k + 2) % 3);
    if (u > 0.0f && v > 0.0f)
        return std::sqrt(u * u + v * v);
    if (u > 0.0f)
        return u;
    if (v > 0.0f)
        return v;
    return std::fabs(v) < std::fabs(u) ? v : u;
}

// Narrows the segment s -> e at the crossing (fraction t of face f) to the part beyond the
// crossing that matters, and answers the box feature that part is nearest.
phBoundBox::Feature Refine(float t, int face, Vector3& s, Vector3& e, const Vector3& h, float r, bool directed)
{
    const Vector3 x = s + (e - s) * t;
    const int     k = face / 2, a = (k + 1) % 3, b = (k + 2) % 3;
    const bool    inA = std::fabs(Get(x, a)) < Get(h, a);
    const bool    inB = std::fabs(Get(x, b)) < Get(h, b);
    bool endFarther, reaches;
    // Within the rectangle the distance is compared along the face's own axis; otherwise only
    // along the axes on which the crossing lies outside, since those decide which half leads away
    // from the box.
    if (inA && inB) {
        endFarther = std::fabs(Get(e, k)) > std::fabs(Get(s, k));
        reaches = true;
    } else if (inA) {
        endFarther = std::fabs(Get(s, b)) < std::fabs(Get(e, b));
        reaches = std::fabs(Get(x, b)) < r + Get(h, b);
    } else if (inB) {
        endFarther = std::fabs(Get(s, a)) < std::fabs(Get(e, a));
        reaches = std::fabs(Get(x, a)) < r + Get(h, a);
    } else {
        const float sa = Get(s, a), sb = Get(s, b), ea = Get(e, a), eb = Get(e, b);
        endFarther = sa * sa + sb * sb < ea * ea + eb * eb;
        // Outside on both axes, the limit is a circle about the centre through the corner, grown
        // by the radius: half sizes 3 and 4 with radius 1 give 6.
        const float corner = std::sqrt(Get(h, a) * Get(h, a) + Get(h, b) * Get(h, b)) + r;
        reaches = Get(x, a) * Get(x, a) + Get(x, b) * Get(x, b) < corner * corner;
    }
    // A resting capsule keeps the half nearer the box. A sweep keeps the path up to the crossing,
    // because the first touch comes there, and starts from the crossing only when the sphere
    // misses at that point and the path beyond leads inward.
    if (directed ? (!reaches && !endFarther) : !endFarther)
        s = x;
    else
        e = x;
    const phBoundBox::Feature feature = phBoundBox::FeatureOfPoint((s + e) * 0.5f, h);
    if (feature.type != -1 || directed)
        return feature;

    // Wholly inside: the face or edge the two ends are nearest.
    const int fs = NearestFace(s, h), fe = NearestFace(e, h);
    if (fs == fe)
        return {2, fs};
    if (fs / 2 == fe / 2) {
        // The ends are nearest opposite faces, so those two are ruled out. Of the other four, the
        // face that needs the shortest push to bring the whole segment out is taken, measured from
        // the segment's farthest coordinate: h.y = 1 and low.y = 0.2 cost 0.8 through the positive
        // y face.
        const Vector3 low{std::fmin(s.x, e.x), std::fmin(s.y, e.y), std::fmin(s.z, e.z)};
        const Vector3 high{std::fmax(s.x, e.x), std::fmax(s.y, e.y), std::fmax(s.z, e.z)};
        int   best = -1;
        float bestDistance = 0.0f;
        for (int f = 0; f < 6; ++f) {
            if (f / 2 == fs / 2)
                continue;
            const float d = f % 2 == 0 ? Get(h, f / 2) - Get(low, f / 2) : Get(high, f / 2) + Get(h, f / 2);
            if (best < 0 || d < bestDistance) {
                best = f;
                bestDistance = d;
            }
        }
        return {2, best};
    }
    const float us = (Get(h, a) - std::fabs(Get(s, a))) * (Get(h, a) - std::fabs(Get(s, a))) +
                     (Get(h, b) - std::fabs(Get(s, b))) * (Get(h, b) - std::fabs(Get(s, b)));
    const float ue = (Get(h, a) - std::fabs(Get(e, a))) * (Get(h, a) - std::fabs(Get(e, a))) +
                     (Get(h, b) - std::fabs(Get(e, b))) * (Get(h, b) - std::fabs(Get(e, b)));
    if (std::fabs(us - ue) < (e - s).Mag())
        return {1, EdgeOfFaces(fs, fe)};
    const int ks = fs / 2, ke = fe / 2;
    const float deepE = Get(h, ke) - std::fmin(std::fabs(Get(s, ke)), std::fabs(Get(e, ke)));
    const float deepS = Get(h, ks) - std::fmin(std::fabs(Get(s, ks)), std::fabs(Get(e, ks)));
    return {2, deepE <= deepS ? fe : fs};
}
}   // namespace

// The outputs describe a contact only when the result is true, as some misses are found after
// normal or position has been written. Only the directed branches read length.
bool phBoundBox::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                            Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    const Vector3 p = Relative(start);
    const Vector3 h = HalfSize();
    const float   r = radius;

    Crossing crossings[6];
    int      count = 0;
    for (int k = 0; k < 3; ++k) {
        const float ak = Get(axis, k);
        // A segment parallel to this pair of planes crosses neither, and the division below needs
        // a nonzero component.
        if (ak == 0.0f)
            continue;
        for (int side = 0; side < 2; ++side) {
            // With h = 1, p = -3 and ak = 4 the planes are met at t = 1 and t = 0.5, and both
            // count. Three axes with two sides each fill at most the six entries.
            const float t = ((side == 0 ? Get(h, k) : -Get(h, k)) - Get(p, k)) / ak;
            if (t >= 0.0f && t <= 1.0f)
                crossings[count++] = Crossing{t, 2 * k + side, 0.0f};
        }
    }
    // s and e become the narrowed part, while p and p + axis remain the whole segment, which later
    // steps still need.
    Vector3 s = p, e = p + axis;
    Feature feature;
    if (count == 0) {
        feature = FeatureOfPoint(p + axis * 0.5f, h);
    } else if (count == 1) {
        feature = Refine(crossings[0].t, crossings[0].face, s, e, h, r, directed);
    } else {
        for (int i = 0; i < count; ++i)
            crossings[i].reach = Reach(p + axis * crossings[i].t, crossings[i].face, h);
        int chosen = -1;
        if (!directed) {
            chosen = 0;
            for (int i = 1; i < count; ++i)
                if (crossings[i].reach < crossings[chosen].reach)
                    chosen = i;
        } else {
            // The earliest crossing at which the sphere overlaps the face; 2 lies beyond any
            // fraction and means there is none.
            float tMin = 2.0f;
            for (int i = 0; i < count; ++i)
                if (crossings[i].reach < r)
                    tMin = std::fmin(tMin, crossings[i].t);
            for (int i = 0; i < count; ++i) {
                const Crossing& x = crossings[i];
                if (chosen < 0) {
                    if (x.t <= tMin)
                        chosen = i;
                    continue;
                }
                const Crossing& c = crossings[chosen];
                // A crossing takes over when it comes earlier than a chosen one within the radius,
                // or when both are beyond the radius and it is nearer its face and before tMin.
                if ((x.reach < c.reach && x.reach > r && x.t < tMin && (c.reach > r || x.t < c.t)) ||
                    (x.t < c.t && c.reach < r))
                    chosen = i;
            }
            if (chosen < 0)
                chosen = 0;
        }
        const float t = crossings[chosen].t;
        // The segment is cut to the stretch between the crossings on either side of the chosen
        // one: with 0.2, 0.5 and 0.8 and 0.5 chosen, it runs from 0.2 to 0.8 and the fraction
        // passed on is 0.5. Crossings at the same t are ignored, so high stays above low and the
        // division is defined.
        float low = 0.0f, high = 1.0f;
        for (int i = 0; i < count; ++i) {
            if (crossings[i].t < t)
                low = std::fmax(low, crossings[i].t);
            else if (crossings[i].t > t)
                high = std::fmin(high, crossings[i].t);
        }
        s = p + axis * low;
        e = p + axis * high;
        feature = Refine((t - low) / (high - low), crossings[chosen].face, s, e, h, r, directed);
    }

    const Vector3 d = e - s;
    switch (feature.type) {
    case 0: {
        const Vector3& signs = kBoxVertexSigns[feature.index];
        const Vector3  corner = Times(signs, h);
        if (directed) {
            // Motion along the corner's outward diagonal leads away from it, so no touch is
            // reported.
            if (signs.Dot(axis) > 0.0f)
                return false;
            Vector3 u = d;
            u.Normalize();
            if (!SweepSphereToPoint(s, u, p + axis, r * r, corner, depth, position, normal))
                return false;
            break;
        }
        Vector3 q;
        ClosestPointOnSegment(s, d, corner, q);
        const Vector3 n = q - corner;
        const float   n2 = n.Mag2();
        if (n2 > r * r)
            return false;
        const bool inside = std::fabs(q.x) <= h.x && std::fabs(q.y) <= h.y && std::fabs(q.z) <= h.z;
        // The segment passes through the corner itself and gives no direction to normalise, so the
        // corner's diagonal serves and the depth is the full radius.
        if (n2 <= 0.0f) {
            normal = signs * kInvRoot3;
            depth = r;
        } else {
            const float distance = std::sqrt(n2);
            normal = n * (1.0f / distance);
            depth = inside ? r + distance : r - distance;
        }
        position = q - normal * (r - depth);
        break;
    }
    case 1: {
        const Vector3 e0 = Times(kBoxVertexSigns[kBoxEdgeVertices[feature.index][0]], h);
        const Vector3 e1 = Times(kBoxVertexSigns[kBoxEdgeVertices[feature.index][1]], h);
        if (directed) {
            if (!SweepSphereToEdge(s, d, e, e0, e1 - e0, r, d.Mag(), kBoxEdgeNormals[feature.index], kEdgeCosine,
                                   depth, position, normal))
                return false;
            // The sweep covered only the part s to e, so the travel left after e is added: with
            // length 10 and e 6 along the path, 4 more.
            depth += length - (e - p).Mag();
            break;
        }
        float tq, tp;
        ClosestSegmentParams(s, d, e0, e1 - e0, tq, tp);
        const Vector3 q = s + d * tq;
        const Vector3 n = q - (e0 + (e1 - e0) * tp);
        const float   n2 = n.Mag2();
        const bool    inside = std::fabs(q.x) <= h.x && std::fabs(q.y) <= h.y && std::fabs(q.z) <= h.z;
        float distance;
        if (n2 <= 1e-12f) {
            // On the edge: out across both the axis and the edge, or, for an axis of no length
            // or one along the edge (where that has no direction), the edge's own outward normal.
            normal = Cross(axis, e1 - e0);
            // Scaling by both squared lengths makes this a test of the angle alone, whatever the
            // sizes; an axis of zero length fails it too.
            if (normal.Mag2() > 1e-12f * axis.Mag2() * (e1 - e0).Mag2()) {
                normal.Normalize();
                if (normal.Dot(q) < 0.0f)
                    normal.Negate();
            } else {
                normal = kBoxEdgeNormals[feature.index];
            }
            distance = n2;
            position = q - normal * distance;
        } else if (inside) {
            // Here n points from the edge into the box, so it is turned round to face out. The
            // distance then adds to the radius: radius 0.5 and distance 0.2 give depth 0.7,
            // against 0.3 for a point outside.
            distance = std::sqrt(n2);
            normal = n * (-1.0f / distance);
            position = q + normal * distance;
        } else {
            if (n2 > r * r)
                return false;
            distance = std::sqrt(n2);
            normal = n * (1.0f / distance);
            position = q - normal * distance;
        }
        depth = inside ? r + distance : r - distance;
        break;
    }
    case 2: {
        const int k = feature.index / 2;
        normal = kBoxFaceNormals[feature.index];
        // The sweep must begin with the sphere clear of the face plane; one already overlapping it
        // has no first touch to find.
        if (directed && std::fabs(Get(s, k)) < r + Get(h, k))
            return false;
        // The end nearer the box's middle plane goes deepest, and the sphere's lowest point there
        // is one radius against the normal.
        position = (std::fabs(Get(e, k)) < std::fabs(Get(s, k)) ? p + axis : p) - normal * r;
        const float along = Get(position, k);
        const bool  sameSide = (along >= 0.0f) == (Get(normal, k) >= 0.0f);
        // For the positive x face with h = 1, a point at 0.8 is 0.2 deep and one at -0.3, past the
        // centre, is 1.3 deep.
        depth = sameSide ? Get(h, k) - std::fabs(along) : Get(h, k) + std::fabs(along);
        if (depth < 0.0f)
            return false;
        if (directed) {
            // Sliding along the face, the sphere never comes through it (and the fraction
            // below would be 0 / 0): the resting test takes such a contact.
            const float approach = std::fabs(Get(axis, k));
            if (!(approach > 0.0f))
                return false;
            // Depth across the face becomes a share of the path: depth 0.2 with an approach of 2
            // is 0.1 of it, or 1 unit of travel for length 10. Stepping back by that share puts
            // the position where the sphere first met the plane.
            const float fraction = depth / approach;
            position = position - axis * fraction;
            // A touch farther out than s, or behind the start of the path, does not belong to this
            // sweep.
            if (std::fabs(Get(position, k)) > std::fabs(Get(s, k)) || (position - p).Dot(axis) < 0.0f)
                return false;
            depth = length * fraction;
        } else {
            position = position + normal * depth;
        }
        break;
    }
    // Type -1, a midpoint inside the box, ends here; Refine hands it on unchanged for a sweep.
    default: return false;
    }
    // The work above has the box centred on the origin, so the contact is moved back by the
    // offset.
    if (m_centroidOffsetSet)
        position.Add(m_centroidOffset);
    return true;
}
