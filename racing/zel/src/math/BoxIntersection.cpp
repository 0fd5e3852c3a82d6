#include "racing/zel/src/math/BoxIntersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

const Vector3 BOX_FACE_NORMALS[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                     {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};

namespace {

float Axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Where the line s + t*d lies within the slab |x| <= h of one axis: for enter <= t <= leave. A
// line parallel to the slab (zero direction) is inside it for every t or for none: enter and
// leave are then -inf and +inf, or +inf and -inf. One reciprocal serves both faces; a subnormal
// direction, whose reciprocal overflows, divides instead so that a start on a face still gives
// 0, not NaN.
struct Slab {
    float enter, leave;

    Slab(float s, float d, float h) {
        // Moving toward -axis the line meets the + face (at h) first, otherwise the - face (at
        // -h); a sign multiplied in rather than a branch that random lines would mispredict.
        const float nearFace = h * std::copysign(1.0f, -d);
        if (std::fabs(d) >= FLT_MIN) [[likely]] {
            const float r = 1.0f / d;
            enter = (nearFace - s) * r;
            leave = (-nearFace - s) * r;
        } else if (d != 0.0f) {
            enter = (nearFace - s) / d;
            leave = (-nearFace - s) / d;
        } else {
            enter = std::fabs(s) <= h ? -INFINITY : INFINITY;
            leave = -enter;
        }
    }
    // For a parallel line: whether it runs beside the slab.
    bool Missed() const { return enter > leave; }
};

// Faces are numbered +x, -x, +y, -y, +z, -z; a segment moving toward -axis enters through the
// + face and leaves through the - face.
int EntryFace(int axis, float d) { return 2 * axis + (d < 0.0f ? 0 : 1); }
int ExitFace(int axis, float d) { return 2 * axis + (d < 0.0f ? 1 : 0); }

} // namespace

int SegmentBoxFaces(const Vector3& s, const Vector3& d, const Vector3& h, float& tIn, float& tOut,
                    Vector3& normalIn, Vector3& normalOut, int& faceIn, int& faceOut) {
    // The segment is in the box from the latest entry to the earliest exit over the three slabs.
    // Taking both extremes over all axes at once, instead of axis by axis with early exits,
    // leaves random segments one hard-to-predict branch, the verdict: an entry before 0
    // or an exit after 1 can only be the extreme when no crossing of that kind lies within the
    // segment, and then none is reported. On a tie the first axis (x, y, z) names the face.
    const Slab x(s.x, d.x, h.x), y(s.y, d.y, h.y), z(s.z, d.z, h.z);
    const float tEnter = std::max(std::max(x.enter, y.enter), z.enter);
    const float tLeave = std::min(std::min(x.leave, y.leave), z.leave);
    if ((tEnter > tLeave) | (tEnter > 1.0f) | (tLeave < 0.0f))
        return 0;
    const bool xEnters = (x.enter >= y.enter) & (x.enter >= z.enter);
    const bool yEnters = !xEnters & (y.enter >= z.enter);
    const bool xLeaves = (x.leave <= y.leave) & (x.leave <= z.leave);
    const bool yLeaves = !xLeaves & (y.leave <= z.leave);
    const int enterFace = xEnters ? EntryFace(0, d.x) : yEnters ? EntryFace(1, d.y) : EntryFace(2, d.z);
    const int leaveFace = xLeaves ? ExitFace(0, d.x) : yLeaves ? ExitFace(1, d.y) : ExitFace(2, d.z);
    const bool enters = tEnter >= 0.0f, leaves = tLeave <= 1.0f;
    if (enters) {
        tIn = tEnter;
        normalIn = BOX_FACE_NORMALS[enterFace];
        faceIn = enterFace;
        if (!leaves)
            return 1;
        tOut = tLeave;
        normalOut = BOX_FACE_NORMALS[leaveFace];
        faceOut = leaveFace;
        return 2;
    }
    if (leaves) {
        tIn = tLeave;
        normalIn = BOX_FACE_NORMALS[leaveFace];
        faceIn = leaveFace;
        return 1;
    }
    return 0;
}

int SegmentBoxFacesMinMax(const Vector3& start, const Vector3& d, const Vector3& boxMin, const Vector3& boxMax,
                          float& tIn, float& tOut, Vector3& normalIn, Vector3& normalOut, int& faceIn,
                          int& faceOut) {
    const Vector3 centre = (boxMin + boxMax) * 0.5f;
    const Vector3 h = (boxMax - boxMin) * 0.5f;
    return SegmentBoxFaces(start - centre, d, h, tIn, tOut, normalIn, normalOut, faceIn, faceOut);
}

bool LineBoxSlabs(const Vector3& s, const Vector3& d, const Vector3& h, float* tIn, float* tOut) {
    bool started = false;
    float tEnter = 0.0f, tLeave = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Slab slab(Axis(s, i), Axis(d, i), Axis(h, i));
        if (Axis(d, i) == 0.0f) {
            if (slab.Missed())
                return false;
            continue;
        }
        if (!started) {
            tEnter = slab.enter;
            tLeave = slab.leave;
            started = true;
        } else {
            if (slab.enter > tEnter) tEnter = slab.enter;
            if (slab.leave < tLeave) tLeave = slab.leave;
        }
        if (!(tEnter <= tLeave))
            return false;
    }
    if (!started)
        return false;
    if (tIn) *tIn = tEnter;
    if (tOut) *tOut = tLeave;
    return true;
}

