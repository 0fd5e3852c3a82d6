/*
 * Evaluates the two three-operand expressions and supplies the text that stands between their
 * operands. Both Evaluate methods collect three floats through EvaluateOperands and give up, with
 * the result unwritten, when it reports failure. The clamp's explaining variant walks the operands
 * itself instead, so that it can print each one as it is evaluated and still show a result when
 * some are missing. Both clamp paths share one helper, so the value in the text follows the same
 * rule as the evaluated one.
 */
#include "rpg/script/expressions/TrinaryOperators.h"

// ---- CIfExpression ----------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CIfExpression, CTrinaryOperator, 1.0f)

void CIfExpression::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("Compare");
    RenameParts(info, "Condition", "Value if True ", "Value if False", "?", ":");
}

bool CIfExpression::Evaluate(CAICharacterProfile* context, float& result)
{
    float values[3];
    if (!EvaluateOperands(context, values)) return false;
    result = IsTrueValue(values[0]) ? values[1] : values[2];
    return true;
}

void CIfExpression::AppendOperatorPart1Text(CStr& text, const char*) const { text.Append(" ? "); }

void CIfExpression::AppendOperatorPart2Text(CStr& text, const char*) const { text.Append(" : "); }

// ---- CClampValue ------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CClampValue, CTrinaryOperator, 1.0f)

void CClampValue::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("Math");
    RenameParts(info, "Input Value", "Minimum Value", "Maximum Value", "Clamp >=", "Clamp <=");
}

float CClampValue::Clamp(float input, float minimum, float maximum)
{
    float value = input;
    if (value < minimum) value = minimum;
    // The maximum is applied last and therefore wins when the bounds cross: input 5 with minimum
    // 10 and maximum 3 becomes 10, then 3.
    if (value > maximum) value = maximum;
    return value;
}

bool CClampValue::Evaluate(CAICharacterProfile* context, float& result)
{
    float values[3];
    if (!EvaluateOperands(context, values)) return false;
    result = Clamp(values[0], values[1], values[2]);
    return true;
}

bool CClampValue::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                                     unsigned)
{
    // Every operand is attempted; one that is missing or fails stands in as 0.
    const unsigned precedence = GetPrecedence();
    CExpression* const operands[3] = {m_pOperand1, m_pOperand2, m_pOperand3};
    const char* const separators[3] = {"(", ">=", "<="};
    float values[3] = {};
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        text.Append(separators[i]);
        if (!operands[i]) {
            text.Append("??");
            all = false;
        } else if (!operands[i]->EvaluateAndExplain(context, values[i], text, stripWord, precedence)) {
            // Discards whatever the failing operand may have written, so that the clamp works on 0
            // for it.
            values[i] = 0.0f;
            all = false;
        }
    }
    result = Clamp(values[0], values[1], values[2]);
    text.Append("){");
    AppendValue(text, result);
    text.AppendChar('}');
    return all;
}

void CClampValue::AppendOperatorPart1Text(CStr& text, const char*) const { text.Append(">="); }

void CClampValue::AppendOperatorPart2Text(CStr& text, const char*) const { text.Append("<="); }
