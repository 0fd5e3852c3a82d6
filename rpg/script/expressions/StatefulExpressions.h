#pragma once
// The expressions that keep state between evaluations, in properties, so that it is copied,
// reset, written and read with them.
//
// CCacheFirstResult (also read under its older name "CExpressionCacheFirstResult") evaluates its
// operand until that succeeds once and from then on answers the remembered value.
//
// CExpressionEnvelopeLinear moves a value linearly over the game clock from "Start Value"
// towards "End Value" at the absolute "Change Rate Value" per second; a value that passes a bound
// is set onto it, and then the ending behaviour stops it, restarts it from the start or turns
// it back. The first evaluation starts at the start value; each later one advances by the game
// time passed since the previous one.

#include "rpg/script/expressions/OperatorFrames.h"

#include <cstdint>

class CCacheFirstResult : public CUnaryOperator {
    DECLARE_CLASS_INFO(CCacheFirstResult)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;

private:
    bool  m_bHasBeenEvaluated = false;
    float m_CachedValue       = 0.0f;
};

class CExpressionEnvelopeLinear : public CExpression {
    DECLARE_CLASS_INFO(CExpressionEnvelopeLinear)
public:
    ~CExpressionEnvelopeLinear() override;

    // A new envelope over three new constants, never evaluated, heading up.
    static CExpressionEnvelopeLinear* Create(float start, float end, float rate, float currentValue,
                                             std::uint32_t endingBehavior);

    bool Evaluate(CAICharacterProfile* context, float& result) override;
    void Explain(CStr& text, const char* stripWord, unsigned parentPrecedence) const override;

private:
    // The direction that heads from the start towards the end.
    static float DirectionFrom(float start, float end) { return end > start ? 1.0f : -1.0f; }

    CExpression*  m_pStart = nullptr;  // owned
    CExpression*  m_pEnd   = nullptr;  // owned
    CExpression*  m_pRate  = nullptr;  // owned
    std::uint32_t m_nEndingBehavior = 0;
    float         m_CurrentValue = 0.0f;
    float         m_Direction    = 1.0f;
    double        m_LastEvaluationTime = -1.0;
    // The operand values of the last evaluation.
    float         m_LastStart = 0.0f;
    float         m_LastEnd   = 0.0f;
    float         m_LastRate  = 0.0f;
};
