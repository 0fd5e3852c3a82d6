/*
 * Answers closest-point, distance and crossing queries by projecting onto segment or line deltas.
 * The point queries shift the query point to the origin first, and the routines for pairs of lines
 * and segments are built on them. Parameters are fractions of the delta, not lengths.
 * ClosestSegmentParams tries the interior solution first and turns to end points only when that
 * fails.
 */
#include "racing/zel/src/math/Segments.h"

#include <cfloat>
#include <cmath>

bool PointAbovePlane(const Vector3& p, const Vector3& q, const Vector3& n, float margin) {
    // The margin is a distance only if n has unit length; with margin 0 a point on the plane
    // itself fails.
    return (p - q).Dot(n) > -margin;
}

int ClosestPointOnSegmentToOrigin(const Vector3& s, const Vector3& d, Vector3& point, float& k) {
    // k is the parameter times |d|^2, so both end tests run before any division, and a zero d
    // gives k = 0 and the start. For s = (-1, 0, 0) and d = (4, 0, 0), k = 4 and m2 = 16, so the
    // point lies at 0.25.
    k = -s.Dot(d);
    if (k <= 0.0f) {
        point = s;
        return 1;
    }
    const float m2 = d.Mag2();
    if (m2 - k <= 0.0f) {
        point = s + d;
        return 2;
    }
    point.SetAddScaled(s, d, k / m2);
    return 0;
}

int ClosestPointOnSegment(const Vector3& s, const Vector3& d, const Vector3& q, Vector3& point) {
    float k;
    const int code = ClosestPointOnSegmentToOrigin(s - q, d, point, k);
    // Undoes the shift by q, so point must not be the same object as q.
    point.Add(q);
    return code;
}

float DistanceSquaredToSegment(const Vector3& s, const Vector3& d, const Vector3& q) {
    Vector3 point;
    ClosestPointOnSegment(s, d, q, point);
    return point.Dist2(q);
}

