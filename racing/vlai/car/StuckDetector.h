#pragma once
// aiStuckDetector: tells an opponent its car is stuck and how (blocked driving forwards or
// reversing, tipped over), debounced over 1.5 s, and latches "really stuck" when four stuck
// episodes follow each other within 15 s and 60 m. The opponent owns one per car and feeds it the
// car's state once per update. A frame of dt 0 keeps the last velocity instead of dividing.
// Main thread only; nothing allocates.

#include "racing/zel/src/math/Vector.h"

struct aiStuckCar {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 forward{0.0f, 0.0f, -1.0f};   // minus the third matrix row
    float   upY = 1.0f;                   // vertical component of the car's up axis
    float   steering = 0.0f, throttle = 0.0f;
    int     gear = 1;                     // the transmission's gear: 0 reverse, 1 neutral, 2+ forwards
};

class aiStuckDetector {
public:
    enum Kind : int { kNone, kBlockedForwards, kBlockedReversing, kTipped, kTippedLeft };

    void Reset();
    // One update; raceClock is the race's time. True when really stuck (latched).
    bool Update(const aiStuckCar& car, float dt, float raceClock);
    // Returns and clears the latch, resetting the detector.
    bool TakeReallyStuck();

    int Current() const { return m_current; }
    int SampleCount() const { return m_samples; }

private:
    int     m_candidate = kNone, m_current = kNone;
    float   m_recoveryTime = 0.0f, m_candidateTime = 0.0f;
    int     m_samples = 0;
    bool    m_sampled = false;
    float   m_sampleTimes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_samplePositions[4] = {VEC3_ZERO, VEC3_ZERO, VEC3_ZERO, VEC3_ZERO};
    bool    m_reallyStuck = false;
    Vector3 m_lastPosition{0.0f, 0.0f, 0.0f};
    Vector3 m_velocity{0.0f, 0.0f, 0.0f};
    bool    m_havePosition = false;
};
