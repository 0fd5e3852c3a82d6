/*
 * Runs one of two child actions depending on whether a condition action succeeds. The whole
 * decision lives in the base class's Execute; the two concrete classes add no execution logic and
 * differ in the labels and help text they pass to RegisterBranches, which binds them to the
 * inherited fields. The base registers no properties itself, so a further subclass has to register
 * the four fields.
 */
#include "rpg/script/flow/ConditionalActions.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/flow/FlowProperties.h"

namespace {

template <typename C>
void RegisterBranches(CClassInfo& info, const char* condition, const char* success, const char* failure,
                      const char* returnFailure, const char* help)
{
    info.SetCategory("Action/Script/Condition");
    AddHeldActionProperty(info, condition, MemberOffset(&C::m_pCondition));
    AddHeldActionProperty(info, success, MemberOffset(&C::m_pSuccess));
    AddHeldActionProperty(info, failure, MemberOffset(&C::m_pFailure));
    AddFlagProperty(info, returnFailure, MemberOffset(&C::m_bReturnFailure), false);
    // The text goes to the property added last, so this must stay directly after the flag's
    // registration.
    info.GetLastProperty()->SetHelpText(help);
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CConditionalActionBase, CAction, 1.0f)

void CConditionalActionBase::RegisterProperties(CClassInfo&) {}

CConditionalActionBase::~CConditionalActionBase() { DestroyOwnFields(); }

bool CConditionalActionBase::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (!m_pCondition) return false;
    const auto run = [&](CAction* action) {
        return action->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, nullptr);
    };
    // A success action that fails does not lead on to the failure action: condition true and
    // success false answers false, with m_pFailure never run.
    if (run(m_pCondition)) return m_pSuccess ? run(m_pSuccess) : true;
    // The failure action runs even when the return-failure flag is set, for its effects; the flag
    // replaces only its answer.
    const bool result = m_pFailure ? run(m_pFailure) : true;
    return m_bReturnFailure ? false : result;
}

IMPLEMENT_CLASS_INFO(CConditionalAction, CConditionalActionBase, 1.0f)

void CConditionalAction::RegisterProperties(CClassInfo& info)
{
    RegisterBranches<CConditionalAction>(
        info, "Try Action", "Succeed Action", "Fail Action", "Return failure if the TryAction failes",
        "Normally this action returns the result of the \"Fail Action\" when the \"Try Action\" fails.  Checking this "
        "box will make this action return false no matter what the result of the \"Fail Action\" is when the \"Try "
        "Action\" fails.   This option does not affect the result that is returns when the \"Try Action\" succeeds");
}

IMPLEMENT_CLASS_INFO(CIfAction, CConditionalActionBase, 1.0f)

void CIfAction::RegisterProperties(CClassInfo& info)
{
    RegisterBranches<CIfAction>(
        info, "If", "Then", "Else", "Return failure if the If failes",
        "Normally this action returns the result of the \"Else\" action when the \"If\" action fails.  Checking this "
        "box will make this action return false no matter what the result of the \"Else\" is when the \"If\" fails.   "
        "This option does not affect the result that is returns when the \"If\" succeeds");
}
