#pragma once
// The binary operator expressions: arithmetic (CAdd, CSubtract, CMultiply, CDivide), logic
// (CAND, COR, which do not short-circuit) and exact comparisons. Logic and comparisons produce
// -1 or 0 and show "true" or "false" as their explained result. Products and quotients bind
// with precedence 10, everything else with 0. A division by exactly 0 fails and explains as
// "ERROR:DIVISION BY ZERO".

#include "rpg/script/expressions/OperatorFrames.h"

#define EXPRESSION_BINARY_OPERATOR(ClassName, ...)                                          \
    class ClassName : public CBinaryOperator {                                              \
        DECLARE_CLASS_INFO(ClassName)                                                       \
    public:                                                                                 \
        void     AppendOperatorText(CStr& text, const char* stripWord) const override;     \
        void     Compute(float first, float second, float& result) const override;         \
        void     AppendResultText(float value, CStr& text) const override;                 \
        unsigned GetPrecedence() const override;                                            \
        __VA_ARGS__                                                                         \
    };

EXPRESSION_BINARY_OPERATOR(CAdd)
EXPRESSION_BINARY_OPERATOR(CSubtract)
EXPRESSION_BINARY_OPERATOR(CMultiply)
EXPRESSION_BINARY_OPERATOR(CDivide, const char* GetComputeError(float first, float second) const override;)
EXPRESSION_BINARY_OPERATOR(CAND)
EXPRESSION_BINARY_OPERATOR(COR)
EXPRESSION_BINARY_OPERATOR(CIsGreaterThan)
EXPRESSION_BINARY_OPERATOR(CIsGreaterThanOrEqual)
EXPRESSION_BINARY_OPERATOR(CIsLessThan)
EXPRESSION_BINARY_OPERATOR(CIsLessThanOrEqual)
EXPRESSION_BINARY_OPERATOR(CIsEqualTo)
EXPRESSION_BINARY_OPERATOR(CIsNotEqualTo)

#undef EXPRESSION_BINARY_OPERATOR
