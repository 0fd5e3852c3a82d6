/*
 * Answers a request for a projectile by running the hit action on the spot, so launch.projectile
 * keeps the value the caller gave it.
 */
#include "rpg/ai/plugins/launch/PlugInBehaviorProjectileInstantHit.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorProjectileInstantHit, CPlugInBehavior, 1.0f)

void CPlugInBehaviorProjectileInstantHit::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewActionProperty("Hit Action", MemberOffset(&CPlugInBehaviorProjectileInstantHit::m_pHitAction)));
}

void CPlugInBehaviorProjectileInstantHit::CreateProjectile(CLaunchRequest& launch)
{
    CCanOfWhoopAss bundle;
    bundle.ResetToDefaults();
    ComputeLaunchDamage(launch, bundle);
    // The map is the user's, not the target's; without a user the action still runs, with no map
    // and no instigator.
    RunAction(m_pHitAction, launch.user ? launch.user->GetMap() : nullptr, launch.target, launch.profile, launch.user);
}
