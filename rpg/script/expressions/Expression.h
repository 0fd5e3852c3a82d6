#pragma once
// CExpression, CConstant, CVariable
//
// Expressions are small trees of reflected objects that compute one 32-bit float for a character
// (the context: the character's statistics, possibly null) and can describe themselves as text,
// with or without the values of their parts. A parent owns its operands through object-pointer
// properties, so trees are created, copied, written and read like any other reflected object.
//
// Evaluation reports success through its answer; a failed evaluation leaves the result as it was
// unless a class says otherwise, and never reports anything. A value counts as true when it lies
// at or outside +-0.01; expressions that produce a truth value produce -1 (true) or 0 (false).
// Explanations format numbers with "%g", follow an evaluated part by its value in braces, show a
// missing operand as "??" and wrap an operator in parentheses when it binds less strongly than
// its parent. The strip word is removed from class names in generic descriptions.
//
// Contract: main thread only; expressions that keep state (caches, ramps) change it when
// evaluated.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CAICharacterProfile;
class CObjectPointerProperty;

class CExpression : public CObject {
    DECLARE_CLASS_INFO(CExpression)

public:
    // Computes the value for the context into `result`; false when no value could be produced.
    virtual bool Evaluate(CAICharacterProfile* context, float& result) = 0;
    // Evaluates and appends an explanation showing the values of the parts. The default explains
    // without values and appends "{value}" whatever the outcome.
    virtual bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                                    unsigned parentPrecedence);
    // Appends a description without evaluating anything; the default is the generic one-line
    // description of the object.
    virtual void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const;
    // How strongly the expression's own operator binds (0 for all but products and quotients).
    virtual unsigned GetPrecedence() const { return 0; }

    // The explanation with parent precedence 0.
    void GetDescription(CStr& out, const char* word) const override;

    // 0 for a null expression or a failed evaluation, else the value.
    static float EvaluateOrZero(CExpression* expression, CAICharacterProfile* context);

protected:
    // The generic description of CObject, appended.
    void AppendGenericDescription(CStr& text, const char* stripWord) const;
};

// The truth rule of conditions: true at 0.01 or more and at -0.01 or less.
bool IsTrueValue(float value);
// -1 for true, 0 for false.
inline float TruthValue(bool truth) { return truth ? -1.0f : 0.0f; }
// Appends the value formatted with "%g".
void AppendValue(CStr& text, float value);
// Appends the operand's explanation, or "??" when there is none.
void ExplainOperand(const CExpression* operand, CStr& text, const char* stripWord, unsigned parentPrecedence);
// Evaluates the operand with its explanation; "??" when there is none or when it fails.
bool EvaluateAndExplainOperand(CExpression* operand, CAICharacterProfile* context, float& value, CStr& text,
                               const char* stripWord, unsigned parentPrecedence);
// Evaluates the operand; false when there is none or when it fails.
inline bool EvaluateOperand(CExpression* operand, CAICharacterProfile* context, float& value)
{
    return operand && operand->Evaluate(context, value);
}
// An owning operand property (required class CExpression, in descriptions); `defaultClass` is
// created when the owner is reset to defaults, none when null.
CObjectPointerProperty* NewOperandProperty(const char* name, std::uint32_t fieldOffset,
                                           CClassInfo* defaultClass = nullptr);

class CConstant : public CExpression {
    DECLARE_CLASS_INFO(CConstant)

public:
    CConstant() = default;
    explicit CConstant(float value) : m_Value(value) {}

    float GetValue() const { return m_Value; }
    void  SetValue(float value) { m_Value = value; }

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    float m_Value = 0.0f;
};

// The base of the role-playing variables, which read the character's values from the context.
class CVariable : public CExpression {
    DECLARE_CLASS_INFO(CVariable)
};
