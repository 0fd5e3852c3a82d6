/*
 * Counts time steps until a set number of seconds has passed; the fade also turns the elapsed
 * share into a fade factor at each step. Both test the time before adding to it, so the update
 * that reaches the limit still answers true and the next one finishes.
 */
#include "rpg/world/behaviors/EntityBehaviorWait.h"

#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CEntityBehaviorWait, CEntityBehavior, 1.0f)
IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBehaviorTransition, CEntityBehaviorWait, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorFade, CEntityBehaviorTransition, 2.0f)

void CEntityBehaviorWait::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorWait;
    info.AddProperty(new CFloatProperty("Num Seconds", "Seconds", MemberOffset(&C::m_fNumSeconds), 4, 1, 1.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Seconds Have Transitioned", "Seconds", MemberOffset(&C::m_fSecondsElapsed), 4,
                                        1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CEntityBehaviorTransition::RegisterProperties(CClassInfo& info)
{
    auto* direction = new CEnumProperty("Transition In Or Out", MemberOffset(&CEntityBehaviorTransition::m_nDirection),
                                        4, 1, TransitionDirection::kIn, nullptr, 0, 0);
    direction->AddValueName(TransitionDirection::kIn, "Transition In");
    direction->AddValueName(TransitionDirection::kOut, "Transition Out");
    info.AddProperty(direction);
}

void CEntityBehaviorFade::RegisterProperties(CClassInfo&) {}

bool CEntityBehaviorWait::Update(float timeStep, CEntityAnimated*)
{
    // With 1 second and steps of 0.4, three updates answer true and bring the time to 1.2; the
    // fourth answers false.
    if (m_fSecondsElapsed >= m_fNumSeconds) return false;
    m_fSecondsElapsed += timeStep;
    return true;
}

bool CEntityBehaviorFade::Update(float timeStep, CEntityAnimated* entity)
{
    // Also guards the division below: with 0 seconds it finishes here, and the fade factor is not
    // touched.
    if (m_fSecondsElapsed >= m_fNumSeconds) return false;
    m_fSecondsElapsed += timeStep;
    // The last step usually overshoots, say 1.2 of 1 second; the limit makes the fade end at
    // exactly 1, or 0 when fading out.
    float factor = std::min(m_fSecondsElapsed / m_fNumSeconds, 1.0f);
    if (m_nDirection == TransitionDirection::kOut) factor = 1.0f - factor;
    entity->SetFadeFactor(1, factor);
    return true;
}
