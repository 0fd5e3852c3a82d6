#pragma once
// CPlugInBehaviorProjectile: the missile that a launchable item (an arrow, a spell) sends. Asked
// to create the projectile, it makes a CQURNProjectile of "Projectile Model", prepares the hit
// (with "Does Damage Directly"), gives it "Hit Action" to run at impact, its target, owner,
// lifetime and whether it stops at the target's position, and starts it along the launch
// direction at the model's speed on the user's map. The launch record gets the projectile.
//
// A model that makes no entity, or one of another class, is reported to the game object's
// debug-text hook; an entity of another class is flagged for deletion if on a map and deleted
// at once if not. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorProjectile : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorProjectile)

public:
    ~CPlugInBehaviorProjectile() override { DestroyOwnFields(); }

    void CreateProjectile(CLaunchRequest& launch) override;

private:
    std::uint32_t m_nProjectileModel = 0;            // "Projectile Model", an index of the model list
    std::uint8_t  m_bStopAtTargetPosition = 1;       // "Stop At Target Position"
    float         m_fNumSecondsAllowedToLive = -1.0f;  // "Num Seconds Allowed To Live"
    CAction*      m_pHitAction = nullptr;            // "Hit Action", owned; cloned onto each projectile
    std::uint8_t  m_bDoesDamageDirectly = 1;         // "Does Damage Directly"
};