float SegmentParamFromOrigin(const Vector3& w, const Vector3& d) {
    const float t = -w.Dot(d) / d.Dot(d);
    if (!(t > 0.0f)) // a zero d (0/0) counts as the start
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

float LineParamFromOrigin(const Vector3& w, const Vector3& d) {
    const float m2 = d.Dot(d);
    return m2 == 0.0f ? 0.0f : -w.Dot(d) / m2;
}

float SegmentParam(const Vector3& s, const Vector3& d, const Vector3& q) {
    return SegmentParamFromOrigin(s - q, d);
}

float LineParam(const Vector3& s, const Vector3& d, const Vector3& q) {
    return LineParamFromOrigin(s - q, d);
}

float DistanceSquaredToLine(const Vector3& s, const Vector3& d, const Vector3& q) {
    Vector3 p;
    p.SetAddScaled(s, d, LineParam(s, d, q));
    return p.Dist2(q);
}

float LineDistanceWithNormal(const Vector3& a, const Vector3& b, const Vector3& d, Vector3& n) {
    // (w x d) x d is minus the part of w across d, scaled by |d|^2: toward the line from b.
    const Vector3 w = b - a;
    n = Cross(Cross(w, d), d);
    n.Normalize();
    // n points from b to the line and w away from it, hence the minus: with a at the origin, d
    // along x and b = (0, 2, 0), n is (0, -1, 0) and the distance 2.
    return -w.Dot(n);
}

float DistanceToLine(const Vector3& p, const Vector3& d, const Vector3& q) {
    Vector3 n;
    return LineDistanceWithNormal(q, p, d, n);
}

float LineLineDistance(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                       Vector3& n, float tolerance) {
    n = Cross(d1, d0);
    const float n2 = n.Mag2();
    // |d1 x d0|^2 is the product of the squared lengths times the squared sine of the angle
    // between the lines, so tolerance bounds that squared sine whatever the lengths.
    if (n2 < tolerance * d0.Mag2() * d1.Mag2())
        return LineDistanceWithNormal(s0, s1, d1, n);
    // A zero delta makes both sides of the test above 0 and ends up here; the query becomes point
    // to line, and n stays the zero vector.
    if (!(n2 > 0.0f)) {
        if (d0.Mag2() <= 0.0f)
            return DistanceToLine(s1, d1, s0);
        return DistanceToLine(s0, d0, s1);
    }
    n.Normalize();
    float dist = n.Dot(s0 - s1);
    if (dist < 0.0f) {
        dist = -dist;
        n.Negate();
    }
    return dist;
}

bool SegmentSegmentParams(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                          float& t0, float& t1) {
    const float m1 = d1.Mag2();
    // A segment 1 no longer than 0.001 is treated as a point; its parameter of 0.5 leaves the
    // result to t0 alone.
    if (m1 <= 1e-6f) {
        t1 = 0.5f;
        t0 = SegmentParam(s0, d0, s1);
        return t0 > 0.0f && t0 < 1.0f;
    }
    // Remove the components along d1; what is left is the problem of a line meeting a point.
    Vector3 w = s0 - s1;
    w.AddScaled(d1, -w.Dot(d1) / m1);
    Vector3 dp = d0;
    dp.AddScaled(d1, -d0.Dot(d1) / m1);
    const float mp = dp.Mag2();
    // Parallel segments have no single closest pair, so the middle of segment 0 is taken.
    // Otherwise t0 is not clamped and may leave [0, 1], while t1 below is clamped.
    t0 = mp > 1e-6f ? -dp.Dot(w) / mp : 0.5f;
    Vector3 onLine0;
    onLine0.SetAddScaled(s0, d0, t0);
    t1 = SegmentParam(s1, d1, onLine0);
    return t0 > 0.0f && t0 < 1.0f && t1 > 0.0f && t1 < 1.0f;
}

namespace {

// 0 at the start, 2 at the end, 1 strictly between.
int ParamPlace(float t) { return t == 0.0f ? 0 : (t == 1.0f ? 2 : 1); }

} // namespace

bool ClosestSegmentParams(const Vector3& s0, const Vector3& d0, const Vector3& s1, const Vector3& d1,
                          float& t0, float& t1) {
    if (SegmentSegmentParams(s0, d0, s1, d1, t0, t1))
        return true;

    const Vector3 e0 = s0 + d0, e1 = s1 + d1;
    // u and v are where the two ends of segment 0 project onto segment 1, clamped to it.
    const float u = SegmentParam(s1, d1, s0);
    const float v = SegmentParam(s1, d1, e0);
    // These measure to the infinite lines, not to the segments; they only rank the candidates
    // below.
    const auto D0 = [&](const Vector3& x) { return DistanceToLine(x, d0, s0); };
    const auto D1 = [&](const Vector3& x) { return DistanceToLine(x, d1, s1); };
    const auto P0 = [&](const Vector3& x) { return SegmentParam(s0, d0, x); };
    const auto set = [&](float a, float b) { t0 = a; t1 = b; };
    // Candidate pairs: an end of segment 1 against segment 0, or an end of segment 0 against 1.
    const auto atS1 = [&] { set(P0(s1), 0.0f); };
    const auto atE1 = [&] { set(P0(e1), 1.0f); };
    const auto atS0 = [&] { set(0.0f, u); };
    const auto atE0 = [&] { set(1.0f, v); };

    // ParamPlace can compare exactly because clamping returns exactly 0 or 1. The index is 3 *
    // place(u) + place(v): u inside and v at 1 give 3 + 2 = 5.
    switch (ParamPlace(u) * 3 + ParamPlace(v)) {
    // Both ends of segment 0 project at or before s1, so s1 is the nearest point of segment 1.
    case 0: atS1(); break;                                            // u 0, v 0
    case 1: D1(e0) <= D0(s1) ? atE0() : atS1(); break;                // u 0, v inside
    case 2: D0(e1) <= D0(s1) ? atE1() : atS1(); break;                // u 0, v 1
    case 3: D1(s0) > D0(s1) ? atS1() : atS0(); break;                 // u inside, v 0
    case 4: D1(e0) <= D1(s0) ? atE0() : atS0(); break;                // u inside, v inside
    case 5: D1(s0) > D0(e1) ? atE1() : atS0(); break;                 // u inside, v 1
    case 6: D0(e1) <= D0(s1) ? atE1() : atS1(); break;                // u 1, v 0
    case 7: D1(e0) <= D0(e1) ? atE0() : atE1(); break;                // u 1, v inside
    default: atE1(); break;                                           // u 1, v 1
    }
    return false;
}

bool SegmentsIntersect2D(float ax, float ay, float bx, float by, float& t, float cx, float cy, float dx,
                         float dy, float& u, bool oneSided) {
    const float ex = bx - ax, ey = by - ay;
    const float fx = dx - cx, fy = dy - cy;
    // The 2D cross product of the two deltas; its sign tells which way c -> d crosses a -> b. For
    // (0, 0) -> (4, 0) and (1, -1) -> (1, 1) it is 8; swapping c and d gives -8, which oneSided
    // rejects.
    const float det = fy * ex - fx * ey;
    if ((oneSided && det < 1e-5f) || std::fabs(det) < 1e-5f) {
        t = u = FLT_MAX;
        return false;
    }
    // With c -> d nearly vertical the crossing lies at x = cx, and u must come from y because fx
    // is too small to divide by. The example above gives t = 1 / 4 and u = 1 / 2.
    if (std::fabs(fx) < 1e-5f) {
        t = (cx - ax) / ex;
        // The negated form also rejects a NaN.
        if (!(t >= 0.0f && t <= 1.0f))
            return false;
        u = (t * ey + ay - cy) / fy;
    } else if (std::fabs(fy) < 1e-5f) {
        t = (cy - ay) / ey;
        if (!(t >= 0.0f && t <= 1.0f))
            return false;
        u = (t * ex + ax - cx) / fx;
    } else {
        t = ((cx - ax) * fy + (ay - cy) * fx) / det;
        if (!(t >= 0.0f && t <= 1.0f))
            return false;
        u = (t * ex + ax - cx) / fx;
    }
    return u >= 0.0f && u <= 1.0f;
}
