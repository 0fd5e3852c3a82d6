#include "racing/zel/src/math/PrimitiveIntersection.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "racing/zel/src/math/Segments.h"

int SegmentTriangleFront(const Vector3& start, const Vector3& d, const Vector3& end, const Vector3& n,
                         const Vector3& q, const Vector3& q1, const Vector3& q2, float& dStart, float& dEnd,
                         float& t) {
    dStart = (start - q).Dot(n);
    if (dStart < 0.0f)
        return 2;
    dEnd = (end - q).Dot(n);
    if (dEnd >= 0.0f)
        return 2;
    t = dStart / (dStart - dEnd);
    if (t < 0.0f || t > 1.0f)
        return 3;
    const Vector3 e1 = q1 - q, e2 = q2 - q, w = start - q;
    const Vector3 P = Cross(d, e2);
    const float det = e1.Dot(P);
    if (det < kLineTriangleMinDet)
        return 1;
    const float u = w.Dot(P);
    if (u < 0.0f || u > det)
        return 4;
    const float v = d.Dot(Cross(w, e1));
    if (v < 0.0f || u + v > det)
        return 5;
    return 0;
}

int SegmentTriangleOrQuad(const Vector3& start, const Vector3& d, const Vector3& end, const Vector3& n,
                          const Vector3& q, const Vector3& q1, const Vector3& q2, const Vector3* q3,
                          float& dStart, float& dEnd, float& t) {
    // The outputs are stored only once the inputs are no longer read: a store through a float
    // reference could alias any input, and the compiler would reload them all after it.
    const Vector3 w = start - q;
    const float toStart = w.Dot(n), toEnd = (end - q).Dot(n);
    // Both ends on one side (a -0 counts as behind): no crossing in either direction. The sign
    // bits are compared in one exclusive or, a single test and jump.
    if ((std::bit_cast<std::int32_t>(toStart) ^ std::bit_cast<std::int32_t>(toEnd)) >= 0) {
        dStart = toStart;
        dEnd = toEnd;
        return 3;
    }
    const Vector3 e2 = q2 - q;
    static constexpr int kFirst[4] = {0, 1, 5, 6};
    int code = kFirst[LineCrossesTriangle(d, w, q1 - q, e2, false)];
    if (q3 != nullptr && code != 0) {
        static constexpr int kSecond[4] = {0, 2, 7, 8};
        code = kSecond[LineCrossesTriangle(d, w, e2, *q3 - q, false)];
    }
    // Ends on opposite sides put the fraction in [0, 1] (0 / 0 for ends at +0 and -0), never
    // outside the segment; the verdict does not wait for the division.
    dStart = toStart;
    dEnd = toEnd;
    t = toStart / (toStart - toEnd);
    return code;
}

bool PointInTriangleXZ(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const float bx = b.x - a.x, bz = b.z - a.z;
    const float cx = c.x - a.x, cz = c.z - a.z;
    const float det = cx * bz - cz * bx;
    if (det == 0.0f)
        return false;
    const float u = (cx * p.z - cz * p.x) / det;
    const float v = (bz * p.x - bx * p.z) / det;
    return u >= 0.0f && v >= 0.0f && u + v <= 1.0f;
}

int SegmentSphere(const Vector3& s, const Vector3& d, float radiusSquared, float& t0, float& t1) {
    const float b = s.Dot(d);
    const float k = 1.0f / d.Mag2();
    const float c = s.Mag2();
    const float disc = (k * b * b - (c - radiusSquared)) * k;
    if (disc < 0.0f)
        return 0;
    if (c <= radiusSquared) {
        if ((s + d).Mag2() <= radiusSquared)
            return 0;
        t0 = std::sqrt(disc) - b * k;
        return 1;
    }
    // A zero-length segment outside the sphere gives NaN here: it crosses nothing.
    t0 = -b * k - std::sqrt(disc);
    if (!(t0 >= 0.0f && t0 <= 1.0f))
        return 0;
    t1 = std::sqrt(disc) - b * k;
    return t1 < 1.0f ? 2 : 1;
}

namespace {

enum EdgeLabel { kProjectsBehind = 0, kInside = 1, kBefore = -1, kBeyond = -2, kEdgeContact = 2, kTooFar = 3 };

// Where the centre lies relative to polygon edge i; dd receives the squared distance to the edge
// line when the centre projects onto the edge from the front.
int ClassifyEdge(const Vector3& centre, float radius, const Vector3* v, int count, int i, const Vector3& n,
                 float s, float& dd) {
    const Vector3& v0 = v[i];
    const Vector3& v1 = v[(i + 1) % count];
    const Vector3 e = v1 - v0, w = centre - v0, w2 = centre - v1;
    if (Cross(n, e).Dot(w) >= 0.0f)
        return kInside;
    if (e.Dot(w) < 0.0f)
        return kBefore;
    if (e.Dot(w2) > 0.0f)
        return kBeyond;
    if (!(s > 0.0f))
        return kProjectsBehind;
    const float ww = w.Mag2(), ww2 = w2.Mag2(), ee = e.Mag2();
    const float diff = ww - ww2;
    dd = (2.0f * (ww + ww2) - ee - diff * diff / ee) * 0.25f;
    if (dd <= 0.0f)
        dd = 0.0f;
    return dd > radius * radius ? kTooFar : kEdgeContact;
}

} // namespace

