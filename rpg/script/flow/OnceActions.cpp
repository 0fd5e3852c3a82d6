/*
 * Limits how often a child action may run. One class runs its child a single time and then deletes
 * it; the other compares the game time with a stored next time and runs a fallback action while it
 * is too early. Both keep that state in the object, so the limit applies to each instance by
 * itself.
 */
#include "rpg/script/flow/OnceActions.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(COnlyOnceAction, CAction, 2.0f)

void COnlyOnceAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script/Condition");
    info.AddAlias("CDoOnceAction");
    AddHeldActionProperty(info, "Action", MemberOffset(&COnlyOnceAction::m_pAction));
}

COnlyOnceAction::~COnlyOnceAction() { DestroyOwnFields(); }

bool COnlyOnceAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (!m_pAction || m_bAlreadyRun) return false;
    // Set first, so that a nested execution of this action during the run answers false.
    m_bAlreadyRun = true;
    const bool result = m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pAction);
    // The answer was saved above, so the child can go. The field is cleared so that nothing later
    // reaches the deleted object.
    delete m_pAction;
    m_pAction = nullptr;
    return result;
}

IMPLEMENT_CLASS_INFO(COnlyOnceEveryXSecondsAction, CAction, 2.0f)

void COnlyOnceEveryXSecondsAction::RegisterProperties(CClassInfo& info)
{
    using C = COnlyOnceEveryXSecondsAction;
    info.SetCategory("Action/Script/Condition");
    AddHeldActionProperty(info, "Action", MemberOffset(&C::m_pAction));
    info.AddProperty(new CFloatProperty("Min Time", "Seconds", MemberOffset(&C::m_fMinTime), 4, 1, 5.0f, nullptr, 0.0f,
                                        9999999.0f));
    info.AddProperty(new CFloatProperty("Next Alowable Time", MemberOffset(&C::m_fNextAllowableTime), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    AddHeldActionProperty(info, "Fail Action", MemberOffset(&C::m_pFailAction));
}

COnlyOnceEveryXSecondsAction::~COnlyOnceEveryXSecondsAction() { DestroyOwnFields(); }

// With a minimum time of 5, a run at 12 sets the next time to 17: at 16 the fail action runs and
// the answer is false, at 17 the child runs again.
bool COnlyOnceEveryXSecondsAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    const float now = static_cast<float>(CLayerHolder::GetGameTime());
    // Zero means no run has set a time yet, so the first execution passes.
    if (m_fNextAllowableTime != 0.0f && now < m_fNextAllowableTime) {
        if (m_pFailAction)
            m_pFailAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pFailAction);
        // False whatever the fail action answered, and the waiting time is not extended.
        return false;
    }
    const bool result =
        m_pAction && m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pAction);
    // Counted from the time read at the start, and set even when the child failed or is missing.
    m_fNextAllowableTime = now + m_fMinTime;
    return result;
}
