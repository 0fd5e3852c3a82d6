/*
 * Sweeps a point round the car's front and tests ground distance to it.
 */
#include "racing/vlai/controllers/LookPoint.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include <cmath>
#include <numbers>

void aiLookPoint::Update(const Matrix34& car, const Vector3& eye, float dt)
{
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    angle += sweepRate * dt;
    if (angle > kTurn)
        angle -= kTurn;
    ++counter;
    // The fabs folds the circle onto the car's -z side, its front: at half a turn the offset is
    // (0, 0, -40) again, not +40.
    Vector3 offset{sweepRadius * std::sin(angle), 0.0f, -sweepRadius * std::fabs(std::cos(angle))};
    if (counter % 128 == 0)
        offset = {0.0f, 0.0f, sweepRadius};
    car.Transform3x3(offset);
    m_point = eye + offset;
}

bool aiLookPoint::Contains(const Vector3& position) const
{
    return aiGround::Distance(position, m_point) < detectionRadius;
}