int SpherePolygonContact(const Vector3& centre, float radius, const Vector3* vertices, int count,
                         const Vector3& n, Vector3& spherePoint, Vector3& contactPoint, int& feature,
                         Vector3& contactNormal, float& depth) {
    // Without vertices there is no plane to measure against.
    if (count < 1)
        return 3;
    const float s = (centre - vertices[0]).Dot(n);
    if (std::fabs(s) > radius)
        return 3;

    bool allInside = true;
    for (int i = 0; i < count; ++i) {
        float dd = 0.0f;
        const int label = ClassifyEdge(centre, radius, vertices, count, i, n, s, dd);
        if (label == kTooFar)
            return 3;
        if (label == kEdgeContact) {
            const Vector3& v0 = vertices[i];
            const Vector3 e = vertices[(i + 1) % count] - v0;
            const float dist = std::sqrt(dd);
            feature = i;
            depth = radius - dist;
            const float along = ((centre - v0).Mag2() - dd) / e.Mag2();
            contactPoint = along > 0.0f ? v0 + e * std::sqrt(along) : v0;
            contactNormal = centre - contactPoint;
            if (contactNormal.Mag2() <= 1e-6f)
                contactNormal = n;
            else
                contactNormal.Normalize();
            spherePoint = contactPoint - contactNormal * depth;
            return 1;
        }
        allInside = allInside && label == kInside;
    }

    if (allInside) {
        feature = 0;
        depth = radius - s;
        contactPoint = centre - n * s;
        spherePoint = centre - n * radius;
        contactNormal = n;
        return 2;
    }

    // Vertex: the first one between an edge it lies beyond and an edge it lies before; else the
    // vertex after the last edge it lies beyond; else vertex 0.
    const auto label = [&](int i) {
        float dd;
        return ClassifyEdge(centre, radius, vertices, count, i, n, s, dd);
    };
    int j = -1, afterLastBeyond = 0;
    for (int i = 0; i < count; ++i) {
        const int out = label(i);
        if (out == kBeyond)
            afterLastBeyond = (i + 1) % count;
        if (j < 0 && out == kBefore && label((i + count - 1) % count) == kBeyond)
            j = i;
    }
    if (j < 0)
        j = afterLastBeyond;
    contactPoint = vertices[j];
    contactNormal = centre - contactPoint;
    const float dd = contactNormal.Mag2();
    if (dd > radius * radius)
        return 3;
    feature = j;
    float dist = 0.0f;
    if (dd <= 1e-6f) {
        contactNormal = n;
    } else {
        dist = std::sqrt(dd);
        contactNormal.Normalize();
    }
    depth = radius - dist;
    spherePoint = contactPoint - contactNormal * depth;
    return 0;
}

bool SweptSegmentEdge(const Vector3& p, const Vector3& q, const Vector3& d, const Vector3& a, const Vector3& b,
                      const Vector3& e, const Vector3& s, Vector3& pointOnSegment, Vector3& pointOnEdge,
                      float& distance) {
    const Vector3 N = Cross(d, s);
    const float n2 = N.Mag2();
    if (n2 <= 1e-6f)
        return false;
    const float kA = (a - p).Dot(N), kB = (b - p).Dot(N);
    if (std::signbit(kA) == std::signbit(kB))
        return false;
    const float t = kA / (kA - kB);
    const Vector3 X = a + e * t;
    const Vector3 nHat = N * (1.0f / std::sqrt(n2));
    const Vector3 R = X - p;
    const Vector3 M = Cross(d, nHat), K = Cross(s, nHat);
    if (!(R.Dot(M) <= 0.0f && (R - s - d).Dot(M) >= 0.0f && (R - d).Dot(K) <= 0.0f && (R - s).Dot(K) >= 0.0f))
        return false;
    pointOnEdge = X;
    // Where p -> q crosses the plane through a spanned by s and e. An edge parallel to s spans
    // no plane (h = 0), which fails this test rather than dividing by zero.
    const Vector3 h = Cross(s, e);
    const float den = (p - q).Dot(h);
    if (!(std::fabs(den) > 1e-6f * h.Mag()))
        return false;
    const float sigma = (p - a).Dot(h) / den;
    if (sigma < 0.0f || sigma > 1.0f)
        return false;
    pointOnSegment = p + d * sigma;
    Vector3 scratch;
    distance = LineLineDistance(p, d, a, e, scratch, 1e-6f);
    return true;
}

int CapsuleSegmentContact(const Vector3& aStart, const Vector3& aEnd, const Vector3& bStart,
                          const Vector3& bEnd, float radius, int& feature, Vector3& normal, float& depth,
                          Vector3& point, float& t) {
    const Vector3 dA = aEnd - aStart, dB = bEnd - bStart;
    Vector3 n;
    const float dist = LineLineDistance(bStart, dB, aStart, dA, n, 0.0012217f);
    if (dist > radius)
        return 3;
    float tB;
    if (ClosestSegmentParams(bStart, dB, aStart, dA, tB, t)) {
        feature = 0;
        normal = -n;
        depth = radius - dist;
        point = aStart + dA * t;
        return 1;
    }
    if (t > 0.0f && t < 1.0f) {
        const bool atStart = tB < 0.5f;
        const Vector3& end = atStart ? bStart : bEnd;
        feature = atStart ? 1 : 2;
        point = aStart + dA * t;
        const Vector3 v = end - point;
        const float dd = v.Mag2();
        if (dd > radius * radius)
            return 3;
        if (dd > 0.0f) {
            const float len = std::sqrt(dd);
            depth = radius - len;
            normal = v * (-1.0f / len);
        } else {
            depth = radius;
            normal.NormalizeFrom(dB);
            if (atStart)
                normal.Negate();
        }
        return 0;
    }
    if (t >= 0.5f) {
        t = 1.0f;
        point = aEnd;
    } else {
        t = 0.0f;
        point = aStart;
    }
    return 4;
}
