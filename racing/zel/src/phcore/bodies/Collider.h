#pragma once
// phCollider: ties a moving instance to its rigid body and rest tracker. It keeps the pose of
// the previous step for the sweeps of the pair tests and remembers the largest push of the step
// and who gave it, by the pusher's checked id: a pusher deleted between steps is not taken for
// an instance made in its place. When the bound has a centre-of-gravity offset the rigid body
// sits at the centre of gravity while the instance keeps its origin. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/Inst.h"

class phBound;
class phImpactList;
class phRigidBody;
class phSleepTracker;

class phCollider {
public:
    static constexpr float kHuge = 3.4028235e38f;

    phCollider();
    virtual ~phCollider() = default;
    phCollider(const phCollider&) = delete;
    phCollider& operator=(const phCollider&) = delete;

    virtual void Update();
    virtual void SyncFromRigidBody();
    virtual void Reset();
    virtual void ResetPrevious();
    virtual void ApplyGravity();
    virtual void ApplyImpulse(const Vector3& impulse, const Vector3& point, int element);
    virtual void ApplyImpactImpulse(phImpactList& list, int index, const Vector3& impulse, const Vector3& point,
                                    int element, const Vector3* push, phCollider* pusher);

    void Init(phInst* instance, phRigidBody* body, phSleepTracker* tracker);
    void SetInstance(phInst* instance);
    void SyncMatrix();
    void BeginStep();
    void RecordPush(const Vector3& push, phCollider* pusher);
    // The pose at the start of the step as `other` sees it.
    void GetPreviousMatrix(Matrix34& out, const phCollider* other) const;
    void GetBoundingSphere(Vector3& centre, float& radius) const;
    void GetResponseMatrix(const phImpactList& list, int index, Matrix34& out, bool isPartnerA) const;
    void ApplyImpactForce(const Vector3& force, const Vector3& point, const Matrix34& extra, int element,
                          const Vector3* push, phCollider* pusher);
    void SetMassFromArchetype();
    void ApplyForceAt(const Vector3& force, const Vector3& position, bool withTorque);
    void ComputeMotionExtent(float dt);
    // A woken object starts as one that has not moved yet.
    void SetMotionExtent(float extent, bool smallMotion) { m_motionExtent = extent; m_smallMotion = smallMotion ? 1 : 0; }
    // Without a tracker the object never comes to rest.
    void SetSleepTracker(phSleepTracker* tracker) { m_tracker = tracker; }

    phInst*         GetInstance() const { return m_instance; }
    phBound*        GetBound() const { return m_bound; }
    phRigidBody*    GetRigidBody() const { return m_body; }
    phSleepTracker* GetSleepTracker() const { return m_tracker; }
    const Matrix34* GetCurrentMatrix() const { return m_current; }
    const Matrix34& GetPreviousMatrix() const { return m_previous; }
    float           GetMotionExtent() const { return m_motionExtent; }
    float           GetLargestPush() const { return m_largestPush; }
    // The instance that gave the largest push; null when none did (nor any collider), or once
    // it is gone.
    const phInst*   GetLargestPusher() const { return phInst::Resolve(m_largestPusher); }
    bool            JustReset() const { return m_justReset != 0; }
    bool            SmallMotion() const { return m_smallMotion != 0; }
    // Whether the body rested on something that held it up (a partner that does not move, or
    // a body resting so) in its last step; the collision response marks it during a step, and a
    // body at rest keeps what it had.
    bool            WasSupported() const { return m_supportedBefore != 0; }
    void            MarkSupported() { m_supportedNow = 1; }

    std::uint16_t levelIndex = 0xFFFF;

private:
    bool    OwnsBodyMatrix() const;
    Vector3 WorldCGOffset() const;

    phInst*         m_instance = nullptr;   // borrowed: the game's, taken out of the level before it goes
    phBound*        m_bound = nullptr;      // borrowed: the instance's archetype holds it
    phRigidBody*    m_body = nullptr;       // borrowed: the level record's, or the game's
    Matrix34*       m_current = nullptr;    // borrowed: the body's or the instance's matrix
    Matrix34        m_previous;
    Vector3         m_previousVelocity{0.0f, 0.0f, 0.0f};
    Vector3         m_previousAngularVelocity{0.0f, 0.0f, 0.0f};
    float           m_motionExtent = kHuge;
    phSleepTracker* m_tracker = nullptr;    // borrowed: the level record's, or the game's
    float           m_largestPush = 0.0f;
    phInstId        m_largestPusher;        // none when no collider gave the push
    phInstId        m_previousLargestPusher;
    std::uint8_t    m_justReset = 0;
    std::uint8_t    m_smallMotion = 0;
    std::uint8_t    m_supportedBefore = 0;
    std::uint8_t    m_supportedNow = 0;
};