bool SegmentBoxSeparatingAxes(const Vector3& a, const Vector3& b, const Vector3& h) {
    const Vector3 m = (a + b) * 0.5f;
    const Vector3 w = (b - a) * 0.5f;
    const Vector3 H = h + Vector3(1e-6f, 1e-6f, 1e-6f);
    const float ax = std::fabs(w.x), ay = std::fabs(w.y), az = std::fabs(w.z);
    if (std::fabs(m.x) > ax + H.x || std::fabs(m.y) > ay + H.y || std::fabs(m.z) > az + H.z)
        return false;
    if (std::fabs(w.y * m.z - w.z * m.y) > az * H.y + ay * H.z) return false;
    if (std::fabs(w.z * m.x - w.x * m.z) > az * H.x + ax * H.z) return false;
    if (std::fabs(w.x * m.y - w.y * m.x) > ay * H.x + ax * H.y) return false;
    return true;
}

bool SegmentBoxMargin(const Vector3& a, const Vector3& b, float margin, const Vector3& boxMin,
                      const Vector3& boxMax) {
    const Vector3 centre = (boxMin + boxMax) * 0.5f;
    const Vector3 h = (boxMax - boxMin) * 0.5f + Vector3(margin, margin, margin);
    return SegmentBoxSeparatingAxes(a - centre, b - centre, h);
}

bool TriangleBoxOverlap(const Vector3& q, const Vector3& q1, const Vector3& q2, const Vector3* q3,
                        const Vector3& normal, const Vector3& centre, const Matrix34& axes, const Vector3& h) {
    const Vector3* boxAxes[3] = {&axes.a, &axes.b, &axes.c};
    const float dist = (q - centre).Dot(normal);
    const float r = std::fabs(normal.Dot(axes.a)) * h.x + std::fabs(normal.Dot(axes.b)) * h.y +
                    std::fabs(normal.Dot(axes.c)) * h.z;
    if (dist > r || dist < -r)
        return false;
    const Vector3 corners[4] = {q - centre, q1 - centre, q2 - centre, q3 ? *q3 - centre : q - centre};
    for (int i = 0; i < 3; ++i) {
        float lo = corners[0].Dot(*boxAxes[i]), hi = lo;
        for (int k = 1; k < 4; ++k) {
            const float v = corners[k].Dot(*boxAxes[i]);
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
        }
        if (lo > Axis(h, i) || hi < -Axis(h, i))
            return false;
    }
    return true;
}

bool SphereBoxDistanceSquared(const Vector3& centre, float radius, const Vector3& boxMin, const Vector3& boxMax,
                              const Matrix34& frame, float* dd) {
    const Vector3 rel = centre - frame.d;
    const Vector3 local(rel.Dot(frame.a), rel.Dot(frame.b), rel.Dot(frame.c));
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float v = Axis(local, i), lo = Axis(boxMin, i), hi = Axis(boxMax, i);
        if (v < lo)
            sum += (lo - v) * (lo - v);
        else if (v > hi)
            sum += (v - hi) * (v - hi);
    }
    if (dd)
        *dd = sum;
    return sum <= radius * radius;
}

void RelativeOffset(const Matrix34& m, const Matrix34& a, const Matrix34& b, const Vector3& offset, Vector3& p) {
    const Vector3 rel = a.d - b.d;
    const Vector3 local(rel.Dot(a.a), rel.Dot(a.b), rel.Dot(a.c));
    m.Transform3x3(local, p);
    p.Add(offset);
}

bool SegmentBoxXZ(const Vector3& a, const Vector3& b, const Vector3& h) {
    const Vector3 d = b - a;
    float tEnter = 0.0f, tLeave = 1.0f;
    bool entered = false;
    const int axes[2] = {0, 2};
    for (int k = 0; k < 2; ++k) {
        const int i = axes[k];
        const Slab slab(Axis(a, i), Axis(d, i), Axis(h, i));
        if (Axis(d, i) == 0.0f) {
            if (slab.Missed())
                return false;
            continue;
        }
        if (slab.enter > 1.0f || slab.leave < 0.0f)
            return false;
        if (slab.enter >= 0.0f && (!entered || slab.enter > tEnter)) {
            tEnter = slab.enter;
            entered = true;
        }
        if (slab.leave <= 1.0f && slab.leave < tLeave)
            tLeave = slab.leave;
    }
    return entered && tEnter <= tLeave;
}

