/*
 * Provides expressions whose result depends on earlier evaluations: one keeps the first value it
 * obtains, the other moves a value from a start towards an end as game time passes. The state
 * lives in the object, so all users of one object share one cached value or one running envelope,
 * whatever context they pass.
 */
#include "rpg/script/expressions/StatefulExpressions.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/VectorProperty.h"
#include "rpg/script/envelopes/EndingBehaviors.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cmath>

// ---- CCacheFirstResult ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CCacheFirstResult, CUnaryOperator, 1.0f)

void CCacheFirstResult::RegisterProperties(CClassInfo& info)
{
    info.AddAlias("CExpressionCacheFirstResult");
    info.AddProperty(new CBoolProperty("Debug/Has Been Evaluated", MemberOffset(&CCacheFirstResult::m_bHasBeenEvaluated),
                                       1, 1, false, nullptr));
    info.AddProperty(new CPlainFloatProperty("Debug/Cached Value", MemberOffset(&CCacheFirstResult::m_CachedValue), 4,
                                             1, 0.0f, nullptr));
}

bool CCacheFirstResult::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!m_bHasBeenEvaluated) {
        // A failure leaves the flag clear, so the operand is tried again next time. After a
        // success, later contexts get the value found with the first one.
        if (!EvaluateOperand(m_pOperand1, context, m_CachedValue)) return false;
        m_bHasBeenEvaluated = true;
    }
    result = m_CachedValue;
    return true;
}

// ---- CExpressionEnvelopeLinear ----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CExpressionEnvelopeLinear, CExpression, 1.0f)

void CExpressionEnvelopeLinear::RegisterProperties(CClassInfo& info)
{
    using C = CExpressionEnvelopeLinear;
    CClassInfo* constant = CConstant::GetStaticClassInfo();
    info.AppendCategory("Time Based Functions");
    info.AddProperty(NewOperandProperty("Start Value", MemberOffset(&C::m_pStart), constant));
    info.AddProperty(NewOperandProperty("End Value", MemberOffset(&C::m_pEnd), constant));
    info.AddProperty(NewOperandProperty("Change Rate Value", MemberOffset(&C::m_pRate), constant));
    info.AddProperty(new CVirtualArrayItemProperty("Ending Behavior", MemberOffset(&C::m_nEndingBehavior), 4, 0,
                                                   &GetEndingBehaviorNames(), "Stop at end", nullptr));
    info.AddProperty(new CFloatProperty("Current Value", MemberOffset(&C::m_CurrentValue), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Direction", MemberOffset(&C::m_Direction), 4, 0, 1.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CDoubleProperty("Last Evaluation Simulation Time", MemberOffset(&C::m_LastEvaluationTime), 8,
                                         0, -1.0, nullptr, 0.0, 0.0));
}

CExpressionEnvelopeLinear::~CExpressionEnvelopeLinear() { DestroyOwnFields(); }

// The caller receives the new envelope, which holds the three constants in its own fields.
// `currentValue` lasts until Evaluate meets a negative last time and puts the start value in its
// place.
CExpressionEnvelopeLinear* CExpressionEnvelopeLinear::Create(float start, float end, float rate, float currentValue,
                                                             std::uint32_t endingBehavior)
{
    auto* envelope = new CExpressionEnvelopeLinear;
    envelope->m_pStart = new CConstant(start);
    envelope->m_pEnd = new CConstant(end);
    envelope->m_pRate = new CConstant(rate);
    envelope->m_CurrentValue = currentValue;
    envelope->m_nEndingBehavior = endingBehavior;
    return envelope;
}

bool CExpressionEnvelopeLinear::Evaluate(CAICharacterProfile* context, float& result)
{
    if (!m_pStart || !m_pEnd || !m_pRate) return false;
    // All three are evaluated before any outcome is tested, so one failure does not keep the
    // others from running. Failing returns before the time is stored, and the next success covers
    // the whole gap.
    const bool hasStart = m_pStart->Evaluate(context, m_LastStart);
    const bool hasEnd = m_pEnd->Evaluate(context, m_LastEnd);
    const bool hasRate = m_pRate->Evaluate(context, m_LastRate);
    if (!hasStart || !hasEnd || !hasRate) return false;

    const float start = m_LastStart;
    const float end = m_LastEnd;
    const float rate = std::fabs(m_LastRate);
    const double now = CLayerHolder::GetGameTime();
    // A negative time means the envelope has not run yet; the elapsed time is then 0 and the
    // result is the start value. A later change of start or end does not choose the direction
    // anew.
    if (m_LastEvaluationTime < 0.0) {
        m_CurrentValue = start;
        m_Direction = DirectionFrom(start, end);
        m_LastEvaluationTime = now;
    }
    // Must be taken before the stored time is replaced. A second evaluation at the same game time
    // adds 0.
    const double elapsed = now - m_LastEvaluationTime;
    m_LastEvaluationTime = now;
    m_CurrentValue += static_cast<float>(rate * m_Direction * elapsed);

    // A falling envelope starts above its end: from 10 to 4, `low` is 4 and `high` 10.
    const float low = end > start ? start : end;
    const float high = end > start ? end : start;
    bool atBound = false;
    if (m_CurrentValue > high) {
        m_CurrentValue = high;
        atBound = true;
    } else if (m_CurrentValue < low) {
        m_CurrentValue = low;
        atBound = true;
    }
    // From 0 to 10 at rate 4, 3 seconds give 12, cut to 10 with the excess lost. Reversed, 1
    // second later gives 6; restarted, this same call returns 0; otherwise the value stays at 10,
    // cut back at each evaluation.
    if (atBound) {
        if (m_nEndingBehavior == kRestartFromBeginning) {
            m_CurrentValue = start;
            m_Direction = DirectionFrom(start, end);
        } else if (m_nEndingBehavior == kReverseDirection) {
            m_Direction = -m_Direction;
        }
    }
    result = m_CurrentValue;
    return true;
}

void CExpressionEnvelopeLinear::Explain(CStr& text, const char* stripWord, unsigned) const
{
    text.Append("Envelope(start(");
    // Precedence 0 keeps a binary operand from adding outer brackets, as the text around it
    // already encloses it.
    ExplainOperand(m_pStart, text, stripWord, 0);
    text.Append("), end(");
    ExplainOperand(m_pEnd, text, stripWord, 0);
    text.Append("), change rate(");
    ExplainOperand(m_pRate, text, stripWord, 0);
    // Each case also closes the bracket of the change rate. An unknown behavior reads as stopping,
    // which is how Evaluate treats it.
    switch (m_nEndingBehavior) {
    case kRestartFromBeginning: text.Append("), restarts)"); break;
    case kReverseDirection: text.Append("), reverses)"); break;
    default: text.Append("), stops)"); break;
    }
}
