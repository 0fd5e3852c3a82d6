#pragma once
// phSleepTracker: rest detection of one rigid body. A body that stays still for 15 frames, or
// whose pose has not changed over 25 frames, starts settling (its motion is stopped); after 120
// more still frames it is asleep and the simulator may deactivate it. Any frame that is not
// still wakes it. Speeds are compared squared against engine-wide thresholds; the accumulators
// hold the sum of the last two frames, so a body rocking back and forth counts as still.
// Main thread only.

#include <cstdint>

#include "racing/zel/src/math/QuatTransform.h"

class phRigidBody;

struct phSleepSettings {
    static float linearThreshold;    // 0.005, squared speed
    static float angularThreshold;   // 0.006, squared angular speed
    static int   stillFrames;        // 15
    static int   settleFrames;       // 120
    static int   poseInterval;       // 25
    static bool  poseCheck;          // on
    static float slowLinearFactor;   // 10
    static float slowAngularFactor;  // 17.5
    static float poseDistance;       // 0.03
    static float poseAngle;          // 0.04
    static float accumulation;       // 1.8
};

class phSleepTracker {
public:
    enum State { kSettling = 0, kAwake = 1, kAsleep = 2 };

    void Init(phRigidBody* body);
    void Reset();
    void Update();

    bool IsStill();
    bool IsSlow(float linearLimit, float angularLimit) const;
    bool PoseUnchanged();

    int  GetState() const { return m_state; }
    bool IsAwake() const { return m_state == kAwake; }
    int  StillFrames() const { return m_stillFrames; }
    int  SettleFrames() const { return m_settleFrames; }
    std::uint8_t keepTesting = 0;

private:
    // The body's velocity with its pushes spread over the frame.
    Vector3 PushVelocity() const;
    void    TakeReferencePose();
    void    FallAsleep();

    int           m_state = kAwake;
    phRigidBody*  m_body = nullptr;  // borrowed: the record's or the game's body
    int           m_stillFrames = 0;
    int           m_settleFrames = 0;
    Vector3       m_linearSum{0.0f, 0.0f, 0.0f};
    Vector3       m_angularSum{0.0f, 0.0f, 0.0f};
    QuatTransform m_referencePose;
    int           m_poseCounter = 0;
};
