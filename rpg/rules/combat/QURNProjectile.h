#pragma once
// CQURNProjectile
//
// The game's arrow, bolt or spell missile: a movable entity that the projectile plug-in of a
// launchable item makes, aims and sends at a target with the hit prepared at launch. It keeps
// the damage coordinator of that hit from launch to impact: the launch resolves the amounts,
// texts and critical result, the impact binds the shooter (its creator, if it still exists)
// and the part hit and deals the blow.
//
// The flight ends in exactly one of three ways, after which the projectile runs its destroyed
// effect action (its model's destruction effects) and is flagged for deletion: at its closest
// approach to its target when it stops at the target's position (the blow, then the "Destroyed
// Script Action" with the target as trigger and the creator as instigator); when its lifetime
// runs out (the action without a trigger, no blow); when it strikes scenery (neither). It flies through characters, creatures and breakable objects, its
// target and creator included, and deals no collide damage.
//
// The prepared hit is saved with the projectile ("Debug/Damage Coordinator"), so an arrow in
// flight when the game is saved still deals it after a load.
//
// Contract: the projectile owns its coordinator, which names no entity between launch and
// impact. Main thread only.

#include "rpg/world/entities/animated/EntityMovable.h"

class CCanOfWhoopAss;
class CContainerForPlugInBehaviors;
class CDamageCoordinator;

class CQURNProjectile : public CEntityMovable {
    DECLARE_CLASS_INFO(CQURNProjectile)

public:
    CQURNProjectile();
    ~CQURNProjectile() override;

    // The movable entity's update, then the flight's end by closest approach or lifetime.
    void  UpdateAIs(float timeStep) override;
    // Declines collisions with destructable entities, its target and creator; a collision that
    // is calculated ends the flight against scenery.
    bool  HandleMessage(CMessage* message) override;
    void  GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery& query) override;
    float GetCollideDamage() const override { return 0.0f; }

    // Resolves the launch's share of the shooter's hit on the target with the launch bundle
    // (none: no damage) and keeps it for the impact.
    void PrepareDamage(CLayerPart* shooter, CLayerPart* target, CCanOfWhoopAss* bundle,
                       CContainerForPlugInBehaviors* weapon);
    // Deals the prepared hit to the part hit; nothing without one. The hit is dealt once.
    void ResolveImpact(CLayerPart* partHit);
    const CDamageCoordinator* GetPreparedHit() const { return m_pHit; }

    void  SetStopAtTargetPosition(bool on) { m_bStopAtTargetPosition = on ? 1 : 0; }
    bool  StopsAtTargetPosition() const { return m_bStopAtTargetPosition != 0; }
    // Seconds; 0 or less: no limit.
    void  SetNumSecondsAllowedToLive(float seconds) { m_fNumSecondsAllowedToLive = seconds; }
    float GetNumSecondsAllowedToLive() const { return m_fNumSecondsAllowedToLive; }
    // The angle in map space from the projectile to its target (radians); the facing angle
    // without a target.
    float GetAngleToTarget() const;

    float GetSecondsAlive() const { return m_fSecondsAlive; }

private:
    // Deals the prepared hit to the target (if any), runs the destroyed script action once and
    // ends the flight.
    void Impact();
    // The model's destruction effects (the destroyed effect action, once), then the flag for
    // deletion.
    void EndFlight();
    // Whether the flight has ended; nothing happens to the projectile afterwards.
    bool HasLanded() const { return HasFlags(LayerPartFlags::kMarkedForDeletion); }

    CDamageCoordinator* m_pHit = nullptr;  // "Debug/Damage Coordinator", owned; none: no hit prepared
    std::uint8_t m_bStopAtTargetPosition = 0;      // "Debug/Stop At Target Position"
    float        m_fNumSecondsAllowedToLive = -1.0f;  // "Debug/Num Seconds Allowed To Live"
    float        m_fSecondsAlive = 0.0f;             // "Debug/Number Of Seconds Been Alive"
    float        m_fLastDistanceSquared = -1.0f;     // "Debug/Last Distance Squared To Target"
};
