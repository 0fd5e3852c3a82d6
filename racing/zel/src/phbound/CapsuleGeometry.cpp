/*
 * Works out a y-aligned capsule as a side of radius r between two sphere caps centred at y = -h
 * and y = h. The segment test solves the side first, and a root whose height falls beyond an end
 * is solved again on that end's sphere. Both paths fill the same two crossing slots, which are
 * then cut to the segment and sorted. The part number stored with a crossing is what the normal
 * function needs to choose its centre.
 */
#include "racing/zel/src/phbound/CapsuleGeometry.h"

#include <cmath>
#include <utility>

namespace {
// Entry and exit fractions of the segment start + t d with the sphere of radius r about centre.
bool CapSphere(const Vector3& start, const Vector3& d, const Vector3& centre, float r, float& entry, float& exit)
{
    const Vector3 q = start - centre;
    const float length2 = d.Mag2();
    // This is half the usual linear coefficient, so the 4 and the 2 of the quadratic formula drop
    // out of disc and of both roots.
    const float b = d.Dot(q);
    const float disc = b * b - (q.Mag2() - r * r) * length2;
    if (disc < 0.0f || length2 <= 0.0f)
        return false;
    const float root = std::sqrt(disc);
    entry = (-b - root) / length2;
    exit = (root - b) / length2;
    return true;
}
}   // namespace

bool phCapsuleContains(const phCapsuleShape& shape, const Vector3& q)
{
    const float r = shape.r;
    const float h = shape.h;
    // Rejects by the enclosing cylinder first. With r = 1 and h = 2 the point (0.8, 2.8, 0) gets
    // past this, but fails at the cap because 0.64 + 0.64 > 1.
    if (q.y > h + r || q.y < -(h + r) || q.x * q.x + q.z * q.z > r * r)
        return false;
    if (q.y > h)
        return (q.y - h) * (q.y - h) + q.x * q.x + q.z * q.z <= r * r;
    if (q.y < -h)
        return (q.y + h) * (q.y + h) + q.x * q.x + q.z * q.z <= r * r;
    return true;
}

Vector3 phCapsuleSurfaceNormal(const phCapsuleShape& shape, const Vector3& point, int part)
{
    // A cap's normal points away from its sphere centre, a side's away from the axis, so y is
    // shifted or cleared before normalizing.
    Vector3 n = point;
    if (part == 2)
        n.y = 0.0f;
    else
        n.y += part == 1 ? -shape.h : shape.h;
    if (n.Mag2() > 0.0f)
        n.Normalize();
    else
        n.Set(part == 2 ? 1.0f : 0.0f, part == 0 ? -1.0f : part == 1 ? 1.0f : 0.0f, 0.0f);
    return n;
}

int phCapsuleIntersectSegment(const phCapsuleShape& shape, const Vector3& start, const Vector3& end,
                              phCapsuleCrossing out[2])
{
    const float r = shape.r;
    const float h = shape.h;
    const Vector3 d = end - start;
    phCapsuleCrossing crossing[2] = {{-1.0f, -1}, {-1.0f, -1}};

    if (d.x * d.x + d.z * d.z <= 1e-6f) {
        const float k = r * r - (start.x * start.x + start.z * start.z);
        // A segment without length along the axis either has no crossing or touches nothing.
        if (k <= 0.0f || d.y == 0.0f)
            return 0;
        const float w = std::sqrt(k);
        // With r = 1, h = 2 and a segment from y = 5 to y = -5 this gives 0.8, and the upper cap
        // 0.2; the swap at the end puts them in order.
        crossing[0] = {(-h - w - start.y) / d.y, 0};
        crossing[1] = {(h + w - start.y) / d.y, 1};
    } else {
        Vector3 across{-d.z, 0.0f, d.x};
        across.Normalize();
        // The line's horizontal distance from the axis rules out a miss here, so a disc below 0
        // further down is rounding and counts as a graze.
        if (std::fabs(across.Dot(start)) > r)
            return 0;
        const float a = d.x * d.x + d.z * d.z;
        const float b = d.x * start.x + d.z * start.z;
        const float disc = b * b - (start.x * start.x + start.z * start.z - r * r) * a;
        const float root = disc <= 0.0f ? 0.0f : std::sqrt(disc);
        const float t[2] = {(-b - root) / a, (-b + root) / a};
        float lowEntry = 0.0f, lowExit = 0.0f, highEntry = 0.0f, highExit = 0.0f;
        bool lowSolved = false, highSolved = false, lowTried = false, highTried = false;
        for (int i = 0; i < 2; ++i) {
            const float y = start.y + d.y * t[i];
            if (y >= -h && y <= h) {
                crossing[i] = {t[i], 2};
            } else if (y < -h) {
                if (!lowTried) {
                    lowSolved = CapSphere(start, d, Vector3{0.0f, -h, 0.0f}, r, lowEntry, lowExit);
                    lowTried = true;
                }
                // Without a solution the slot keeps part -1 and is dropped below.
                if (lowSolved)
                    crossing[i] = {i == 0 ? lowEntry : lowExit, 0};
            } else {
                if (!highTried) {
                    highSolved = CapSphere(start, d, Vector3{0.0f, h, 0.0f}, r, highEntry, highExit);
                    highTried = true;
                }
                if (highSolved)
                    crossing[i] = {i == 0 ? highEntry : highExit, 1};
            }
        }
    }

    int count = 0;
    for (const phCapsuleCrossing& c : crossing)
        if (c.part >= 0 && c.t >= 0.0f && c.t <= 1.0f)
            out[count++] = c;
    if (count == 2 && out[1].t < out[0].t)
        std::swap(out[0], out[1]);
    return count;
}
