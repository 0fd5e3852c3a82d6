/*
 * Computes the sidestep once per Enter and then repeats the stored target, so the aim does not
 * move with the car.
 */
#include "racing/vlai/states/StateAvoidSST.h"

#include "racing/vlai/brain/Brain.h"

bool aiStateAvoidSST::GetTarget(aiSteerTarget& target)
{
    if (m_pending != 0) {
        // Both flags clear before the lookup: a failed one is not retried until the next Enter,
        // and no older sidestep is reused.
        m_pending = 0;
        m_haveSidestep = 0;
        aiBrainObstacle other;
        if (m_brain.Owner() == nullptr || !m_brain.Owner()->Obstacle(m_brain.GetTarget(), other))
            return false;
        const aiBrainCar& car = m_brain.Car();
        const Vector3     c = -car.forward;   // the third matrix row
        const float side = (other.position.x - car.position.x) * car.velocity.z - (other.position.z - car.position.z) * car.velocity.x;
        const Vector3 across{c.z, 0.0f, -c.x};
        // Driving along -z with the other car at x +3, side is negative and the aim is x -5, z
        // -10.
        m_sidestep.position = car.position - c * 10.0f + across * (side >= 0.0f ? 5.0f : -5.0f);
        m_sidestep.direction = car.forward;
        m_sidestep.speed = aiSteerTarget::kNoSpeedLimit;
        m_haveSidestep = 1;
    }
    if (m_haveSidestep == 0)
        return false;
    target.position = m_sidestep.position;
    target.direction = m_sidestep.direction;
    target.speed = m_sidestep.speed;
    return true;
}
