/*
 * Feeds one step of the steering spheres into the race line and decides whether the line may steer
 * the car. The spheres around the current corner become offsets and unit directions, from which
 * the line builds its corridor and, with a neighbour on both sides, solves for a target. That
 * target is kept between steps and changed only on success, apart from a negative speed being
 * replaced.
 */
#include "racing/vlai/Brain.h"

#include "racing/vlgame/world/GroundPlane.h"

#include "racing/vlcar/CarAIInfo.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

using namespace aiGround;

bool aiBrain::ThinkRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount,
                            float stateSpeed, const aiBrainCar& car)
{
    if (ahead == nullptr || aheadCount < 1) {
        coreDisplayf("none ahead");
        m_raceLine.SetValid(false);
        return false;
    }
    const aiSteeringSphere& current = ahead[0];
    // A sphere with no positive speed leaves the cap from the sphere before it in force.
    if (current.speed > 0)
        m_speedCap = std::min(static_cast<float>(current.speed), kSpeedCapLimit);

    const Vector3 corner = current.Centre();
    Vector3       back = VEC3_ZERO, next = VEC3_ZERO, nextNext = VEC3_ZERO;
    if (previous != nullptr)
        back = previous->Centre() - corner;
    if (aheadCount >= 2)
        next = ahead[1].Centre() - corner;
    if (aheadCount >= 3)
        nextNext = ahead[2].Centre() - ahead[1].Centre();
    // Both directions point away from the corner, so a straight road gives a dot product of -1 and
    // a full reversal gives 1. A missing neighbour leaves a zero vector, whose product of 0 passes
    // the test.
    const Vector3 backDirection = Unit(back);
    const Vector3 nextDirection = Unit(next);
    // A hairpin doubling back by more than about 143 degrees has no race line.
    if (Dot(backDirection, nextDirection) > 0.8f) {
        back.Print("vp", true);
        next.Print("vn", true);
        backDirection.Print("up", true);
        nextDirection.Print("un", true);
        m_raceLine.SetValid(false);
        return false;
    }

    if (m_target.speed < 0.0f)
        m_target.speed = aiSteerTarget::kNoSpeedLimit;
    const float turnIn = car.aiInfo != nullptr ? car.aiInfo->HBEarlyTime : vlCarAIInfo().HBEarlyTime;
    const bool  havePrevious = previous != nullptr;
    const bool  haveNext = aheadCount >= 2;
    m_raceLine.Setup(car.position, car.forward, car.speed, turnIn, back, backDirection,
                     havePrevious ? previous->radiusAcross : 0.0f, havePrevious ? previous->kind : 0, current, next,
                     nextDirection, haveNext ? ahead[1].radiusAcross : 0.0f, haveNext ? ahead[1].kind : 0, havePrevious,
                     haveNext, car.position.y, car.carClass);
    m_raceLine.SetValid(true);
    if (aheadCount >= 3)
        m_raceLine.SetNextTurn(nextNext, Unit(nextNext), ahead[2].radiusAcross, ahead[2].kind);
    m_raceLine.BuildCorridor();
    // The corridor stands and the line stays valid, but with a neighbour missing there is nothing
    // to solve.
    if (!havePrevious || !haveNext)
        return false;
    m_raceLine.Solve();
    m_raceLine.CopyTarget(m_target);
    m_target.position.y = car.position.y;
    m_target.direction.y = 0.0f;
    m_target.speed = std::min({m_target.speed, stateSpeed, m_speedCap});
    m_target.fresh = 1;
    return true;
}
