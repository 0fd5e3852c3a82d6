#pragma once
// The unary operator expressions: CExpressionNot (0 for a true operand, else -1),
// CExpressionTruncate (toward zero) and CExpressionRound (to nearest, halves to even), both
// through a saturating 32-bit integer. They explain with the generic description.

#include "rpg/script/expressions/OperatorFrames.h"

class CExpressionNot : public CUnaryOperator {
    DECLARE_CLASS_INFO(CExpressionNot)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CExpressionTruncate : public CUnaryOperator {
    DECLARE_CLASS_INFO(CExpressionTruncate)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CExpressionRound : public CUnaryOperator {
    DECLARE_CLASS_INFO(CExpressionRound)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};
