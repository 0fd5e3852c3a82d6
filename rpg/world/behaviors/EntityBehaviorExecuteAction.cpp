/*
 * Hands the held action to the entity's map once in Begin; Update then reports the behaviour
 * finished by returning false. SetAction must come before Begin, since without an action Begin
 * does nothing but mark itself stacked.
 */
#include "rpg/world/behaviors/EntityBehaviorExecuteAction.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorExecuteAction, CEntityBehavior, 2.0f)

void CEntityBehaviorExecuteAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&CEntityBehaviorExecuteAction::m_pAction),
                                                sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
}

bool CEntityBehaviorExecuteAction::SetAction(CAction* action)
{
    // Setting the action already held must not delete it, or the field would point at freed
    // memory.
    if (action != m_pAction) {
        delete m_pAction;
        m_pAction = action;
    }
    m_nFlags |= kCreated;
    return true;
}

bool CEntityBehaviorExecuteAction::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    if (m_pAction) m_pAction->ExecuteFromOwner(entity->GetMap(), entity, nullptr, entity, this, &m_pAction);
    return true;
}

bool CEntityBehaviorExecuteAction::Update(float, CEntityAnimated*) { return false; }
