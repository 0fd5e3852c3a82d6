/*
 * Runs a configured action when a strike lands on Strike's context, with the target in the
 * argument place where CPlugInBehaviorOnlyUseIfPathExists passes the user, and the user in the
 * target's place.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorStrikeAction.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CPlugInBehaviorStrikeAction, CPlugInBehavior, 1.0f)

void CPlugInBehaviorStrikeAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewActionProperty("Strike Action", MemberOffset(&CPlugInBehaviorStrikeAction::m_pStrikeAction)));
}

void CPlugInBehaviorStrikeAction::Strike(CPlugInUseContext& context)
{
    // The user's map is preferred; the target's serves only when there is no user.
    CLayerPart* mapHolder = context.user ? context.user : context.target;
    RunAction(m_pStrikeAction, mapHolder ? mapHolder->GetMap() : nullptr, context.target, nullptr, context.user);
}
