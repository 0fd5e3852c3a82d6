/*
 * Reads the car afresh on each query, so the target moves with it.
 */
#include "racing/vlai/states/StateIdle.h"

#include "racing/vlai/brain/Brain.h"

bool aiStateIdle::GetTarget(aiSteerTarget& target)
{
    target.position = m_brain.Car().position;
    target.direction = m_brain.Car().forward;
    target.speed = 0.0f;
    return true;
}
