#pragma once
// CUnaryOperator, CBinaryOperator, CTrinaryOperator
//
// The frames of the operator expressions, with one, two or three operands ("Operand1" ...) that
// concrete classes may rename, and labels ("Operator", "OperatorPart1", "OperatorPart2") whose
// text concrete classes set. The binary frame evaluates both operands and combines them
// (`Compute`); it explains as an infix formula, "a+b" without values and "(a+b){5}" with them.
// The trinary frame explains as "a ? b : c" with its two operator texts; with values it uses the
// default of CExpression.
//
// Contract: operands are owned (destroyed, copied and written with the operator); a missing or
// failing operand makes the operator fail.

#include "rpg/script/expressions/Expression.h"

class CUnaryOperator : public CExpression {
    DECLARE_CLASS_INFO(CUnaryOperator)

public:
    ~CUnaryOperator() override;

    CExpression* GetOperand() const { return m_pOperand1; }
    void         SetOperand(CExpression* operand);  // takes ownership, deletes the one held

protected:
    CExpression* m_pOperand1 = nullptr;  // owned
};

class CBinaryOperator : public CExpression {
    DECLARE_CLASS_INFO(CBinaryOperator)

public:
    ~CBinaryOperator() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

    virtual void AppendOperatorText(CStr& text, const char* stripWord) const;
    virtual void Compute(float first, float second, float& result) const = 0;
    // "%g" of the value; truth-valued operators append "true" or "false".
    virtual void AppendResultText(float value, CStr& text) const;

    CExpression* GetOperand1() const { return m_pOperand1; }
    CExpression* GetOperand2() const { return m_pOperand2; }
    // Take ownership and delete the operand held before.
    void SetOperands(CExpression* first, CExpression* second);

protected:
    // The error text when the two values cannot be combined (the evaluation then fails), or
    // null when they can.
    virtual const char* GetComputeError(float first, float second) const;

    CExpression* m_pOperand1 = nullptr;  // owned
    CExpression* m_pOperand2 = nullptr;  // owned
};

class CTrinaryOperator : public CExpression {
    DECLARE_CLASS_INFO(CTrinaryOperator)

public:
    ~CTrinaryOperator() override;

    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

    virtual void AppendOperatorPart1Text(CStr& text, const char* stripWord) const;
    virtual void AppendOperatorPart2Text(CStr& text, const char* stripWord) const;

    // Take ownership and delete the operands held before.
    void SetOperands(CExpression* first, CExpression* second, CExpression* third);

protected:
    // Evaluates the three operands in order, each even after one failed; true when all three
    // were present and succeeded. A value whose operand failed is 0.
    bool EvaluateOperands(CAICharacterProfile* context, float values[3]);
    // Renames the inherited operand properties and sets the two label texts of a concrete class.
    static void RenameParts(CClassInfo& info, const char* operand1, const char* operand2, const char* operand3,
                            const char* part1Label, const char* part2Label);

    CExpression* m_pOperand1 = nullptr;  // owned
    CExpression* m_pOperand2 = nullptr;  // owned
    CExpression* m_pOperand3 = nullptr;  // owned
};

// Sets the text of the label property `name` of a class's descriptor.
void SetLabelText(CClassInfo& info, const char* name, const char* text);
