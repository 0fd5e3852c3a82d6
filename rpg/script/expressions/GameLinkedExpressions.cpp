/*
 * Gives formulas access to values of the running game and lets them run actions. The two combat
 * values are static, shared by all instances and independent of the context, so reading them
 * cannot fail. The two action expressions share RunAction, which finds the character's part and
 * map and keeps "there was no action" apart from "the action failed". Evaluating one of them has
 * whatever effects its action has, so each further evaluation repeats them.
 */
#include "rpg/script/expressions/GameLinkedExpressions.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPartMap.h"

// ---- CExpressionAttackRange -------------------------------------------------------------------------

float CExpressionAttackRange::s_AttackRange = 0.0f;

IMPLEMENT_CLASS_INFO(CExpressionAttackRange, CExpression, 1.0f)
void CExpressionAttackRange::RegisterProperties(CClassInfo& info) { info.AppendCategory("Game Variable"); }

bool CExpressionAttackRange::Evaluate(CAICharacterProfile*, float& result)
{
    result = s_AttackRange;
    return true;
}

// EvaluateAndExplain is not overridden here, so the base class adds the value in braces after this
// name.
void CExpressionAttackRange::Explain(CStr& text, const char*, unsigned) const { text.Append("AttackRange"); }

// ---- CExpressionHitMargin ---------------------------------------------------------------------------

float CExpressionHitMargin::s_HitMargin = 0.0f;

IMPLEMENT_CLASS_INFO(CExpressionHitMargin, CExpression, 1.0f)
void CExpressionHitMargin::RegisterProperties(CClassInfo& info) { info.AppendCategory("RPG Variable"); }

bool CExpressionHitMargin::Evaluate(CAICharacterProfile*, float& result)
{
    result = s_HitMargin;
    return true;
}

// Reads the static directly and writes name and value in one go: a margin of 3 gives
// "HitMargin{3}".
bool CExpressionHitMargin::EvaluateAndExplain(CAICharacterProfile*, float& result, CStr& text, const char*, unsigned)
{
    result = s_HitMargin;
    text.Append("HitMargin{");
    AppendValue(text, result);
    text.AppendChar('}');
    return true;
}

void CExpressionHitMargin::Explain(CStr& text, const char*, unsigned) const { text.Append("HitMargin"); }

// ---- CActionExpression ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionExpression, CExpression, 1.0f)

void CActionExpression::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&CActionExpression::m_pAction), sizeof(CObject*),
                                                1, CAction::GetStaticClassInfo(), nullptr, nullptr));
}

CActionExpression::~CActionExpression() { DestroyOwnFields(); }

bool CActionExpression::RunAction(CAICharacterProfile* context, bool& succeeded)
{
    if (!m_pAction) return false;
    // A null context or a missing actor does not stop the action: it runs with null for the part,
    // the instigator and the map.
    CLayerPart* actor = context ? context->GetActor() : nullptr;
    CMap* map = actor ? GetLayerPartMap(actor) : nullptr;
    // The outcome goes into the out parameter, while the return value says only that an action was
    // run.
    succeeded = m_pAction->ExecuteFromOwner(map, actor, nullptr, actor, this, &m_pAction);
    return true;
}

bool CActionExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    bool succeeded = false;
    // Fails only when there is no action, and then leaves the result alone. An action that ran and
    // failed is a successful evaluation with the value 0.
    if (!RunAction(context, succeeded)) return false;
    result = TruthValue(succeeded);
    return true;
}

// ---- CActionProxyExpression -------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionProxyExpression, CActionExpression, 1.0f)

void CActionProxyExpression::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Expression", MemberOffset(&CActionProxyExpression::m_pConstant),
                                                sizeof(CObject*), 1, CConstant::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

// C++ runs this body before the base destructor, which makes its own call for the base part.
CActionProxyExpression::~CActionProxyExpression() { DestroyOwnFields(); }

bool CActionProxyExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    bool succeeded = false;
    if (!RunAction(context, succeeded)) return false;
    // The outcome of the action is dropped, and so is the constant's answer. Without a constant
    // the result keeps what the caller put there, and the evaluation still succeeds.
    if (m_pConstant) m_pConstant->Evaluate(context, result);
    return true;
}
