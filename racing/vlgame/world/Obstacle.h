#pragma once
// aiObstacle: the least form of what the AI steers around: a thing with a matrix, a velocity,
// extents and a kind, and the cell of the obstacle grid that holds it (kNoCell: none). The grid
// itself comes with the city's AI; until then nothing enters it. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

class aiObstacle {
public:
    static constexpr std::uint16_t kNoCell = 0xFFFF;

    virtual ~aiObstacle() = default;
    virtual const Matrix34& GetMatrix() const = 0;
    virtual Vector3         GetVelocity() const = 0;
    // Half the width and length; the radius as the result.
    virtual float           GetExtents(float& halfWidth, float& halfLength) const = 0;
    virtual aiObstacle*     GetLinkedObject() const { return nullptr; }
    virtual int             GetObstacleKind() const = 0;

    std::uint16_t gridCell = kNoCell;
};
