#pragma once
// CHealthPercentThresholdTrigger, CAIHealthPercentThresholdTrigger
//
// Runs actions when a destructible entity's health percentage (0 to 100) meets an entry's rule
// against the entry's threshold: crossing below or above it between two updates, or every update
// while below or above it. The first update only records the percentage. Thresholds are evaluated
// in the part's script context (GetExpressionContext); entries without a context, an expression,
// an action or a map are skipped. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;
class CExpression;

class CHealthPercentThresholdTrigger : public CObject {
    DECLARE_CLASS_INFO(CHealthPercentThresholdTrigger)

public:
    enum EWhen : std::uint32_t { kCrossesBelow = 0, kCrossesAbove = 1, kWhileBelow = 2, kWhileAbove = 3 };

    ~CHealthPercentThresholdTrigger() override { DestroyOwnFields(); }

    // Whether the rule fires for the threshold and the previous and current percentages.
    static bool Fires(std::uint32_t when, float threshold, float previous, float current);

    std::uint32_t m_nWhen = kCrossesBelow;  // "When To Trigger"
    CExpression*  m_pPercent = nullptr;     // "Health Percent", owned
    CAction*      m_pAction = nullptr;      // "Action", owned
};

class CAIHealthPercentThresholdTrigger : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIHealthPercentThresholdTrigger)

public:
    ~CAIHealthPercentThresholdTrigger() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;

    float        m_fPrevious = 0.0f;  // "Previous Health Percent"
    std::uint8_t m_bValid = 0;        // "Previous Health Percent Is Valid"

    CHealthPercentThresholdTrigger** m_ppTriggers = nullptr;  // "Health Percent Triggers", owned
    std::uint32_t                    m_nTriggers = 0;
    std::uint32_t                    m_nCapacity = 0;
};
