#pragma once
// aiAuxiliaryFace: an obstacle box placed by its owner (an AI car's obstacle detour stands two
// of them in for a crossing articulated truck). It never enters the obstacle grid; the owner
// sets its matrix, velocity and extents and it keeps them until placed again. Main thread only.

#include "racing/vlgame/world/obstacles/Obstacle.h"

#include <cmath>

class aiAuxiliaryFace : public aiObstacle {
public:
    aiAuxiliaryFace() { matrix.Identity(); }

    const Matrix34& GetMatrix() const override { return matrix; }
    Vector3         GetVelocity() const override { return velocity; }
    float           GetExtents(float& width, float& length) const override
    {
        width = halfWidth;
        length = halfLength;
        return std::sqrt(halfWidth * halfWidth + halfLength * halfLength);
    }
    int GetObstacleKind() const override { return kAuxiliaryFace; }

    Matrix34 matrix;
    Vector3  velocity{0.0f, 0.0f, 0.0f};
    float    halfWidth = 0.0f, halfLength = 0.0f;
};
