/*
 * Computes random, rounded, rescaled and stepwise growing values from operand expressions.
 * Operands are evaluated in a chain that stops at the first one missing or failing, and the result
 * is written only after the required operands have succeeded, so a failure leaves the caller's
 * value untouched. The operands after the failing one are not evaluated, which matters when they
 * keep state. The Explain methods build their text from the operands' own descriptions and
 * evaluate nothing.
 */
#include "rpg/script/expressions/MathFunctions.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/LabelProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/rules/skills/VariableSkill.h"

// ---- CRandom ----------------------------------------------------------------------------------------

std::int32_t CRandom::s_EvaluationMode = 2;

IMPLEMENT_CLASS_INFO(CRandom, CExpression, 1.0f)

void CRandom::RegisterProperties(CClassInfo& info)
{
    // A label has no field behind it; it only puts text among the properties.
    info.AddProperty(new CLabelProperty("Operator", "Random Within Minimum, Maximum"));
    info.AddProperty(NewOperandProperty("Minimum", MemberOffset(&CRandom::m_pMinimum)));
    info.AddProperty(NewOperandProperty("Maximum", MemberOffset(&CRandom::m_pMaximum)));
}

CRandom::~CRandom() { DestroyOwnFields(); }

// Both evaluation forms of CRandom draw here, so they take their numbers from the same generator.
float CRandom::Draw(float minimum, float maximum) { return g_SecondRandom.RandomFloat(minimum, maximum); }

bool CRandom::Evaluate(CAICharacterProfile* context, float& result)
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    // Both bounds are needed in every mode: with the mode at 0 a missing Maximum still makes the
    // evaluation fail.
    if (!EvaluateOperand(m_pMinimum, context, minimum) || !EvaluateOperand(m_pMaximum, context, maximum)) return false;
    // The mode is static and applies to all CRandom objects until it is set again. With mode 0,
    // bounds of 1 and 6 give 1, with mode 1 they give 6, and any other mode draws.
    if (s_EvaluationMode == 0)
        result = minimum;
    else if (s_EvaluationMode == 1)
        result = maximum;
    else
        result = Draw(minimum, maximum);
    return true;
}

bool CRandom::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                                 unsigned)
{
    // This form always draws, whatever the mode: it shows what a random evaluation gives.
    float minimum = 0.0f;
    float maximum = 0.0f;
    text.Append("Random(");
    const bool hasMinimum = m_pMinimum && m_pMinimum->EvaluateAndExplain(context, minimum, text, stripWord, 0);
    if (!hasMinimum) {
        text.Append("ERROR ");
        return false;
    }
    text.AppendChar(',');
    const bool hasMaximum = m_pMaximum && m_pMaximum->EvaluateAndExplain(context, maximum, text, stripWord, 0);
    if (!hasMaximum) {
        text.Append("ERROR ");
        return false;
    }
    // Drawn once and then both returned and printed, so the text agrees with the result. The text
    // ends in "){4}" when 4 is drawn.
    result = Draw(minimum, maximum);
    text.Append("){");
    AppendValue(text, result);
    text.AppendChar('}');
    return true;
}

void CRandom::Explain(CStr& text, const char* stripWord, unsigned) const
{
    text.Append("Random(");
    // Precedence 0 is enough for the operands, since the brackets and the comma already separate
    // them from their surroundings.
    ExplainOperand(m_pMinimum, text, stripWord, 0);
    text.AppendChar(',');
    ExplainOperand(m_pMaximum, text, stripWord, 0);
    text.AppendChar(')');
}

// ---- CExpressionRoundDown ---------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionRoundDown, CExpression, 1.0f)

void CExpressionRoundDown::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("Rounding");
    info.AddProperty(NewOperandProperty("RoundDown", MemberOffset(&CExpressionRoundDown::m_pOperand)));
}

CExpressionRoundDown::~CExpressionRoundDown() { DestroyOwnFields(); }

bool CExpressionRoundDown::Evaluate(CAICharacterProfile* context, float& result)
{
    float value = 0.0f;
    if (!EvaluateOperand(m_pOperand, context, value)) return false;
    // The value passes through a 32-bit integer on its way back to float: 2.7 gives 2.
    result = static_cast<float>(RoundDownToInt32(value));
    return true;
}

