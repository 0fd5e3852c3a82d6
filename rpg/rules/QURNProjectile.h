#pragma once
// CQURNProjectile (least form)
//
// The game's arrow, bolt or spell missile: a movable entity that the projectile plug-in of a
// launchable item makes, aims and sends at a target with the hit prepared at launch. It keeps
// the damage coordinator of that hit from launch to impact: the launch resolves the amounts,
// texts and critical result, the impact binds the shooter (its creator, if it still exists)
// and the part hit and deals the blow. This least form holds what the plug-in sets and flies as
// a plain movable entity; the flight's end (closest approach, lifetime, scenery) that calls the
// impact belongs to the rules subsystem, which completes the class in place.
//
// Contract: the projectile owns its coordinator, which names no entity between launch and
// impact. Main thread only.

#include "rpg/world/entities/EntityMovable.h"

#include <memory>

class CCanOfWhoopAss;
class CContainerForPlugInBehaviors;
class CDamageCoordinator;

class CQURNProjectile : public CEntityMovable {
    DECLARE_CLASS_INFO(CQURNProjectile)

public:
    CQURNProjectile();
    ~CQURNProjectile() override;

    // Resolves the launch's share of the shooter's hit on the target with the launch bundle
    // (none: no damage) and keeps it for the impact.
    void PrepareDamage(CLayerPart* shooter, CLayerPart* target, CCanOfWhoopAss* bundle,
                       CContainerForPlugInBehaviors* weapon);
    // Deals the prepared hit to the part hit; nothing without one. The hit is dealt once.
    void ResolveImpact(CLayerPart* partHit);
    const CDamageCoordinator* GetPreparedHit() const { return m_pHit.get(); }

    void  SetStopAtTargetPosition(bool on) { m_bStopAtTargetPosition = on ? 1 : 0; }
    bool  StopsAtTargetPosition() const { return m_bStopAtTargetPosition != 0; }
    // Seconds; 0 or less: no limit.
    void  SetNumSecondsAllowedToLive(float seconds) { m_fNumSecondsAllowedToLive = seconds; }
    float GetNumSecondsAllowedToLive() const { return m_fNumSecondsAllowedToLive; }
    // The angle in map space from the projectile to its target (radians); the facing angle
    // without a target.
    float GetAngleToTarget() const;

private:
    std::unique_ptr<CDamageCoordinator> m_pHit;
    std::uint8_t m_bStopAtTargetPosition = 0;      // "Debug/Stop At Target Position"
    float        m_fNumSecondsAllowedToLive = -1.0f;  // "Debug/Num Seconds Allowed To Live"
};
