#pragma once
// CInventoryAdditionAmmountExpression, CInventoryAdditionsNamedExpressionExpression
//
// Expressions inside a magic addition that read the addition: its amount, or the value of one of
// its named description expressions. Each keeps the value of the last binding (SetInventoryAddition,
// run by the addition whenever it is priced); evaluating never fails.
//
// Contract: main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CInventoryAddition;

class CInventoryAdditionAmmountExpression : public CExpression {
    DECLARE_CLASS_INFO(CInventoryAdditionAmmountExpression)

public:
    ~CInventoryAdditionAmmountExpression() override { DestroyOwnFields(); }

    virtual void SetInventoryAddition(const CInventoryAddition& addition);
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    float m_fAmount = 0.0f;  // "Debug/Addition Ammount"
};

class CInventoryAdditionsNamedExpressionExpression : public CExpression {
    DECLARE_CLASS_INFO(CInventoryAdditionsNamedExpressionExpression)

public:
    ~CInventoryAdditionsNamedExpressionExpression() override { DestroyOwnFields(); }

    // Evaluates the addition's named expression without a context; not found keeps the value.
    virtual void SetInventoryAddition(const CInventoryAddition& addition);
    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    std::uint32_t m_nAddition = 0;   // "InventoryAddition": names the expression in explanations
    CStr          m_ExpressionName;  // "Expression Name"
    float         m_fValue = 0.0f;   // "Debug/Value"
};
