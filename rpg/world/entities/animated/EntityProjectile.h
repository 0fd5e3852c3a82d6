#pragma once
// CEntityProjectile
//
// A movable entity with a limited flight time ("Shot Duration", seconds left; 0 or less: no
// limit). The update that uses the time up ends the flight instead of moving: a projectile
// without maximum hit points is reported killed to the session and flagged for deletion, any
// other takes its hit points as "Unavoidable" damage. Its moves hit only full-height parts.
// Main thread only.

#include "rpg/world/entities/animated/EntityMovable.h"

class CEntityProjectile : public CEntityMovable {
    DECLARE_CLASS_INFO(CEntityProjectile)

public:
    ~CEntityProjectile() override { DestroyOwnFields(); }

    void UpdateAIs(float timeStep) override;
    void GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery& query) override;

    // The larger of the longest duration seen so far and the current shot duration (remembered):
    // for a particle, its lifetime at creation.
    float GetLongestShotDuration();
    float GetShotDuration() const { return m_fShotDuration; }
    void  SetShotDuration(float seconds)
    {
        m_fShotDuration = seconds;
        GetLongestShotDuration();
    }
    // "Max Acceleration": what the move-to-position behaviour accelerates the projectile by.
    float GetMaxAcceleration() const { return m_fMaxAcceleration; }

private:
    float m_fMaxAcceleration = 0.0f;      // "Max Acceleration"
    float m_fShotDuration = 2.0f;         // "Shot Duration"
    float m_fLongestShotDuration = 0.01f;
};
