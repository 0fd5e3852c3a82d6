/*
 * Answers geometric questions about the boxes of a terrain octree and moves from leaf to leaf
 * along a ray. The box tests stand alone and look at one cell; the two free functions work on the
 * whole pool, where cell 0 is the root. Stepping computes a point just beyond the current cell and
 * finds its leaf by a new descent, so cells need no links to their neighbours.
 */
#include "racing/zel/src/phbound/culled/TerrainCell.h"

#include <algorithm>

#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& At(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}   // namespace

bool phTerrainCell::Contains(const Vector3& p) const
{
    return p.x >= boxMin.x && p.x <= boxMax.x && p.y >= boxMin.y && p.y <= boxMax.y && p.z >= boxMin.z &&
           p.z <= boxMax.z;
}

bool phTerrainCell::TouchesSphere(const Vector3& centre, float radius) const
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float v = At(centre, axis);
        const float out = std::max({At(boxMin, axis) - v, v - At(boxMax, axis), 0.0f});
        sum += out * out;
    }
    // Inclusive: a sphere of radius 0 whose centre lies on a face still touches.
    return sum <= radius * radius;
}

bool phTerrainCell::TouchesFatSegment(const Vector3& start, const Vector3& end, float radius) const
{
    // Slab test against the box grown by the radius.
    float t0 = 0.0f, t1 = 1.0f;
    const Vector3 d = end - start;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = At(boxMin, axis) - radius, hi = At(boxMax, axis) + radius;
        const float s = At(start, axis), v = At(d, axis);
        // A segment that does not move on this axis would divide by zero; it misses if it lies
        // outside the slab and is otherwise left unrestricted by it.
        if (v == 0.0f) {
            if (s < lo || s > hi)
                return false;
            continue;
        }
        float a = (lo - s) / v, b = (hi - s) / v;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool phTerrainCell::SegmentEntry(const phProbe& probe, Vector3& point, Vector3& normal) const
{
    const Vector3 d = probe.end - probe.start;
    // Both values start outside the segment's 0 to 1 range, so any real crossing replaces them.
    float entry = -1.0f, exit = 2.0f;
    int   face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float s = At(probe.start, axis), v = At(d, axis);
        if (v == 0.0f) {
            if (s < At(boxMin, axis) || s > At(boxMax, axis))
                return false;
            continue;
        }
        const float tLow = (At(boxMin, axis) - s) / v, tHigh = (At(boxMax, axis) - s) / v;
        // Entering through the low face moving up, through the high face moving down.
        const float enter = v > 0.0f ? tLow : tHigh, leave = v > 0.0f ? tHigh : tLow;
        if (leave < 0.0f || enter > 1.0f)
            return false;
        // A start inside the box has a negative entry on every moving axis, so no face is recorded
        // and the result is false. The latest entry wins, as the segment is in the box only once
        // it has passed all slabs.
        if (enter >= 0.0f && enter > entry) {
            entry = enter;
            face = 2 * axis + (v > 0.0f ? 1 : 0);
        }
        if (leave <= 1.0f && leave < exit)
            exit = leave;
        if (entry > exit)
            return false;
    }
    if (face < 0)
        return false;
    normal = Vector3{0.0f, 0.0f, 0.0f};
    // Odd faces are low ones. From x = -2 to 2 against a box from -1 to 1, tLow is 0.25, the face
    // is 1, the normal points to -x and the entry is at x = -1.
    At(normal, face / 2) = (face & 1) ? -1.0f : 1.0f;
    point = probe.start + d * entry;
    return true;
}

int phTerrainFindLeaf(const std::vector<phTerrainCell>& cells, int from, const Vector3& p)
{
    int cell = from;
    while (cells[static_cast<std::size_t>(cell)].children >= 0) {
        const phTerrainCell& c = cells[static_cast<std::size_t>(cell)];
        const Vector3 centre = (c.boxMin + c.boxMax) * 0.5f;
        // Bit 1 is y and bit 2 is z here, unlike the child order of phPolytreeCells.
        const int child = (p.x > centre.x ? 1 : 0) | (p.y > centre.y ? 2 : 0) | (p.z > centre.z ? 4 : 0);
        cell = c.children + child;
    }
    return cell;
}

int phTerrainStepToNeighbour(const std::vector<phTerrainCell>& cells, int current, const Vector3& direction,
                             const Vector3& inverse, const Vector3& origin)
{
    const phTerrainCell& c = cells[static_cast<std::size_t>(current)];
    float exit[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float v = At(direction, axis);
        // With a face at 10, origin 4 and direction 12, t is 6 / 12 = 0.5. The inverse is not used
        // for a zero component, whose 2.0 lies beyond a segment's end at 1.
        exit[axis] = v > 0.0f   ? (At(c.boxMax, axis) - At(origin, axis)) * At(inverse, axis)
                     : v < 0.0f ? (At(c.boxMin, axis) - At(origin, axis)) * At(inverse, axis)
                                : 2.0f;
    }
    const int axis = exit[0] < exit[1] && exit[0] < exit[2] ? 0 : exit[1] <= exit[2] ? 1 : 2;
    Vector3 next = origin + direction * exit[axis];
    // Without the step, a ray moving up could land exactly on a split plane, which belongs to the
    // lower child, and find the cell it is leaving.
    At(next, axis) += At(direction, axis) >= 0.0f ? phTerrainCell::kStep : -phTerrainCell::kStep;
    if (!cells[0].Contains(next))
        return -1;
    // The search restarts at the root because the neighbour may lie under another parent.
    return phTerrainFindLeaf(cells, 0, next);
}
