/*
 * The action puts its settings into a fade AI on each target entity, and that AI then writes the
 * entity's fade factor in its own updates. The fade's whole state is four floats on the AI: start,
 * target, time left and total time. An entity that already carries the AI has those floats
 * overwritten, so a new fade replaces the running one instead of competing with it.
 */
#include "rpg/ai/rendering/fading/AIFadeToOpacity.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <algorithm>

namespace {

// The distance and perception fade writes this same factor, so on an entity that carries both AIs
// the later update wins.
constexpr std::uint32_t kScriptFactor = 1;

}  // namespace

IMPLEMENT_CLASS_INFO(CAIFadeToOpacity, CLayerPartAI, 1.0f)

void CAIFadeToOpacity::RegisterProperties(CClassInfo& info)
{
    using C = CAIFadeToOpacity;
    info.SetCategory("AI/Rendering");
    info.AddProperty(new CFloatProperty("m_OpacityToFadeFrom", MemberOffset(&C::m_fFrom), 4, 0, 1.0f, nullptr, 0.0f, 1.0f));
    info.AddProperty(new CFloatProperty("m_OpacityToFadeTo", MemberOffset(&C::m_fTo), 4, 0, 1.0f, nullptr, 0.0f, 1.0f));
    info.AddProperty(new CFloatProperty("m_SecondsRemainingToFade", MemberOffset(&C::m_fRemaining), 4, 0, 1.0f, nullptr,
                                        0.0f, 3.0f));
    info.AddProperty(new CFloatProperty("m_TotalSecondsToFade", MemberOffset(&C::m_fTotal), 4, 0, 1.0f, nullptr, 0.0f,
                                        3.0f));
}

void CAIFadeToOpacity::Update(CLayerPart* part, float timeStep)
{
    // The time left goes on falling below 0 after the end, which keeps later updates in the branch
    // that holds the target.
    m_fRemaining -= timeStep;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    if (m_fRemaining > 0.0f && m_fTotal > 0.0f) {
        // f is the share of time left, so 1 gives the start value and 0 the target. Fading from 1
        // to 0 over 2 seconds with 1 left: f is 0.5 and the factor 0 - 0.5 * (0 - 1) = 0.5.
        const float f = std::max(m_fRemaining / m_fTotal, 0.0001f);
        entity->SetFadeFactor(kScriptFactor, m_fTo - f * (m_fTo - m_fFrom));
    } else {
        entity->SetFadeFactor(kScriptFactor, m_fTo);
    }
}

IMPLEMENT_CLASS_INFO(CFadeToOpacityAction, CAction, 1.0f)

void CFadeToOpacityAction::RegisterProperties(CClassInfo& info)
{
    using C = CFadeToOpacityAction;
    info.SetCategory("Action/Rendering");
    info.AddProperty(new CFloatProperty("Opacity To Fade To", MemberOffset(&C::m_fOpacity), 4, 1, 1.0f, nullptr, 0.0f,
                                        1.0f));
    info.AddProperty(new CFloatProperty("Seconds To Fade", MemberOffset(&C::m_fSeconds), 4, 1, 1.0f, nullptr, 0.0f,
                                        3.0f));
    info.AddProperty(new CTargetNameProperty("Part To Fade", MemberOffset(&C::m_Target), sizeof(CStr), 1, "$Trigger",
                                             nullptr));
}

bool CFadeToOpacityAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CFadeToOpacityAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* entity = AsAnimatedEntity(target);
    if (!entity) return false;
    auto* fade = static_cast<CAIFadeToOpacity*>(entity->FindAI(CAIFadeToOpacity::GetStaticClassInfo(), false));
    const bool made = fade == nullptr;
    if (made) {
        fade = new CAIFadeToOpacity;
        fade->ResetToDefaults();
    }
    // Starting from the current factor avoids a visible jump: a fade stopped at 0.5 goes on from
    // 0.5.
    fade->m_fFrom = entity->GetFadeFactor(kScriptFactor);
    fade->m_fTo = m_fOpacity;
    fade->m_fRemaining = fade->m_fTotal = m_fSeconds;
    // Setting the factor here makes it take effect before the AI's next update.
    if (m_fSeconds == 0.0f) {
        fade->m_fFrom = m_fOpacity;
        entity->SetFadeFactor(kScriptFactor, m_fOpacity);
    }
    // An AI that was found is already on the entity and must not be added twice.
    if (made) entity->AddAI(fade);
    return true;
}