namespace {

// A ground-plane rectangle: centre, unit axis (x, z) and half sizes along and across it.
struct GroundRect {
    float cx, cz, ax, az, halfLength, halfWidth;

    GroundRect(const Vector3& centre, const Vector3& axis, float length, float width)
        : cx(centre.x), cz(centre.z), ax(axis.x), az(axis.z), halfLength(length * 0.5f), halfWidth(width * 0.5f) {}

    // Corner k in the order (+along, +across), (+along, -across), (-along, -across), (-along, +across).
    void Corner(int k, float& x, float& z) const {
        const float along = (k == 0 || k == 1) ? halfLength : -halfLength;
        const float across = (k == 0 || k == 3) ? halfWidth : -halfWidth;
        // The across direction of (ax, az) is (-az, ax).
        x = cx + ax * along - az * across;
        z = cz + az * along + ax * across;
    }
    // A world point expressed as (along, 0, across) in this rectangle's frame.
    Vector3 Local(float x, float z) const {
        const float dx = x - cx, dz = z - cz;
        return {dx * ax + dz * az, 0.0f, -dx * az + dz * ax};
    }
    bool Contains(const Vector3& local) const {
        return std::fabs(local.x) <= halfLength && std::fabs(local.z) <= halfWidth;
    }
    bool HasCornerInside(const GroundRect& other) const {
        for (int k = 0; k < 4; ++k) {
            float x, z;
            other.Corner(k, x, z);
            if (Contains(Local(x, z)))
                return true;
        }
        return false;
    }
};

} // namespace

bool RectanglesOverlapXZ(const Vector3& centreA, const Vector3& axisA, float lengthA, float widthA,
                         const Vector3& centreB, const Vector3& axisB, float lengthB, float widthB) {
    const GroundRect A(centreA, axisA, lengthA, widthA), B(centreB, axisB, lengthB, widthB);
    if (A.HasCornerInside(B) || B.HasCornerInside(A))
        return true;
    const Vector3 h(B.halfLength, 0.0f, B.halfWidth);
    static constexpr int kEdges[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
    for (const auto& edge : kEdges) {
        float x0, z0, x1, z1;
        A.Corner(edge[0], x0, z0);
        A.Corner(edge[1], x1, z1);
        if (SegmentBoxXZ(B.Local(x0, z0), B.Local(x1, z1), h))
            return true;
    }
    return false;
}

int RecordCrossing(float t, float& tMin, float& tMax, int edge, int& edgeMin, int& edgeMax, int count) {
    if (count == 0) {
        tMin = tMax = t;
        edgeMin = edgeMax = edge;
        return 1;
    }
    if (t < tMin) {
        tMin = t;
        edgeMin = edge;
    }
    if (t > tMax) {
        tMax = t;
        edgeMax = edge;
    }
    return 2;
}

bool SegmentRectangleEdges(const Vector3& p, const Vector3& d, const Vector3& faceNormal, const Vector3& h,
                           float& tMin, float& tMax, int& edgeMin, int& edgeMax) {
    int plane = -1;
    if (faceNormal.x != 0.0f)
        plane = faceNormal.x > 0.0f ? 0 : 1;
    else if (faceNormal.y != 0.0f)
        plane = faceNormal.y > 0.0f ? 2 : 3;
    else if (faceNormal.z != 0.0f)
        plane = faceNormal.z > 0.0f ? 4 : 5;
    if (plane < 0) {
        tMin = tMax = 0.5f;
        return false;
    }
    Vector2 p2, d2, h2;
    p.GetPlaneCoords(plane, p2);
    d.GetPlaneCoords(plane, d2);
    h.GetPlaneCoords(plane, h2);

    int count = 0;
    if (d2.x != 0.0f) {
        for (int side = 0; side < 2 && count < 2; ++side) {
            const float u = side == 0 ? h2.x : -h2.x;
            const float t = (u - p2.x) / d2.x;
            if (std::fabs(p2.y + t * d2.y) <= h2.y)
                count = RecordCrossing(t, tMin, tMax, side == 0 ? 0 : 2, edgeMin, edgeMax, count);
        }
    }
    if (d2.y != 0.0f) {
        for (int side = 0; side < 2 && count < 2; ++side) {
            const float v = side == 0 ? h2.y : -h2.y;
            const float t = (v - p2.y) / d2.y;
            if (std::fabs(p2.x + t * d2.x) <= h2.x)
                count = RecordCrossing(t, tMin, tMax, side == 0 ? 1 : 3, edgeMin, edgeMax, count);
        }
    }
    if (count == 0) {
        tMin = tMax = 0.5f;
        return false;
    }
    return tMax > 0.0f && tMin < 1.0f;
}