void CExpressionRoundDown::Explain(CStr& text, const char* stripWord, unsigned) const
{
    text.Append("RoundDown(");
    ExplainOperand(m_pOperand, text, stripWord, 0);
    text.AppendChar(')');
}

// ---- CExpressionScale -------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionScale, CExpression, 1.0f)

void CExpressionScale::RegisterProperties(CClassInfo& info)
{
    // The four bounds are created as constants when the object is reset to defaults. Input Value
    // gets no default, so evaluation fails until one is set.
    CClassInfo* constant = CConstant::GetStaticClassInfo();
    info.AddProperty(NewOperandProperty("Input Value", MemberOffset(&CExpressionScale::m_pInput)));
    info.AddProperty(NewOperandProperty("Input Minimum", MemberOffset(&CExpressionScale::m_pInputMinimum), constant));
    info.AddProperty(NewOperandProperty("Input Maximum", MemberOffset(&CExpressionScale::m_pInputMaximum), constant));
    info.AddProperty(NewOperandProperty("Output Minimum", MemberOffset(&CExpressionScale::m_pOutputMinimum), constant));
    info.AddProperty(NewOperandProperty("Output Maximum", MemberOffset(&CExpressionScale::m_pOutputMaximum), constant));
}

CExpressionScale::~CExpressionScale() { DestroyOwnFields(); }

bool CExpressionScale::Evaluate(CAICharacterProfile* context, float& result)
{
    float x = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (!EvaluateOperand(m_pInput, context, x) || !EvaluateOperand(m_pInputMinimum, context, a) ||
        !EvaluateOperand(m_pInputMaximum, context, b) || !EvaluateOperand(m_pOutputMinimum, context, c) ||
        !EvaluateOperand(m_pOutputMaximum, context, d))
        return false;
    const float span = b - a;
    // An empty input range has no slope, and dividing by it would give infinity or NaN, so the
    // evaluation fails instead.
    if (span == 0.0f) return false;
    // Linear mapping without clamping. From 0-10 to 100-200 an input of 5 gives 150, and 15 gives
    // 250. A reversed input range works too, because the sign of the span cancels out: on 10-0 an
    // input of 4 lies at 0.6.
    result = (x - a) / span * (d - c) + c;
    return true;
}

// Writes the form "input->[min-max]->[min-max]", the input range first.
void CExpressionScale::Explain(CStr& text, const char* stripWord, unsigned) const
{
    ExplainOperand(m_pInput, text, stripWord, 0);
    text.Append("->[");
    ExplainOperand(m_pInputMinimum, text, stripWord, 0);
    text.AppendChar('-');
    ExplainOperand(m_pInputMaximum, text, stripWord, 0);
    text.Append("]->[");
    ExplainOperand(m_pOutputMinimum, text, stripWord, 0);
    text.AppendChar('-');
    ExplainOperand(m_pOutputMaximum, text, stripWord, 0);
    text.AppendChar(']');
}

// ---- CExpressionIncreaseBy --------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionIncreaseBy, CExpression, 1.0f)

