/*
 * Lends out a fixed number of collider sets, each a collider wired to the body and sleep tracker
 * of the same index. Acquire takes the first free set or else evicts the longest held one, so it
 * always answers a collider, and a borrower can lose its set to a later call.
 */
#include "racing/vlgame/world/props/PropColliderPool.h"

#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/zel/src/core/EngineTime.h"

void vlPoolCollider::Reset()
{
    propValues[0] = propValues[1] = propValues[2] = 0;
    acquireTime = 0.0f;
    phCollider::Reset();
}

vlPropColliderPool::vlPropColliderPool()
{
    for (int set = 0; set < kSets; ++set) {
        m_trackers[set].Init(&m_bodies[set]);
        m_colliders[set].Init(nullptr, &m_bodies[set], &m_trackers[set]);
    }
    ReleaseAll();
}

vlPropColliderPool& vlPropColliderPool::Instance()
{
    static vlPropColliderPool pool;
    return pool;
}

vlPoolCollider* vlPropColliderPool::Acquire()
{
    for (int set = 0; set < kSets; ++set) {
        if (!m_inUse[set]) {
            AcquireSet(set);
            return &m_colliders[set];
        }
    }
    const int oldest = OldestSet();
    // Releasing first takes the evicted object out of the level and keeps the use count balanced.
    Release(oldest);
    AcquireSet(oldest);
    return &m_colliders[oldest];
}

int vlPropColliderPool::OldestSet() const
{
    // Times that are all NaN or the float maximum name no set: the last one is taken then.
    int   oldest = kSets - 1;
    float oldestTime = phCollider::kHuge;
    for (int set = 0; set < kSets; ++set) {
        // The strict comparison lets the lowest index win among equal times.
        if (m_colliders[set].acquireTime < oldestTime) {
            oldestTime = m_colliders[set].acquireTime;
            oldest = set;
        }
    }
    return oldest;
}

void vlPropColliderPool::AcquireSet(int set)
{
    ++m_useCount;
    m_colliders[set].Reset();
    // Set after Reset, which puts the time back to 0 and would make this set look the oldest.
    m_colliders[set].acquireTime = datEngineTime();
    m_inUse[set] = 1;
}

void vlPropColliderPool::Release(int set)
{
    vlPoolCollider& collider = m_colliders[set];
    if (collider.levelIndex != kNotInLevel && vlPhysWorld::level)
        vlPhysWorld::level->DeleteObject(collider.levelIndex);
    // Without a level there is nothing left to remove it from.
    collider.levelIndex = kNotInLevel;
    // Releasing a free set leaves the count alone, so ReleaseAll can call this for every set.
    if (m_inUse[set]) {
        m_inUse[set] = 0;
        --m_useCount;
    }
}

void vlPropColliderPool::ReleaseSleeping()
{
    for (int set = 0; set < kSets; ++set) {
        if (m_inUse[set] && m_trackers[set].GetState() == phSleepTracker::kAsleep)
            Release(set);
    }
}

void vlPropColliderPool::ReleaseAll()
{
    for (int set = 0; set < kSets; ++set) {
        // Objects leave the level before their tracker, collider and body are reset.
        Release(set);
        m_trackers[set].Reset();
        m_colliders[set].Reset();
        m_bodies[set].Reset();
    }
    m_useCount = 0;
    for (std::uint8_t& inUse : m_inUse)
        inUse = 0;
}
