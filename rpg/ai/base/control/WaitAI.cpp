/*
 * Counts a timer down over updates and runs an action when it is used up. m_fTimeLeft holds the
 * state: above zero the wait is counting, otherwise it is idle. Begin fills it, Update drains it,
 * and the update that uses it up runs the done action. The expression variant keeps this cycle and
 * changes the timer after the base Begin.
 */
#include "rpg/ai/base/control/WaitAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CWaitAI, CLayerPartAI, 1.0f)

void CWaitAI::RegisterProperties(CClassInfo& info)
{
    using C = CWaitAI;
    info.SetCategory("AI/Script");
    info.AddProperty(new CFloatProperty("Time To Wait", "Seconds", MemberOffset(&C::m_fTimeToWait), 4, 1, 1.0f,
                                        nullptr, 0.0f, 99999.0f));
    info.AddProperty(new CFloatProperty("Debug/Time Left", "Seconds", MemberOffset(&C::m_fTimeLeft), 4, 3, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(NewDoneActionProperty(MemberOffset(&C::m_pDoneAction)));
    info.AddProperty(new CObjectPointerProperty("Behavior to run", MemberOffset(&C::m_pBehavior), sizeof(CObject*), 1,
                                                CEntityBehavior::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CBoolProperty("Delete AI When Done", MemberOffset(&C::m_bDeleteWhenDone), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Remove Wait AI If Actor Dies", MemberOffset(&C::m_bRemoveIfActorDies), 1, 1,
                                       true, nullptr));
}

CWaitAI::CWaitAI(float seconds, CAction* doneAction, bool deleteWhenDone, bool removeWhenActorDies)
{
    ResetToDefaults();
    m_fTimeToWait = seconds;
    // The reset may have filled in a default action, which is freed before the pointer is
    // replaced. A null doneAction leaves the wait without one.
    delete m_pDoneAction;
    m_pDoneAction = doneAction;
    m_bDeleteWhenDone = deleteWhenDone ? 1 : 0;
    m_bRemoveIfActorDies = removeWhenActorDies ? 1 : 0;
}

void CWaitAI::Begin(CLayerPart* part)
{
    // Returning here also keeps the behavior from being begun a second time in mid-wait.
    if (m_fTimeLeft > 0.0f) return;
    m_fTimeLeft = m_fTimeToWait;
    if (m_pBehavior) m_pBehavior->Begin(AsAnimatedEntity(part));
}

void CWaitAI::Update(CLayerPart* part, float timeStep)
{
    // This stands before the timer check, so the behavior goes on being updated after the time is
    // up, for as long as this AI is updated.
    if (m_pBehavior) m_pBehavior->Update(timeStep, AsAnimatedEntity(part));
    if (m_fTimeLeft <= 0.0f) return;
    m_fTimeLeft -= timeStep;
    // With 0.5 to wait and steps of 0.2 the timer goes 0.3, 0.1, -0.1, so the third update gets
    // past this line.
    if (m_fTimeLeft > 0.0f) return;
    // Cleared before the action runs: an action that leads to another Begin then gets a full new
    // wait, which this line would otherwise wipe out.
    m_fTimeLeft = 0.0f;
    RunAIAction(*this, m_pDoneAction, part);
    if (m_bDeleteWhenDone) MarkForDeletion();
}

IMPLEMENT_CLASS_INFO(CWaitWithExpressionAI, CWaitAI, 2.0f)

void CWaitWithExpressionAI::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Additional Wait Time", MemberOffset(&CWaitWithExpressionAI::m_pAdditionalTime),
                                        CConstant::GetStaticClassInfo()));
}

void CWaitWithExpressionAI::Begin(CLayerPart* part)
{
    // The base call comes first because it may overwrite the timer. With 0.4 left and an extra of
    // 2, a repeated Begin gives 2.4.
    CWaitAI::Begin(part);
    CAICharacterProfile* profile = part ? CAICharacterProfile::GetFromLayerPart(part) : nullptr;
    float                extra = 0.0f;
    if (profile && m_pAdditionalTime && m_pAdditionalTime->Evaluate(profile, extra)) m_fTimeLeft += extra;
}
