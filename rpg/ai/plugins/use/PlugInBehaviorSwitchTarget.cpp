/*
 * Redirects an item event by overwriting the target field of the context or launch request it is
 * handed; all three overrides take the new target from UsersTarget and write only when it is not
 * null.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorSwitchTarget.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorSwitchTarget, CPlugInBehavior, 1.0f)

void CPlugInBehaviorSwitchTarget::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Users Current Target",
                                       MemberOffset(&CPlugInBehaviorSwitchTarget::m_bUsersCurrentTarget), 1, 1, true,
                                       nullptr));
}

CLayerPart* CPlugInBehaviorSwitchTarget::UsersTarget(CLayerPart* user) const
{
    return m_bUsersCurrentTarget && user ? user->GetTarget() : nullptr;
}

bool CPlugInBehaviorSwitchTarget::CanUseNow(CPlugInUseContext& context)
{
    // The new target stays in the context after the call, so code that reads the same context
    // later sees it.
    if (CLayerPart* target = UsersTarget(context.user)) context.target = target;
    return true;
}

void CPlugInBehaviorSwitchTarget::Strike(CPlugInUseContext& context)
{
    if (CLayerPart* target = UsersTarget(context.user)) context.target = target;
}

void CPlugInBehaviorSwitchTarget::Launch(CLaunchRequest& launch)
{
    if (CLayerPart* target = UsersTarget(launch.user)) launch.target = target;
}
