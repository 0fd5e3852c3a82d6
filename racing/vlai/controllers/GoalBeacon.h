#pragma once
// aiGoalBeacon: a bare point as an obstacle (kind kGoalPoint), so that a battle controller can
// hand a plain position to the chase and attack states, which pursue obstacles. It stands
// still, is 1 m square, and only its matrix's position row means anything (all rows are zero
// until a goal is set). Not copyable; main thread only.

#include "racing/vlgame/world/obstacles/Obstacle.h"

class aiGoalBeacon : public aiObstacle {
public:
    aiGoalBeacon() : m_frame(VEC3_ZERO, VEC3_ZERO, VEC3_ZERO, VEC3_ZERO) {}

    const Matrix34& GetMatrix() const override { return m_frame; }
    Vector3         GetVelocity() const override { return VEC3_ZERO; }
    float           GetExtents(float& halfWidth, float& halfLength) const override
    {
        halfWidth = halfLength = 0.5f;
        return 0.5f;
    }
    int GetObstacleKind() const override { return kGoalPoint; }

    const Vector3& Goal() const { return m_frame.d; }
    void           SetGoal(const Vector3& goal) { m_frame.d = goal; }

private:
    Matrix34 m_frame;
};
