#pragma once
// The geometry of a capsule in its own frame (axis along y from -h to +h, radius r): point
// containment, the crossings of a segment with its surface and the surface normal of a part
// (0 lower cap, 1 upper cap, 2 side).

#include "racing/zel/src/math/Vector.h"

struct phCapsuleShape {
    float r;
    float h;
};

struct phCapsuleCrossing {
    float t;
    int   part;
};

// Points on the surface count as inside.
bool    phCapsuleContains(const phCapsuleShape& shape, const Vector3& q);
// The outward unit normal at a surface point of the part (0 the lower cap, 1 the upper, 2 the
// side). A capsule of radius 0 has its surface on the axis, where the cap's axis direction or,
// on the side, +x stands in.
Vector3 phCapsuleSurfaceNormal(const phCapsuleShape& shape, const Vector3& point, int part);
// Crossings of start -> end with the surface, fractions in [0, 1], in increasing order;
// answers their count (0, 1 or 2).
int     phCapsuleIntersectSegment(const phCapsuleShape& shape, const Vector3& start, const Vector3& end,
                                  phCapsuleCrossing out[2]);
