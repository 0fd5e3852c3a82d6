#pragma once
// CPlugInBehaviorProjectileInstantHit: a launchable item whose shot arrives at once (a ray, a
// touch spell): no entity flies; the hit is computed for the target and "Hit Action" runs with
// the target as trigger and the user as instigator. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorProjectileInstantHit : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorProjectileInstantHit)

public:
    ~CPlugInBehaviorProjectileInstantHit() override { DestroyOwnFields(); }

    void CreateProjectile(CLaunchRequest& launch) override;

private:
    CAction* m_pHitAction = nullptr;  // "Hit Action", owned
};
