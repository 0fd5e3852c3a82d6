#pragma once
// phProbe and phProbeHit: the segment and the hit record of the physics engine's probe tests,
// with the hit record's two small operations. Plain records; nothing allocates. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"

class Matrix34;

struct phProbe {
    // 0 plain segment, 1 capsule axis, 2 and 3 the yes/no kinds of the bounds' probe tests.
    std::int32_t kind = 0;
    Vector3      start;
    Vector3      end;
};

struct phProbeHit {
    // Belongs to the caller's record (the bounds fill it); the operations here never touch it.
    std::uint32_t leading;
    Vector3       position;
    Vector3       normal;
    float         fraction;   // along the probe, 0 at its start
    float         depth;
    std::int32_t  element;    // polygon index of the hit, or the part of a capsule
    std::uint8_t  front;      // 1 when the probe came from the front side
    std::uint16_t part;       // sub-bound that was hit (grid cell, composite part), else 0

    void Set(const Vector3& position, const Vector3& normal, float fraction, float depth, int element,
             bool front, std::uint16_t part);
    // The position as a point (rotation rows, then the position row), the normal rotated only.
    void Transform(const Matrix34& m);
};
