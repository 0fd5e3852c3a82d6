/*
 * Passes the launch event on to one configurable action; with no action set, RunAction returns at
 * once and the launch goes on unchanged.
 */
#include "rpg/ai/plugins/launch/PlugInBehaviorLaunchAction.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorLaunchAction, CPlugInBehavior, 1.0f)

void CPlugInBehaviorLaunchAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewActionProperty("Launch Action", MemberOffset(&CPlugInBehaviorLaunchAction::m_pLaunchAction)));
}

void CPlugInBehaviorLaunchAction::Launch(CLaunchRequest& launch)
{
    // A launch without a user still runs the action, with no map, trigger part or instigator.
    RunAction(m_pLaunchAction, launch.user ? launch.user->GetMap() : nullptr, launch.user, nullptr, launch.user);
}
