/*
 * Judges in the ground plane whether an obstacle's box stands in the way of a car's straight path.
 * TestSweep and PassingCorners both turn the box into half extents along and across that path
 * through SweptExtents, from the matrix, velocity and extents the subclass answers. Unlinking from
 * a cell is left to the grid.
 */
#include "racing/vlgame/world/obstacles/Obstacle.h"

#include "racing/vlgame/world/obstacles/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

aiObstacle::~aiObstacle() { LeaveGrid(); }

void aiObstacle::LeaveGrid()
{
    if (m_grid != nullptr)
        m_grid->Remove(*this);
    gridCell = kNoCell;
}

void aiObstacle::SweptExtents(const Vector3& direction, float& along, float& across) const
{
    float halfWidth = 0.0f, halfLength = 0.0f;
    GetExtents(halfWidth, halfLength);
    // The box is symmetric, so only the size of the cosine counts; the clamp keeps rounding from
    // making the root's argument negative. Half width 1 and half length 2.5 with a = 0.6, s = 0.8
    // give along 2.3, across 2.6.
    const float a = std::clamp(std::fabs(GetMatrix().c.Dot(direction)), 0.0f, 1.0f);
    const float s = std::sqrt(1.0f - a * a);
    along = halfWidth * s + halfLength * a;
    across = halfLength * s + halfWidth * a;
}

bool aiObstacle::TestSweep(const Vector3& origin, const Vector3& direction, float length, const Vector3& velocity,
                           float radius, float* hitTime) const
{
    const Vector3 position = GetMatrix().d;
    const Vector3 offset = position - origin;
    const float   distance = offset.Mag();
    if (distance <= 0.0f)
        return false;
    const float closing = offset.Dot(velocity - GetVelocity()) / distance;
    if (closing <= 0.0f)
        return false;
    // A box 30 m ahead closed at 20 m/s gives 27.5 / 20 = 1.375, clamped to 1; nearer than 2.5 m
    // gives 0.
    const float time = std::clamp((distance - 2.5f) / closing, 0.0f, 1.0f);
    if (hitTime != nullptr)
        *hitTime = time;
    // Only the obstacle is moved to that time; the car's own travel is covered by length.
    const Vector3 r = position + GetVelocity() * time - origin;
    float along = 0.0f, across = 0.0f;
    SweptExtents(direction, along, across);
    const float ahead = r.x * direction.x + r.z * direction.z;
    return std::fabs(r.y) <= 5.0f && ahead >= 1.0f - along && std::sqrt(r.x * r.x + r.z * r.z) <= length + along &&
           std::fabs(r.x * direction.z - r.z * direction.x) <= across + radius;
}

void aiObstacle::PassingCorners(float time, const Vector3& direction, float margin, Vector3& a, Vector3& b, Vector3& c,
                                Vector3& d) const
{
    float along = 0.0f, across = 0.0f;
    SweptExtents(direction, along, across);
    const float   w = across + margin;
    const Vector3 side{-direction.z, 0.0f, direction.x};
    const Vector3 centre = GetMatrix().d + GetVelocity() * time;
    a = centre - direction * along - side * w;
    b = centre + direction * along - side * w;
    c = centre - direction * along + side * w;
    d = centre + direction * along + side * w;
}
