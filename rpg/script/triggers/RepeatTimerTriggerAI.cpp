/*
 * Runs an action at fixed or random intervals by counting down in Update. Begin picks the first
 * wait; Update subtracts the time step and, while the countdown is at or below zero, runs the
 * action and adds a fresh interval. Adding to the countdown instead of resetting it carries any
 * overshoot into the next wait.
 */
#include "rpg/script/triggers/RepeatTimerTriggerAI.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps every interval above zero, without which the loop in Update might not end.
constexpr float kShortestInterval = 0.016666668f;  // one sixtieth of a second

}  // namespace

IMPLEMENT_CLASS_INFO(CRepeatTimerTriggerAI, CLayerPartAI, 3.0f)

void CRepeatTimerTriggerAI::RegisterProperties(CClassInfo& info)
{
    using C = CRepeatTimerTriggerAI;
    info.SetCategory("AI/Trigger");
    AddHeldActionProperty(info, "Action", MemberOffset(&C::m_pAction));
    auto* delay = new CFloatProperty("Delay Between Actions", "Seconds", MemberOffset(&C::m_fDelayBetweenActions), 4, 1,
                                     1.0f, nullptr, kShortestInterval, 999999.0f);
    delay->SetDisplayName("Seconds Between Actions");
    info.AddProperty(delay);
    auto* spread = new CFloatProperty("Plus or Minus", "Seconds", MemberOffset(&C::m_fPlusOrMinus), 4, 1, 0.0f,
                                      nullptr, 0.0f, 999999.0f);
    spread->SetDisplayName("Plus or Minus Seconds");
    info.AddProperty(spread);
    info.AddProperty(new CFloatProperty("Seconds Till Next Execute", MemberOffset(&C::m_fSecondsTillNextExecute), 4, 1,
                                        0.0f, nullptr, 0.0f, 0.0f));
}

CRepeatTimerTriggerAI::CRepeatTimerTriggerAI(CAction* action, float delay, float plusOrMinus)
{
    ResetToDefaults();
    m_pAction = action;
    m_fDelayBetweenActions = delay;
    m_fPlusOrMinus = plusOrMinus;
}

void CRepeatTimerTriggerAI::Begin(CLayerPart*)
{
    // Without a spread the countdown is 0 and the action runs on the first update. With delay 2
    // and spread 1 the first wait lies between 0 and 3 seconds.
    m_fSecondsTillNextExecute =
        m_fPlusOrMinus > 0.0f ? g_SecondRandom.RandomFloat(0.0f, m_fDelayBetweenActions + m_fPlusOrMinus) : 0.0f;
}

float CRepeatTimerTriggerAI::NextInterval() const
{
    // Delay 1 and spread 3 would give -2 to 4, so the lower end is raised to one sixtieth. The
    // second max keeps the range from inverting when both settings are tiny.
    const float low = std::max(m_fDelayBetweenActions - m_fPlusOrMinus, kShortestInterval);
    const float high = std::max(m_fDelayBetweenActions + m_fPlusOrMinus, low);
    return g_SecondRandom.RandomFloat(low, high);
}

void CRepeatTimerTriggerAI::Update(CLayerPart* part, float timeStep)
{
    m_fSecondsTillNextExecute -= timeStep;
    if (m_fSecondsTillNextExecute > 0.0f) return;
    // A countdown read back far below zero (or not a number) is overdue by this update only.
    if (!(m_fSecondsTillNextExecute >= -timeStep)) m_fSecondsTillNextExecute = std::min(-timeStep, 0.0f);
    // With a step of 0.1, delay 0.04 and no spread, a countdown of 0 drops to -0.1; three runs
    // bring it to 0.02.
    do {
        ExecuteActionAsTrigger(part->GetMap(), m_pAction, part, part);
        m_fSecondsTillNextExecute += NextInterval();
    } while (m_fSecondsTillNextExecute <= 0.0f);
}
