#pragma once
// CExpressionAggregateFunction, CExpressionAggregateFunctionMax, CExpressionAggregateFunctionMin
//
// The largest or smallest of a list of parameters ("Parameters", each a "Parameter"). Empty and
// failing entries are skipped; the function fails when no entry produced a value. Explains as
// "Max(a, b)" / "Min(a, b)". The parameter array lives in the pooled allocator and is owned,
// with its parameters, through the array property.

#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CExpressionAggregateFunction : public CExpression {
    DECLARE_CLASS_INFO(CExpressionAggregateFunction)
public:
    ~CExpressionAggregateFunction() override;

    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

    std::uint32_t GetParameterCount() const { return m_nParameters; }
    // False when entry `index` is empty or its evaluation fails.
    bool EvaluateParameter(CAICharacterProfile* context, std::uint32_t index, float& result);

protected:
    // Evaluates the entries in order; the first value that succeeds is kept, later ones replace
    // it when `replaces` (candidate, kept) says so.
    bool Aggregate(CAICharacterProfile* context, float& result, bool (*replaces)(float, float));

private:
    CExpression** m_pParameters = nullptr;  // owned
    std::uint32_t m_nParameters = 0;
    std::uint32_t m_nCapacity   = 0;
};

class CExpressionAggregateFunctionMax : public CExpressionAggregateFunction {
    DECLARE_CLASS_INFO(CExpressionAggregateFunctionMax)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CExpressionAggregateFunctionMin : public CExpressionAggregateFunction {
    DECLARE_CLASS_INFO(CExpressionAggregateFunctionMin)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};
