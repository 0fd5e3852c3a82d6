#pragma once
// vlPropColliderPool: the moving bodies that breakable props borrow while they move. Four sets
// of sleep tracker, rigid body and collider are ready; a prop that breaks loose takes a free
// set (or, when all four are lent, the one taken longest ago is taken back and lent again),
// stamped with the engine clock; the banger manager returns the sets whose bodies fell asleep.
// One program-wide pool. Main thread only.

#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include <cstdint>

// A pool collider: a collider with three values its prop keeps on it and the engine-clock time
// (datEngineTime) at which it was lent.
class vlPoolCollider : public phCollider {
public:
    void Reset() override;

    std::uint32_t propValues[3] = {};
    float         acquireTime = 0.0f;
};

class vlPropColliderPool {
public:
    static constexpr int kSets = 4;
    static constexpr std::uint16_t kNotInLevel = 0xFFFF;

    vlPropColliderPool();
    vlPropColliderPool(const vlPropColliderPool&) = delete;
    vlPropColliderPool& operator=(const vlPropColliderPool&) = delete;

    static vlPropColliderPool& Instance();

    // The first free set's collider, reset and stamped; with all four lent, the set with the smallest
    // acquisition time (the lowest index on equal times, set 3 when no time compares) is
    // released and lent again.
    vlPoolCollider* Acquire();
    // Takes the set's collider out of the physics level when it is there; a lent set becomes
    // free.
    void Release(int set);
    // Releases every lent set whose body sleeps.
    void ReleaseSleeping();
    // Every set released, free and reset.
    void ReleaseAll();

    int  UseCount() const { return m_useCount; }
    bool InUse(int set) const { return m_inUse[set] != 0; }
    vlPoolCollider&       Collider(int set) { return m_colliders[set]; }

private:
    int  OldestSet() const;
    void AcquireSet(int set);

    phSleepTracker m_trackers[kSets];
    phRigidBody    m_bodies[kSets];
    vlPoolCollider m_colliders[kSets];
    std::int32_t   m_useCount = 0;
    std::uint8_t   m_inUse[kSets] = {};
};
