/*
 * Computes an axis-aligned box and a bounding sphere for points laid out at a fixed stride. One
 * pass finds the extreme points of each axis, which give the box; the sphere starts from the
 * widest pair and grows in a second pass. Each output pointer may be null.
 */
#include "racing/zel/src/math/Bounds.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

Vector3 PointAt(const void* points, int stride, int i) {
    Vector3 p;
    // Copying bytes allows points that are not aligned, and the wider type keeps the offset from
    // overflowing an int.
    std::memcpy(&p, static_cast<const unsigned char*>(points) + static_cast<std::ptrdiff_t>(i) * stride,
                sizeof p);
    return p;
}

// Extreme points along one axis; ties go to the point no larger (minimum) or no smaller (maximum)
// on both other coordinates.
struct AxisExtremes {
    int axis;
    // Coordinates must lie within 1e8 of zero, so that the first point replaces both starting
    // values.
    Vector3 lo{1e8f, 1e8f, 1e8f};
    Vector3 hi{-1e8f, -1e8f, -1e8f};

    static float Get(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

    void Consider(const Vector3& p) {
        const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
        const float v = Get(p, axis);
        if (v < Get(lo, axis) ||
            (v == Get(lo, axis) && Get(p, o1) <= Get(lo, o1) && Get(p, o2) <= Get(lo, o2)))
            lo = p;
        if (v > Get(hi, axis) ||
            (v == Get(hi, axis) && Get(p, o1) >= Get(hi, o1) && Get(p, o2) >= Get(hi, o2)))
            hi = p;
    }
    float Spread2() const { return lo.Dist2(hi); }
};

} // namespace

void ComputeBounds(int count, const void* points, int stride, Vector3* boxMin, Vector3* boxMax, Vector3* centre,
                   float* radius) {
    if (count <= 0) {
        for (Vector3* v : {boxMin, boxMax, centre})
            if (v)
                v->Zero();
        if (radius)
            *radius = 0.0f;
        return;
    }

    AxisExtremes ex[3] = {{0}, {1}, {2}};
    for (int i = 0; i < count; ++i) {
        const Vector3 p = PointAt(points, stride, i);
        for (AxisExtremes& e : ex)
            e.Consider(p);
    }
    if (boxMin)
        boxMin->Set(ex[0].lo.x, ex[1].lo.y, ex[2].lo.z);
    if (boxMax)
        boxMax->Set(ex[0].hi.x, ex[1].hi.y, ex[2].hi.z);
    if (!centre && !radius)
        return;

    // Start from the most distant pair of extremes, then grow to take in every point.
    const float sx = ex[0].Spread2(), sy = ex[1].Spread2(), sz = ex[2].Spread2();
    // On a tie for the largest, the z pair is taken; any pair will do, as the sphere still grows
    // over every point.
    const AxisExtremes& pair = (sx > sy && sx > sz) ? ex[0] : ((sy > sx && sy > sz) ? ex[1] : ex[2]);
    Vector3 c = (pair.lo + pair.hi) * 0.5f;
    float r = std::sqrt(pair.Spread2()) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const Vector3 p = PointAt(points, stride, i);
        const float d2 = p.Dist2(c);
        if (d2 > r * r) {
            const float dist = std::sqrt(d2);
            const float grown = (r + dist) * 0.5f;
            // The new sphere holds the old one and touches p. With r = 2 and p at distance 4, the
            // radius becomes 3 and the centre moves 1 towards p. dist exceeds r, so it is never 0.
            c = p + (c - p) * (grown / dist);
            r = grown;
        }
    }
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
}
