#include "rpg/script/expressions/Expression.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/VectorProperty.h"

// ---- CExpression ------------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CExpression, CObject, 1.0f)

void CExpression::RegisterProperties(CClassInfo& info) { info.SetCategory("Expression"); }

// Evaluates first, because the braces show what `result` holds afterwards. They are written after
// a failure too, so the caller should pass in a defined value.
bool CExpression::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                                     unsigned parentPrecedence)
{
    const bool evaluated = Evaluate(context, result);
    Explain(text, stripWord, parentPrecedence);
    text.AppendChar('{');
    AppendValue(text, result);
    text.AppendChar('}');
    return evaluated;
}

void CExpression::Explain(CStr& text, const char* stripWord, unsigned) const
{
    AppendGenericDescription(text, stripWord);
}

void CExpression::AppendGenericDescription(CStr& text, const char* stripWord) const
{
    CStr description;
    // The qualified call is essential: a virtual one would reach GetDescription below, which calls
    // Explain, which comes back here without end.
    CObject::GetDescription(description, stripWord);
    text.Append(description);
}

void CExpression::GetDescription(CStr& out, const char* word) const
{
    // The explanation starts at precedence 0, as nothing encloses it.
    CStr explanation;
    Explain(explanation, word, 0);
    out.Append(explanation);
}

float CExpression::EvaluateOrZero(CExpression* expression, CAICharacterProfile* context)
{
    float value = 0.0f;
    // A failed evaluation also counts as 0, whatever it may have left in `value`.
    if (!expression || !expression->Evaluate(context, value)) return 0.0f;
    return value;
}

// ---- shared helpers ---------------------------------------------------------------------------------

bool IsTrueValue(float value) { return value >= 0.01f || value <= -0.01f; }

// With %g up to six significant digits are shown and trailing zeros dropped: 2.0 reads "2" and
// 0.25 reads "0.25".
void AppendValue(CStr& text, float value) { text.AppendFormat("%g", static_cast<double>(value)); }

void ExplainOperand(const CExpression* operand, CStr& text, const char* stripWord, unsigned parentPrecedence)
{
    if (operand)
        operand->Explain(text, stripWord, parentPrecedence);
    else
        text.Append("??");
}

bool EvaluateAndExplainOperand(CExpression* operand, CAICharacterProfile* context, float& value, CStr& text,
                               const char* stripWord, unsigned parentPrecedence)
{
    if (operand && operand->EvaluateAndExplain(context, value, text, stripWord, parentPrecedence)) return true;
    text.Append("??");
    return false;
}

// The offset counts from whatever holds the pointer. The parameter array of the aggregate
// functions passes 0, since each element is the pointer itself.
CObjectPointerProperty* NewOperandProperty(const char* name, std::uint32_t fieldOffset, CClassInfo* defaultClass)
{
    return new CObjectPointerProperty(name, fieldOffset, sizeof(CObject*), 1, CExpression::GetStaticClassInfo(),
                                      defaultClass, nullptr);
}

// ---- CConstant --------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CConstant, CExpression, 1.0f)

void CConstant::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CPlainFloatProperty("Constant Value", MemberOffset(&CConstant::m_Value), 4, 1, 0.0f, nullptr));
}

// Needs no context and cannot fail.
bool CConstant::Evaluate(CAICharacterProfile*, float& result)
{
    result = m_Value;
    return true;
}

// Replaces the inherited form to avoid the braces, with which a constant 5 would read "5{5}".
bool CConstant::EvaluateAndExplain(CAICharacterProfile*, float& result, CStr& text, const char*, unsigned)
{
    result = m_Value;
    AppendValue(text, m_Value);
    return true;
}

void CConstant::Explain(CStr& text, const char*, unsigned) const { AppendValue(text, m_Value); }

// ---- CVariable --------------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CVariable, CExpression, 1.0f)

void CVariable::RegisterProperties(CClassInfo&) {}
