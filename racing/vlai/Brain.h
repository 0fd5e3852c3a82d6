#pragma once
// aiBrain: the least form of an AI controller's brain: the race line it owns, its steering
// target and speed cap, and the think step that decides whether the race line steers. The
// controllers, personalities and the sphere follower come with the brain's own subsystem; until
// then a think step that does not use the race line leaves the target as it was and answers
// false. Main thread only; nothing allocates.

#include "racing/vlai/RaceLine.h"
#include "racing/vlai/SteerTarget.h"
#include "racing/vlai/SteeringSphere.h"

#include "racing/zel/src/math/Vector.h"

class vlCarAIInfo;

struct aiBrainCar {
    Vector3 position;   // row d of the car matrix
    Vector3 forward;    // minus row c
    float   speed = 0.0f;
    int     carClass = 0;
    const vlCarAIInfo* aiInfo = nullptr;   // borrowed; none: the default turn-in time
};

class aiBrain {
public:
    static constexpr float kSpeedCapLimit = 112.76f;

    // One think step over the sphere buffer: previous (none when unknown) and up to three spheres
    // ahead. True when the race line produced the target.
    bool ThinkRaceLine(const aiSteeringSphere* previous, const aiSteeringSphere* ahead, int aheadCount, float stateSpeed,
                       const aiBrainCar& car);

    const aiSteerTarget& Target() const { return m_target; }
    const aiRaceLine&    RaceLine() const { return m_raceLine; }
    float                SpeedCap() const { return m_speedCap; }

private:
    aiRaceLine    m_raceLine;
    aiSteerTarget m_target;
    float         m_speedCap = kSpeedCapLimit;
};
