/*
 * Defines the binary operator classes from a list of macro rows, each giving the label, text,
 * precedence, kind of result and formula of one class. Compute produces the number, and the other
 * overrides supply what is needed to show it as text. Operands and results are floats throughout,
 * so logic turns them into truth values with IsTrueValue and back with TruthValue. CDivide has one
 * more override, written out after the rows.
 */
#include "rpg/script/expressions/BinaryOperators.h"

namespace {

// The rows name these entries without the enum's name, which the macro puts in front.
enum class EResultText { Number, Truth };

// Uses the same threshold as the logic operators: -1 shows as "true", while 0 and also 0.005 show
// as "false".
void AppendResult(EResultText kind, float value, CStr& text)
{
    if (kind == EResultText::Truth)
        text.Append(IsTrueValue(value) ? "true" : "false");
    else
        AppendValue(text, value);
}

}  // namespace

// One operator class: its sub-category, label, operator text, precedence, result text and value.
#define BINARY_OPERATOR(ClassName, subCategory, label, operatorText, precedence, resultText, formula)   \
    IMPLEMENT_CLASS_INFO(ClassName, CBinaryOperator, 1.0f)                                            \
    void ClassName::RegisterProperties(CClassInfo& info)                                              \
    {                                                                                                 \
        info.AppendCategory(subCategory);                                                             \
        SetLabelText(info, "Operator", label);                                                        \
    }                                                                                                 \
    void ClassName::AppendOperatorText(CStr& text, const char*) const { text.Append(operatorText); } \
    void ClassName::Compute(float a, float b, float& result) const { result = (formula); }           \
    void ClassName::AppendResultText(float value, CStr& text) const                                   \
    {                                                                                                 \
        AppendResult(EResultText::resultText, value, text);                                          \
    }                                                                                                 \
    unsigned ClassName::GetPrecedence() const { return precedence; }

// The formula is placed inside Compute, so it must use that method's parameter names, a and b, and
// must not contain a comma outside parentheses, which would split the macro argument. The
// comparisons are exact although truth has a tolerance: 0.005 == 0 gives false, yet AND and OR
// treat both numbers as false.
BINARY_OPERATOR(CAdd, "Math", "+ Plus", "+", 0, Number, a + b)
BINARY_OPERATOR(CSubtract, "Math", "- Subtract", "-", 0, Number, a - b)
BINARY_OPERATOR(CMultiply, "Math", "* Multiply", "*", 10, Number, a * b)
BINARY_OPERATOR(CDivide, "Math", "/ Divide", "/", 10, Number, a / b)
BINARY_OPERATOR(CAND, "Compare", "Logical AND", " AND ", 0, Truth, TruthValue(IsTrueValue(a) && IsTrueValue(b)))
BINARY_OPERATOR(COR, "Compare", "Logical OR", " OR ", 0, Truth, TruthValue(IsTrueValue(a) || IsTrueValue(b)))
BINARY_OPERATOR(CIsGreaterThan, "Compare", "> Is Greater Than", " > ", 0, Truth, TruthValue(a > b))
BINARY_OPERATOR(CIsGreaterThanOrEqual, "Compare", "> Is Greater Than or Equal", " >= ", 0, Truth, TruthValue(a >= b))
BINARY_OPERATOR(CIsLessThan, "Compare", "< Is Less Than", " < ", 0, Truth, TruthValue(a < b))
BINARY_OPERATOR(CIsLessThanOrEqual, "Compare", "< Is Less Than or Equal", " <= ", 0, Truth, TruthValue(a <= b))
BINARY_OPERATOR(CIsEqualTo, "Compare", "== Is Equal To", " == ", 0, Truth, TruthValue(a == b))
BINARY_OPERATOR(CIsNotEqualTo, "Compare", "!= Is NOT Equal To", " != ", 0, Truth, TruthValue(a != b))

#undef BINARY_OPERATOR

const char* CDivide::GetComputeError(float, float second) const
{
    // Looks at the divisor alone; null means that there is no error. Negative zero compares equal
    // to 0 and is caught too, while a tiny divisor still divides: 1 / 0.001 gives about 1000.
    return second == 0.0f ? "ERROR:DIVISION BY ZERO" : nullptr;
}
