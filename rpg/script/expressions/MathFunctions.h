#pragma once
// The function expressions of one value or range: CRandom (a number in [minimum, maximum), or an
// end of the range by the global evaluation mode), CExpressionRoundDown (the floor),
// CExpressionScale (a linear map from one range to another, not clamped) and
// CExpressionIncreaseBy (an output that grows by a step for each input step, with optional
// bounds, for values that grow with a skill).

#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CRandom : public CExpression {
    DECLARE_CLASS_INFO(CRandom)
public:
    // 0: every CRandom produces its minimum, 1: its maximum, anything else: a random number.
    static std::int32_t s_EvaluationMode;

    ~CRandom() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    bool EvaluateAndExplain(CAICharacterProfile* context, float& result, CStr& text, const char* stripWord,
                            unsigned parentPrecedence) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    static float Draw(float minimum, float maximum);

    CExpression* m_pMinimum = nullptr;
    CExpression* m_pMaximum = nullptr;
};

class CExpressionRoundDown : public CExpression {
    DECLARE_CLASS_INFO(CExpressionRoundDown)
public:
    ~CExpressionRoundDown() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    CExpression* m_pOperand = nullptr;
};

class CExpressionScale : public CExpression {
    DECLARE_CLASS_INFO(CExpressionScale)
public:
    ~CExpressionScale() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    CExpression* m_pInput         = nullptr;
    CExpression* m_pInputMinimum  = nullptr;
    CExpression* m_pInputMaximum  = nullptr;
    CExpression* m_pOutputMinimum = nullptr;
    CExpression* m_pOutputMaximum = nullptr;
};

class CExpressionIncreaseBy : public CExpression {
    DECLARE_CLASS_INFO(CExpressionIncreaseBy)
public:
    ~CExpressionIncreaseBy() override;

    // The defaults of every property, then 1 in the four constants of bases and steps.
    void ResetToDefaults() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    CExpression* m_pOutputBase = nullptr;
    CExpression* m_pOutputStep = nullptr;
    CExpression* m_pInputValue = nullptr;
    CExpression* m_pInputBase  = nullptr;
    CExpression* m_pInputStep  = nullptr;
    CExpression* m_pOutputMin  = nullptr;
    CExpression* m_pOutputMax  = nullptr;
    bool         m_bZeroBelowInputBase = true;
};
