/*
 * Holds what operators with one, two or three operands share: owning the operands, registering
 * them as properties, evaluating them and writing them as a formula. Concrete operators supply the
 * precedence, the operator text and the calculation. Binary evaluation asks for an error before it
 * computes, whereas the trinary frame only gathers the operand values for its subclass. The label
 * texts belong to the properties and are separate from the operator text in the formulas.
 */
#include "rpg/script/expressions/OperatorFrames.h"

#include "rpg/core/properties/LabelProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"

namespace {

void Replace(CExpression*& slot, CExpression* operand)
{
    // Setting the operand already held must not delete it, or the slot would keep a dead pointer.
    // Null empties the slot.
    if (slot != operand) delete slot;
    slot = operand;
}

}  // namespace

void SetLabelText(CClassInfo& info, const char* name, const char* text)
{
    // Neither the lookup nor the cast is checked, so `name` must be a label property already
    // registered in `info`.
    static_cast<CLabelProperty*>(info.FindProperty(name))->SetText(text);
}

// ---- CUnaryOperator ---------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CUnaryOperator, CExpression, 1.0f)

void CUnaryOperator::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Operand1", MemberOffset(&CUnaryOperator::m_pOperand1)));
}

CUnaryOperator::~CUnaryOperator() { DestroyOwnFields(); }

void CUnaryOperator::SetOperand(CExpression* operand) { Replace(m_pOperand1, operand); }

// ---- CBinaryOperator --------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CBinaryOperator, CExpression, 1.0f)

void CBinaryOperator::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Operand1", MemberOffset(&CBinaryOperator::m_pOperand1)));
    info.AddProperty(new CLabelProperty("Operator", "undefined"));
    info.AddProperty(NewOperandProperty("Operand2", MemberOffset(&CBinaryOperator::m_pOperand2)));
}

CBinaryOperator::~CBinaryOperator() { DestroyOwnFields(); }

// Each slot is handled by itself, so the operands must be different objects and neither may be
// held by the other slot.
void CBinaryOperator::SetOperands(CExpression* first, CExpression* second)
{
    Replace(m_pOperand1, first);
    Replace(m_pOperand2, second);
}

// Accepts every pair of values; an operator with forbidden pairs overrides it.
const char* CBinaryOperator::GetComputeError(float, float) const { return nullptr; }

bool CBinaryOperator::Evaluate(CAICharacterProfile* context, float& result)
{
    float first = 0.0f;
    float second = 0.0f;
    // The second operand is not evaluated once the first has failed, so one that keeps state does
    // not advance then.
    if (!EvaluateOperand(m_pOperand1, context, first) || !EvaluateOperand(m_pOperand2, context, second)) return false;
    if (GetComputeError(first, second)) return false;
    Compute(first, second, result);
    return true;
}

bool CBinaryOperator::EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text,
                                         const char* stripWord, unsigned parentPrecedence)
{
    const bool parenthesised = GetPrecedence() < parentPrecedence;
    if (parenthesised) text.AppendChar('(');
    // This pair is written whatever the precedence, because the value in braces belongs to the
    // whole formula. Adding 2 and 3 gives "(2+3){5}", or "((2+3){5})" under a parent of higher
    // precedence.
    text.AppendChar('(');
    float first = 0.0f;
    float second = 0.0f;
    if (!EvaluateAndExplainOperand(m_pOperand1, context, first, text, stripWord, parentPrecedence)) return false;
    AppendOperatorText(text, stripWord);
    if (!EvaluateAndExplainOperand(m_pOperand2, context, second, text, stripWord, parentPrecedence)) return false;
    // Checked before `Compute`, which therefore never sees a refused pair from here. The error
    // follows the second operand and the text ends there, without a result.
    if (const char* error = GetComputeError(first, second)) {
        text.Append(error);
        return false;
    }
    text.AppendChar(')');
    Compute(first, second, result);
    text.AppendChar('{');
    AppendResultText(result, text);
    text.AppendChar('}');
    if (parenthesised) text.AppendChar(')');
    return true;
}

