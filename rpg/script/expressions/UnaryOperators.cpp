/*
 * Evaluates the single-operand expressions, each of which fails and leaves the result unwritten
 * when its operand cannot be evaluated.
 */
#include "rpg/script/expressions/UnaryOperators.h"

#include "rpg/core/maths/IntegerConversion.h"

IMPLEMENT_CLASS_INFO(CExpressionNot, CUnaryOperator, 1.0f)
void CExpressionNot::RegisterProperties(CClassInfo& info) { info.AppendCategory("Compare"); }

bool CExpressionNot::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (!EvaluateOperand(m_pOperand1, context, value)) return false;
    // An operand of 1 gives 0, and an operand of 0 gives -1.
    result = TruthValue(!IsTrueValue(value));
    return true;
}

IMPLEMENT_CLASS_INFO(CExpressionTruncate, CUnaryOperator, 1.0f)
void CExpressionTruncate::RegisterProperties(CClassInfo& info) { info.AppendCategory("Math"); }

bool CExpressionTruncate::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (!EvaluateOperand(m_pOperand1, context, value)) return false;
    // The fraction is dropped toward zero, so -2.7 becomes -2; values beyond the 32-bit range end
    // at its limits.
    result = static_cast<float>(TruncateToInt32(value));
    return true;
}

IMPLEMENT_CLASS_INFO(CExpressionRound, CUnaryOperator, 1.0f)
void CExpressionRound::RegisterProperties(CClassInfo& info) { info.AppendCategory("Math"); }

bool CExpressionRound::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (!EvaluateOperand(m_pOperand1, context, value)) return false;
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    result = static_cast<float>(RoundToInt32(value));
    return true;
}
