/*
 * Adds a countdown to the owned AI of CSimpleProxyAI. Begin turns the duration expression into
 * seconds once, and Update then works only on that number, so later changes to the character do
 * not alter the time left. The setters take ownership and should be called before Begin, since a
 * duration set afterwards is not read until the next Begin.
 */
#include "rpg/ai/base/proxies/TemporaryAI.h"

#include "rpg/ai/plugins/CharacterContext.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

// The part that made this one: its creator when it is an animated entity, else none.
CLayerPart* CreatorOf(CLayerPart* part)
{
    // Only an animated entity has a creator to ask for, so the kind is checked before the cast.
    if (!part || !part->IsKindOf(CEntityAnimated::GetStaticClassInfo())) return nullptr;
    return static_cast<CEntityAnimated*>(part)->GetCreatedBy();
}

}  // namespace

IMPLEMENT_CLASS_INFO(CTemporaryAI, CSimpleProxyAI, 1.0f)

void CTemporaryAI::RegisterProperties(CClassInfo& info)
{
    using C = CTemporaryAI;
    info.SetCategory("AI/Script");
    info.AddProperty(new CObjectPointerProperty("Duration", MemberOffset(&C::m_pDuration), sizeof(CObject*), 1,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Debug/Time Left", "Seconds", MemberOffset(&C::m_fTimeLeft), 4, 1, 0.0f,
                                        nullptr, -1e9f, 1e9f));
    auto* done = new CObjectPointerProperty("Done Action", MemberOffset(&C::m_pDoneAction), sizeof(CObject*), 1,
                                            CAction::GetStaticClassInfo(), nullptr, nullptr);
    done->SetHelpText(kDoneActionHelp);
    info.AddProperty(done);
    auto* context = new CTargetNameProperty("Expression Context", MemberOffset(&C::m_ExpressionContext), sizeof(CStr),
                                            1, "$Instigator", nullptr);
    context->SetHelpText(kExpressionContextHelp);
    info.AddProperty(context);
}

void CTemporaryAI::SetDuration(CExpression* duration)
{
    // Setting the held expression again must not delete it.
    if (duration == m_pDuration) return;
    delete m_pDuration;
    m_pDuration = duration;
}

void CTemporaryAI::SetDoneAction(CAction* action)
{
    if (action == m_pDoneAction) return;
    delete m_pDoneAction;
    m_pDoneAction = action;
}

void CTemporaryAI::Begin(CLayerPart* part)
{
    // Reset first, so a second Begin without a duration does not keep the time of an earlier run.
    m_fTimeLeft = 0.0f;
    if (m_pDuration) {
        // No script instigator exists here, so the part's creator takes that place and the part
        // itself acts as the trigger.
        CAICharacterProfile* context = ResolveCharacterContext(part ? part->GetMap() : nullptr, m_ExpressionContext,
                                                               part, CreatorOf(part), this, nullptr);
        const float duration = CExpression::EvaluateOrZero(m_pDuration, context);
        // Update would end on NaN as well, since NaN > 0 is false; storing 0 keeps the time left a
        // real number.
        m_fTimeLeft = std::isnan(duration) ? 0.0f : duration;
    }
    CSimpleProxyAI::Begin(part);
}

void CTemporaryAI::Update(CLayerPart* part, float timeStep)
{
    // Runs before the test below, because it may delete the held AI and clear m_pAI, which ends
    // the countdown early.
    CSimpleProxyAI::Update(part, timeStep);
    m_fTimeLeft -= timeStep;
    // With a duration of 1 and steps of 0.4 the time left goes 0.6, 0.2, -0.2, so the third update
    // ends it. A negative duration ends at the first.
    if (m_fTimeLeft > 0.0f && m_pAI && !m_pAI->IsMarkedForDeletion()) return;
    // Keeps the done action from running when this AI is already marked, for instance by a further
    // update after its end.
    if (IsMarkedForDeletion()) return;
    ExecuteActionAsTrigger(part ? part->GetMap() : nullptr, m_pDoneAction, part, part);
    MarkForDeletion();
}
