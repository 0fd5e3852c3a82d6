#pragma once
// The cells of a terrain octree: explicit boxes, eight children split at the box centre (child
// bit 0 = upper x, bit 1 = upper y, bit 2 = upper z; a point on a centre plane goes low), and a
// leaf with its own box around its polygons. Cells live in one pool and name their first child
// and their leaf by index (-1 for none). Main thread only.

#include <cstdint>
#include <vector>

#include "racing/zel/src/math/Vector.h"

struct phProbe;

struct phTerrainLeaf {
    Vector3       boxMin, boxMax;   // around the leaf's polygons
    std::uint32_t first;            // in the polygon-index array
    std::uint16_t count;
};

struct phTerrainCell {
    // The step past a face into the next cell.
    static constexpr float kStep = 0.005f;

    Vector3      boxMin, boxMax;
    std::int32_t children = -1;
    std::int32_t leaf = -1;

    // Inclusive on all faces.
    bool Contains(const Vector3& p) const;
    // Whether the sphere touches the box.
    bool TouchesSphere(const Vector3& centre, float radius) const;
    // Whether the segment comes within the radius of the box.
    bool TouchesFatSegment(const Vector3& start, const Vector3& end, float radius) const;
    // Where a probe starting outside enters the box, and the outward normal of the face it
    // enters through; false when it starts inside or misses.
    bool SegmentEntry(const phProbe& probe, Vector3& point, Vector3& normal) const;
};

// From cell `from` of the pool, the leaf cell holding the point.
int phTerrainFindLeaf(const std::vector<phTerrainCell>& cells, int from, const Vector3& point);
// The leaf a ray origin + t * direction enters after leaving cell `current` (exits on y before
// z before x on ties); -1 when it leaves the root (cell 0).
int phTerrainStepToNeighbour(const std::vector<phTerrainCell>& cells, int current, const Vector3& direction,
                             const Vector3& inverse, const Vector3& origin);