void CExpressionIncreaseBy::RegisterProperties(CClassInfo& info)
{
    using C = CExpressionIncreaseBy;
    CClassInfo* constant = CConstant::GetStaticClassInfo();
    // One row per operand keeps name, field, default class and help together, and the rows are
    // registered in this order. The last two have no default class, so the limits stay absent
    // until somebody sets them.
    const struct {
        const char*   name;
        std::uint32_t offset;
        CClassInfo*   defaultClass;
        const char*   help;
    } operands[] = {
        {"Output Base", MemberOffset(&C::m_pOutputBase), constant,
         "The initial output value or the value that will be output when the input is at the base value"},
        {"Output Step", MemberOffset(&C::m_pOutputStep), constant,
         "The amount to increate the output by each time the input increased by the input step"},
        {"Input Value", MemberOffset(&C::m_pInputValue), CVariableSkill::GetStaticClassInfo(),
         "The variable that will control when the output changes.  This is usually a Skill"},
        {"Input Base", MemberOffset(&C::m_pInputBase), constant,
         "The base amount the input value will start at (usually 1)"},
        {"Input Step", MemberOffset(&C::m_pInputStep), constant,
         "The amount the input has to change before the output will increase by one output step"},
        {"Output Min", MemberOffset(&C::m_pOutputMin), nullptr, "OPTIONAL: The minimum value that is ever output"},
        {"Output Max", MemberOffset(&C::m_pOutputMax), nullptr, "OPTIONAL: The maximum value that is ever output"},
    };
    for (const auto& operand : operands) {
        CObjectPointerProperty* property = NewOperandProperty(operand.name, operand.offset, operand.defaultClass);
        property->SetHelpText(operand.help);
        info.AddProperty(property);
    }
    info.AddProperty(new CBoolProperty("Output 0 if input is below input base", MemberOffset(&C::m_bZeroBelowInputBase),
                                       1, 1, true, nullptr));
}

CExpressionIncreaseBy::~CExpressionIncreaseBy() { DestroyOwnFields(); }

void CExpressionIncreaseBy::ResetToDefaults()
{
    // Must come first: the base call creates the default operands that the loop then changes.
    CExpression::ResetToDefaults();
    // Sets the constants among these four to 1; the cast gives null for a missing operand or
    // another class, which is skipped. A step of 1 also matters for Evaluate, which fails on an
    // Input Step of 0.
    for (CExpression* operand : {m_pOutputBase, m_pOutputStep, m_pInputBase, m_pInputStep})
        if (auto* constant = dynamic_cast<CConstant*>(operand)) constant->SetValue(1.0f);
}

bool CExpressionIncreaseBy::Evaluate(CAICharacterProfile* context, float& result)
{
    float outputBase = 0.0f, outputStep = 0.0f, input = 0.0f, inputBase = 0.0f, inputStep = 0.0f;
    if (!EvaluateOperand(m_pOutputBase, context, outputBase) || !EvaluateOperand(m_pOutputStep, context, outputStep) ||
        !EvaluateOperand(m_pInputValue, context, input) || !EvaluateOperand(m_pInputBase, context, inputBase) ||
        !EvaluateOperand(m_pInputStep, context, inputStep))
        return false;
    if (inputStep == 0.0f) return false;
    // The growth is proportional, with no rounding to whole steps. With output base 10, output
    // step 2, input base 1 and input step 4, an input of 5 gives 12 and an input of 3 gives 11.
    float value = outputBase + outputStep * (input - inputBase) / inputStep;
    float bound = 0.0f;
    // A limit that is missing or fails to evaluate is ignored and does not fail the whole. The
    // maximum is applied first, so the minimum wins if they cross: with maximum 10 and minimum 20,
    // a value of 15 becomes 10 and then 20.
    if (EvaluateOperand(m_pOutputMax, context, bound) && value > bound) value = bound;
    if (EvaluateOperand(m_pOutputMin, context, bound) && value < bound) value = bound;
    // Comes after the limits, so the 0 overrides even an Output Min of 5. The tolerance keeps
    // small float errors from counting as below: with a base of 1, an input of 0.995 still gets
    // its normal value, while 0.98 gives 0.
    if (m_bZeroBelowInputBase && input < inputBase - 0.01f) value = 0.0f;
    result = value;
    return true;
}

// Describes the growth as a phrase: constants 10, 2 and 4 read as "10+2 for each", then the input,
// then "+4".
void CExpressionIncreaseBy::Explain(CStr& text, const char* stripWord, unsigned) const
{
    ExplainOperand(m_pOutputBase, text, stripWord, 0);
    text.AppendChar('+');
    ExplainOperand(m_pOutputStep, text, stripWord, 0);
    text.Append(" for each ");
    ExplainOperand(m_pInputValue, text, stripWord, 0);
    text.AppendChar('+');
    ExplainOperand(m_pInputStep, text, stripWord, 0);
    if (m_pOutputMax) {
        text.Append(" max out at ");
        m_pOutputMax->Explain(text, stripWord, 0);
    }
}
