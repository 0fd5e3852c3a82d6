/*
 * Reduces a list of parameter expressions to a single value. Max and Min hand Aggregate a
 * comparison, and it evaluates the entries in order through EvaluateParameter and keeps the
 * preferred value. Explain writes the same list as a function call. The array property describes
 * the pointer, count and capacity, and the destructor releases them.
 */
#include "rpg/script/expressions/AggregateFunctions.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CExpressionAggregateFunction, CExpression, 1.0f)

void CExpressionAggregateFunction::RegisterProperties(CClassInfo& info)
{
    // The size is that of the pointer plus 8 bytes for the two 32-bit counts, so it has to change
    // if those fields do.
    info.AddProperty(new CArrayProperty(
        "Parameters", MemberOffset(&CExpressionAggregateFunction::m_nParameters), sizeof(CExpression**) + 8,
        MemberOffset(&CExpressionAggregateFunction::m_nCapacity),
        MemberOffset(&CExpressionAggregateFunction::m_pParameters),
        MemberOffset(&CExpressionAggregateFunction::m_pParameters), true,
        NewOperandProperty("Parameter", 0), 1, nullptr));
}

// Called from this destructor because the array fields still exist at this point.
CExpressionAggregateFunction::~CExpressionAggregateFunction() { DestroyOwnFields(); }

bool CExpressionAggregateFunction::EvaluateParameter(CAICharacterProfile* context, std::uint32_t index, float& result)
{
    // The index is tested first, so an index past the end fails before the array is read.
    return index < m_nParameters && EvaluateOperand(m_pParameters[index], context, result);
}

bool CExpressionAggregateFunction::Aggregate(CAICharacterProfile* context, float& result,
                                             bool (*replaces)(float, float))
{
    // A separate flag is needed because 0 is a possible value: for Max of -5 and -3, starting from
    // a kept 0 would wrongly give 0 and not -3. `result` stays unwritten when no entry succeeds.
    bool found = false;
    float kept = 0.0f;
    for (std::uint32_t i = 0; i < m_nParameters; ++i) {
        float value = 0.0f;
        if (!EvaluateParameter(context, i, value)) continue;
        if (!found || replaces(value, kept)) kept = value;
        found = true;
    }
    if (found) result = kept;
    return found;
}

void CExpressionAggregateFunction::Explain(CStr& text, const char* stripWord, unsigned) const
{
    CStr name;
    // Leaves the part of the class name that tells the functions apart, such as "Max", so renaming
    // a class changes the text.
    GetClassInfo()->GetShortNameWithout(name, "ExpressionAggregateFunction");
    text.Append(name);
    text.AppendChar('(');
    bool first = true;
    for (std::uint32_t i = 0; i < m_nParameters; ++i) {
        if (!m_pParameters[i]) continue;
        // Goes by what was written and not by the index: if entry 0 is empty, entry 1 must not
        // start with a comma.
        if (!first) text.Append(", ");
        m_pParameters[i]->Explain(text, stripWord, 0);
        first = false;
    }
    text.AppendChar(')');
}

IMPLEMENT_CLASS_INFO(CExpressionAggregateFunctionMax, CExpressionAggregateFunction, 1.0f)
void CExpressionAggregateFunctionMax::RegisterProperties(CClassInfo& info) { info.AppendCategory("Math"); }

bool CExpressionAggregateFunctionMax::Evaluate(CAICharacterProfile* context, float& result)
{
    // The lambda captures nothing, so it converts to the plain function pointer that Aggregate
    // takes. Being strict, it keeps the earlier of two equal values.
    return Aggregate(context, result, [](float candidate, float kept) { return candidate > kept; });
}

IMPLEMENT_CLASS_INFO(CExpressionAggregateFunctionMin, CExpressionAggregateFunction, 1.0f)
void CExpressionAggregateFunctionMin::RegisterProperties(CClassInfo& info) { info.AppendCategory("Math"); }

bool CExpressionAggregateFunctionMin::Evaluate(CAICharacterProfile* context, float& result)
{
    return Aggregate(context, result, [](float candidate, float kept) { return candidate < kept; });
}
