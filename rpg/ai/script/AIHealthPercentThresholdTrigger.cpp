/*
 * Watches an entity's health percentage and runs the actions of the entries whose rule it meets.
 * Update compares the current percentage with the one from the update before, asks Fires about
 * each usable entry, and stores the current value only after the loop, so the entries are judged
 * against the same pair of numbers.
 */
#include "rpg/ai/script/AIHealthPercentThresholdTrigger.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CHealthPercentThresholdTrigger, CObject, 1.0f)

void CHealthPercentThresholdTrigger::RegisterProperties(CClassInfo& info)
{
    using C = CHealthPercentThresholdTrigger;
    auto* when = new CEnumProperty("When To Trigger", MemberOffset(&C::m_nWhen), 4, 1, kCrossesBelow, nullptr, 0, 3);
    when->AddValueName(kCrossesBelow, "When Health Percent Crosses Below");
    when->AddValueName(kCrossesAbove, "When Health Percent Crosses Above");
    when->AddValueName(kWhileBelow, "Every Update While Health Percent Is Below");
    when->AddValueName(kWhileAbove, "Every Update While Health Percent Is Above");
    info.AddProperty(when);
    info.AddProperty(NewOperandProperty("Health Percent", MemberOffset(&C::m_pPercent), CConstant::GetStaticClassInfo()));
    auto* action = NewActionProperty("Action", MemberOffset(&C::m_pAction));
    action->SetHelpText("Action is triggered when the entity's health percent value meets the When To Trigger criteria");
    info.AddProperty(action);
}

// A crossing counts equality on the previous side only, so one passage fires once. With a
// threshold of 50, going from 60 to 50 does not fire kCrossesBelow, and going on from 50 to 49
// does. A jump from 80 to 10 also fires it. An unknown rule doesn't fire.
bool CHealthPercentThresholdTrigger::Fires(std::uint32_t when, float threshold, float previous, float current)
{
    switch (when) {
    case kCrossesBelow: return previous >= threshold && current < threshold;
    case kCrossesAbove: return previous <= threshold && current > threshold;
    case kWhileBelow: return current < threshold;
    case kWhileAbove: return current > threshold;
    default: return false;
    }
}

IMPLEMENT_CLASS_INFO(CAIHealthPercentThresholdTrigger, CLayerPartAI, 1.0f)

void CAIHealthPercentThresholdTrigger::RegisterProperties(CClassInfo& info)
{
    using C = CAIHealthPercentThresholdTrigger;
    info.SetCategory("AI/Script");
    info.AddProperty(new CFloatProperty("Previous Health Percent", MemberOffset(&C::m_fPrevious), 4, 3, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Previous Health Percent Is Valid", MemberOffset(&C::m_bValid), 1, 3, false,
                                       nullptr));
    info.AddProperty(new CArrayProperty(
        "Health Percent Triggers", MemberOffset(&C::m_nTriggers), 16, MemberOffset(&C::m_nCapacity),
        MemberOffset(&C::m_ppTriggers), MemberOffset(&C::m_ppTriggers), true,
        new CObjectPointerProperty("Health Percent Trigger", 0, sizeof(CObject*), 1,
                                   CHealthPercentThresholdTrigger::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr));
}

void CAIHealthPercentThresholdTrigger::Update(CLayerPart* part, float)
{
    const auto* entity = dynamic_cast<const CEntityDestructable*>(part);
    if (!entity) return;
    const float current = entity->GetHealthFraction() * 100.0f;
    // Without a recorded value, m_fPrevious would be 0 and an entity starting at 100 would seem to
    // cross above a threshold of 50. The "while" rules wait for the second update too.
    if (!m_bValid) {
        m_bValid = 1;
        m_fPrevious = current;
        return;
    }
    // The percentage was read before the loop, so health changed by one entry's action is noticed
    // at the next update, not by the entries that follow.
    for (std::uint32_t i = 0; i < m_nTriggers; ++i) {
        CHealthPercentThresholdTrigger* trigger = m_ppTriggers[i];
        CAICharacterProfile*            context = trigger ? GetExpressionContext(part) : nullptr;
        float                           threshold = 0.0f;
        if (!context || !EvaluateOperand(trigger->m_pPercent, context, threshold)) continue;
        // The map is asked for again for each entry, since an earlier action may have taken the
        // part off it.
        if (CHealthPercentThresholdTrigger::Fires(trigger->m_nWhen, threshold, m_fPrevious, current) && part->GetMap() &&
            trigger->m_pAction)
            trigger->m_pAction->ExecuteFromOwner(part->GetMap(), part, this, part, this, nullptr);
    }
    // Stored even when entries were skipped, so a crossing that happens while a threshold can't be
    // evaluated is not made up for later.
    m_fPrevious = current;
}
