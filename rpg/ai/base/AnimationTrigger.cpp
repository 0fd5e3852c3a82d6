/*
 * Registers the trigger's action and direction bits as named properties, and replaces the action
 * it owns.
 */
#include "rpg/ai/base/AnimationTrigger.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/Action.h"

IMPLEMENT_CLASS_INFO(CAnimationTrigger, CObject, 2.0f)

void CAnimationTrigger::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&CAnimationTrigger::m_pAction),
                                                sizeof(CAction*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    // Both direction properties share one field, each through its own mask, and both default to
    // true.
    info.AddProperty(new CBitFlagProperty("Trigger Forward", MemberOffset(&CAnimationTrigger::m_nFlags), 4, 1,
                                          kForward, true, nullptr));
    info.AddProperty(new CBitFlagProperty("Trigger Reverse", MemberOffset(&CAnimationTrigger::m_nFlags), 4, 1,
                                          kReverse, true, nullptr));
}

void CAnimationTrigger::SetAction(CAction* action)
{
    // Setting the action already held must change nothing; going on would delete it and then store
    // the dangling pointer.
    if (action == m_pAction)
        return;
    delete m_pAction;
    m_pAction = action;
}
