#pragma once
// CQURNProjectile (least form)
//
// The game's arrow, bolt or spell missile: a movable entity that the projectile plug-in of a
// launchable item makes, aims and sends at a target with the hit prepared at launch. This least
// form holds what the plug-in sets (the prepared damage, "Debug/Stop At Target Position",
// "Debug/Num Seconds Allowed To Live") and flies as a plain movable entity; the flight's end
// (closest approach, lifetime, scenery) and the damage dealt at impact belong to the rules
// subsystem, which completes the class in place.
//
// Contract: main thread only.

#include "rpg/world/entities/EntityMovable.h"

class CDamageRecord;

class CQURNProjectile : public CEntityMovable {
    DECLARE_CLASS_INFO(CQURNProjectile)

public:
    ~CQURNProjectile() override { DestroyOwnFields(); }

    // The damage settings: cleared, then taken from the record of the hit computed at launch.
    void  ResetDamage() { m_fPreparedDamage = 0.0f; }
    void  PrepareDamage(const CDamageRecord& record);
    float GetPreparedDamage() const { return m_fPreparedDamage; }

    void  SetStopAtTargetPosition(bool on) { m_bStopAtTargetPosition = on ? 1 : 0; }
    bool  StopsAtTargetPosition() const { return m_bStopAtTargetPosition != 0; }
    // Seconds; 0 or less: no limit.
    void  SetNumSecondsAllowedToLive(float seconds) { m_fNumSecondsAllowedToLive = seconds; }
    float GetNumSecondsAllowedToLive() const { return m_fNumSecondsAllowedToLive; }
    // The angle in map space from the projectile to its target (radians); the facing angle
    // without a target.
    float GetAngleToTarget() const;

private:
    float        m_fPreparedDamage = 0.0f;
    std::uint8_t m_bStopAtTargetPosition = 0;      // "Debug/Stop At Target Position"
    float        m_fNumSecondsAllowedToLive = -1.0f;  // "Debug/Num Seconds Allowed To Live"
};
