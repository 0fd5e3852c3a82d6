/*
 * Stateless float helpers for the distance from a point to a segment, the crossing of two
 * segments, and the time a moving point takes to come within a radius. Each works from its
 * arguments alone.
 */
#include "rpg/graphics2d/polygons/SegmentGeometry.h"

#include <algorithm>
#include <cmath>

float DistanceToSegment(const Poly2DPoint& p, const Poly2DPoint& a, const Poly2DPoint& b, Poly2DPoint* closest)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    // Clamping keeps the nearest point between the ends. A segment of zero length skips the
    // division and uses a itself.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    const Poly2DPoint nearest{a.x + t * dx, a.y + t * dy};
    if (closest != nullptr)
        *closest = nearest;
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

int IntersectMovingSegment(const Poly2DPoint& p1, const Poly2DPoint& p2, const Poly2DPoint& p3, const Poly2DPoint& p4,
                           float* along)
{
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::min(p1.x, p2.x) > std::max(p3.x, p4.x))
        return 0;
    if (std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::min(p1.y, p2.y) > std::max(p3.y, p4.y))
        return 0;
    const float ax = p2.x - p1.x, ay = p2.y - p1.y;
    const float bx = p3.x - p4.x, by = p3.y - p4.y;
    const float cx = p1.x - p3.x, cy = p1.y - p3.y;
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    const float e = ax * cy - ay * cx;
    // Comparing with f instead of dividing first keeps a zero f harmless; a negative f reverses
    // the comparisons. For (0, 0)-(4, 0) against (2, -1)-(2, 1), f is 8 and d and e are 4, so
    // along is 0.5.
    const auto within = [f](float v) { return f > 0.0f ? (v >= 0.0f && v <= f) : (v <= 0.0f && v >= f); };
    if (!within(d) || !within(e))
        return 0;
    // With f exactly 0 only d = e = 0 gets here, so parallel segments on separate lines have
    // already answered 0. The output is not written for 2.
    if (std::fabs(f) < 0.0001f)
        return 2;
    *along = d / f;
    return 1;
}

float TimeToReachDistance(const Poly2DPoint& centre, float radius, const Poly2DPoint& start, float directionX,
                          float directionY)
{
    const float mx = start.x - centre.x, my = start.y - centre.y;
    const float b = mx * directionX + my * directionY;
    const float c = mx * mx + my * my - radius * radius;
    const float discriminant = b * b - c;
    if (std::fabs(discriminant) < 1e-5f)
        return -b;
    if (discriminant < 0.0f)
        return 0.0f;
    // The result is negative when that root lies behind the start.
    return -b - std::sqrt(discriminant);
}
