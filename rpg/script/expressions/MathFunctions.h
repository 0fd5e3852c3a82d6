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

    CExpression* m_pMinimum = nullptr;  // owned
    CExpression* m_pMaximum = nullptr;  // owned
};

class CExpressionRoundDown : public CExpression {
    DECLARE_CLASS_INFO(CExpressionRoundDown)
public:
    ~CExpressionRoundDown() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    CExpression* m_pOperand = nullptr;  // owned
};

class CExpressionScale : public CExpression {
    DECLARE_CLASS_INFO(CExpressionScale)
public:
    ~CExpressionScale() override;

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    CExpression* m_pInput         = nullptr;  // owned
    CExpression* m_pInputMinimum  = nullptr;  // owned
    CExpression* m_pInputMaximum  = nullptr;  // owned
    CExpression* m_pOutputMinimum = nullptr;  // owned
    CExpression* m_pOutputMaximum = nullptr;  // owned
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
    CExpression* m_pOutputBase = nullptr;  // owned
    CExpression* m_pOutputStep = nullptr;  // owned
    CExpression* m_pInputValue = nullptr;  // owned
    CExpression* m_pInputBase  = nullptr;  // owned
    CExpression* m_pInputStep  = nullptr;  // owned
    CExpression* m_pOutputMin  = nullptr;  // owned
    CExpression* m_pOutputMax  = nullptr;  // owned
    bool         m_bZeroBelowInputBase = true;
};
