#pragma once
// An obstacle for tests: a box 2 m wide and 5 m long at a point the test names, with the
// velocity and kind it is given; a truck among them may carry a trailer 8 m behind it.

#include "racing/vlgame/world/obstacles/Obstacle.h"

class BoxObstacle : public aiObstacle {
public:
    BoxObstacle(const Vector3& at, const Vector3& velocity = {0.0f, 0.0f, 0.0f}, int kind = kAmbient)
        : m_velocity(velocity), m_kind(kind)
    {
        m_matrix = Matrix34({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, at);
    }
    const Matrix34& GetMatrix() const override { return m_matrix; }
    Vector3         GetVelocity() const override { return m_velocity; }
    float           GetExtents(float& halfWidth, float& halfLength) const override
    {
        halfWidth = 1.0f;
        halfLength = 2.5f;
        return 2.7f;
    }
    int  GetObstacleKind() const override { return m_kind; }
    bool GetTrailer(Matrix34& trailer, Vector3& boxCentre) const override
    {
        if (!m_trailer)
            return false;
        trailer = m_matrix;
        trailer.d = m_matrix.d + Vector3{0.0f, 0.0f, 8.0f};
        boxCentre = {0.0f, 0.5f, 0.0f};
        return true;
    }

    Matrix34 m_matrix;
    Vector3  m_velocity;
    int      m_kind;
    bool     m_trailer = false;
};