void CBinaryOperator::Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const
{
    const unsigned precedence = GetPrecedence();
    // Equal precedence adds no brackets: an operator of precedence 1 is bracketed under a parent
    // of 2, but not under a parent of 1.
    const bool parenthesised = precedence < parentPrecedence;
    if (parenthesised) text.AppendChar('(');
    ExplainOperand(m_pOperand1, text, stripWord, precedence);
    AppendOperatorText(text, stripWord);
    ExplainOperand(m_pOperand2, text, stripWord, precedence);
    if (parenthesised) text.AppendChar(')');
}

// Not pure virtual, so an operator that does not override it still builds and shows this text in
// its formula.
void CBinaryOperator::AppendOperatorText(CStr& text, const char*) const { text.Append("UNDEFINED OPERATOR"); }

void CBinaryOperator::AppendResultText(float value, CStr& text) const { AppendValue(text, value); }

// ---- CTrinaryOperator -------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CTrinaryOperator, CExpression, 1.0f)

void CTrinaryOperator::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewOperandProperty("Operand1", MemberOffset(&CTrinaryOperator::m_pOperand1)));
    info.AddProperty(new CLabelProperty("OperatorPart1", "undefined"));
    info.AddProperty(NewOperandProperty("Operand2", MemberOffset(&CTrinaryOperator::m_pOperand2)));
    info.AddProperty(new CLabelProperty("OperatorPart2", "undefined"));
    info.AddProperty(NewOperandProperty("Operand3", MemberOffset(&CTrinaryOperator::m_pOperand3)));
}

CTrinaryOperator::~CTrinaryOperator() { DestroyOwnFields(); }

void CTrinaryOperator::SetOperands(CExpression* first, CExpression* second, CExpression* third)
{
    Replace(m_pOperand1, first);
    Replace(m_pOperand2, second);
    Replace(m_pOperand3, third);
}

// Finds the operands by their inherited names, which this call replaces, so a descriptor takes it
// once, after the inherited properties are in it.
void CTrinaryOperator::RenameParts(CClassInfo& info, const char* operand1, const char* operand2,
                                   const char* operand3, const char* part1Label, const char* part2Label)
{
    // The descriptor holds its own copies of the inherited properties, and nothing has looked a
    // name up in it yet, so renaming here leaves the frame and its other subclasses alone.
    info.FindProperty("Operand1")->SetName(operand1);
    info.FindProperty("Operand2")->SetName(operand2);
    info.FindProperty("Operand3")->SetName(operand3);
    SetLabelText(info, "OperatorPart1", part1Label);
    SetLabelText(info, "OperatorPart2", part2Label);
}

// Going on after a failure lets operands with state advance together and leaves the values that
// succeeded usable by the subclass, even when the result is false.
bool CTrinaryOperator::EvaluateOperands(CAICharacterProfile* context, float values[3])
{
    CExpression* const operands[3] = {m_pOperand1, m_pOperand2, m_pOperand3};
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        values[i] = 0.0f;
        if (!EvaluateOperand(operands[i], context, values[i])) {
            // A failing operand may have written to its value before it gave up, so the zero is
            // set again.
            values[i] = 0.0f;
            all = false;
        }
    }
    return all;
}

void CTrinaryOperator::Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const
{
    const unsigned precedence = GetPrecedence();
    const bool parenthesised = precedence < parentPrecedence;
    if (parenthesised) text.AppendChar('(');
    ExplainOperand(m_pOperand1, text, stripWord, precedence);
    AppendOperatorPart1Text(text, stripWord);
    ExplainOperand(m_pOperand2, text, stripWord, precedence);
    AppendOperatorPart2Text(text, stripWord);
    ExplainOperand(m_pOperand3, text, stripWord, precedence);
    if (parenthesised) text.AppendChar(')');
}

void CTrinaryOperator::AppendOperatorPart1Text(CStr& text, const char*) const { text.Append("UNDEFINED OPERATOR"); }

void CTrinaryOperator::AppendOperatorPart2Text(CStr& text, const char*) const { text.Append("UNDEFINED OPERATOR"); }
