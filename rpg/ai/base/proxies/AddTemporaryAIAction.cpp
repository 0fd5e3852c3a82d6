/*
 * Execute passes the target text to ExecuteOnTargets, and the work for one part is done in
 * ExecuteOnTarget. There the duration is first reduced to a plain number, then a CTemporaryAI is
 * built from that constant and from copies of the held AI and done action, and handed to the
 * target. None of this action's own fields is given away, so it can run repeatedly and for several
 * targets, each with copies of its own.
 */
#include "rpg/ai/base/proxies/AddTemporaryAIAction.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/proxies/TemporaryAI.h"
#include "rpg/ai/plugins/CharacterContext.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

template <typename T>
T* CloneOf(T* object)
{
    // The temporary AI deletes what it holds, and this action deletes its own fields, so a shared
    // pointer would be deleted twice. Null stays null.
    return object ? static_cast<T*>(object->Clone(0, 0)) : nullptr;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAddTemporaryAIAction, CAction, 1.0f)

void CAddTemporaryAIAction::RegisterProperties(CClassInfo& info)
{
    using C = CAddTemporaryAIAction;
    info.SetCategory("Action/AI");
    info.AddProperty(new CObjectPointerProperty("AI To Add", MemberOffset(&C::m_pAIToAdd), sizeof(CObject*), 1,
                                                CLayerPartAI::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CTargetNameProperty("Name of LayerPart To Add AI To", MemberOffset(&C::m_Target),
                                             sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CObjectPointerProperty("Duration", MemberOffset(&C::m_pDuration), sizeof(CObject*), 1,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr));
    auto* context = new CTargetNameProperty("Expression Context", MemberOffset(&C::m_ExpressionContext), sizeof(CStr),
                                            1, "$Instigator", nullptr);
    context->SetHelpText(CTemporaryAI::kExpressionContextHelp);
    info.AddProperty(context);
    auto* done = new CObjectPointerProperty("Done Action", MemberOffset(&C::m_pDoneAction), sizeof(CObject*), 1,
                                            CAction::GetStaticClassInfo(), nullptr, nullptr);
    done->SetHelpText(CTemporaryAI::kDoneActionHelp);
    info.AddProperty(done);
}

bool CAddTemporaryAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CAddTemporaryAIAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                            CLayerPart* target)
{
    if (!target) return false;
    // The target's map serves when the action runs without a trigger part.
    CLayer*              map = triggerPart ? triggerPart->GetMap() : target->GetMap();
    CAICharacterProfile* context =
        ResolveCharacterContext(map, m_ExpressionContext, triggerPart, instigator, triggerAI, this);
    float duration = CExpression::EvaluateOrZero(m_pDuration, context);
    // NaN counts as 0, which ends the temporary AI at its first update.
    if (std::isnan(duration)) duration = 0.0f;

    auto* temporary = new CTemporaryAI;
    temporary->ResetToDefaults();
    temporary->SetExpressionContext("");
    temporary->SetDuration(new CConstant(duration));
    temporary->SetAI(CloneOf(m_pAIToAdd));
    temporary->SetDoneAction(CloneOf(m_pDoneAction));
    // Added last, with its fields filled, because Begin reads the duration. With a null "AI To
    // Add" the first update finds no held AI, runs the done action and ends, whatever the
    // duration.
    target->AddAI(temporary);
    return true;
}
