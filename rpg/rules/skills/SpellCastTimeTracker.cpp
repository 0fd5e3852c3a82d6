/*
 * Keeps, for each part, the game time from which each skill may be cast again, in an array indexed
 * like the skill list. The tracker is attached to its part as a dynamic property when first asked
 * for. The times are absolute, so nothing has to count them down; the methods reach them through
 * Entry, which grows the array on demand.
 */
#include "rpg/rules/skills/SpellCastTimeTracker.h"

#include "rpg/content/profile/ProfileArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SkillMessages.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>

namespace {

// Set when the class registers its properties, which must come before Entry first resizes an
// array.
CArrayProperty*         g_pTimesProperty = nullptr;    // borrowed: the class's own
CObjectPointerProperty* g_pTrackerProperty = nullptr;  // borrowed: CLayerPart's dynamic property

}  // namespace

IMPLEMENT_CLASS_INFO(CSpellCastTimeTracker, CObject, 1.0f)

void CSpellCastTimeTracker::RegisterProperties(CClassInfo& info)
{
    using C = CSpellCastTimeTracker;
    g_pTimesProperty = ProfileArrayProperty<float>(
        "Next Available Cast Times", MemberOffset(&C::m_NextAvailableCastTimes),
        new CFloatProperty("Next Available Cast Time", 0, 4, 1, 0.0f, nullptr, 0.0f, 0.0f), 1, nullptr);
    info.AddProperty(g_pTimesProperty);
}

void CSpellCastTimeTracker::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    // A NaN would fail each comparison below, so the skill could not be cast and DisableUntil
    // could not replace the value; infinity would block it for good.
    for (std::uint32_t i = 0; i < m_NextAvailableCastTimes.GetCount(); ++i)
        if (!std::isfinite(m_NextAvailableCastTimes[i])) m_NextAvailableCastTimes[i] = 0.0f;
}

float* CSpellCastTimeTracker::Entry(std::uint32_t skill)
{
    const std::uint32_t skills = GetSkillDescriptionList().GetCount();
    // Callers take null as no restriction: an index past the list is castable, with no time
    // remaining.
    if (skill >= skills) return nullptr;
    // Grows to the whole skill count at once. The returned pointer is for immediate use, since a
    // later resize may move the array.
    if (m_NextAvailableCastTimes.GetCount() < skills) g_pTimesProperty->Resize(this, skills);
    return &m_NextAvailableCastTimes[skill];
}

bool CSpellCastTimeTracker::CanCastWithin(std::uint32_t skill, float seconds)
{
    const float* next = Entry(skill);
    // With a next time of 12 at game time 10, a window of 2 seconds allows the cast and a window
    // of 1 does not.
    return !next || *next <= CLayerHolder::GetGameTime() + seconds;
}

float CSpellCastTimeTracker::GetRemainingTime(std::uint32_t skill)
{
    const float* next = Entry(skill);
    return next ? std::max(0.0f, static_cast<float>(*next - CLayerHolder::GetGameTime())) : 0.0f;
}

void CSpellCastTimeTracker::DisableUntil(std::uint32_t skill, double until)
{
    float* next = Entry(skill);
    // Only ever extends a block: a request for 8 leaves a stored 12 alone. AllowNow is the way to
    // shorten one.
    if (next && *next < until) *next = static_cast<float>(until);
}

void CSpellCastTimeTracker::AllowNow(std::uint32_t skill)
{
    if (float* next = Entry(skill)) *next = static_cast<float>(CLayerHolder::GetGameTime());
}

void RegisterSpellCastTimeTrackerProperty()
{
    // Keeps repeated calls from adding the property to the part class twice.
    if (g_pTrackerProperty) return;
    g_pTrackerProperty = new CObjectPointerProperty("Spell Cast Time Tracker", 0, sizeof(CObject*), 1,
                                                    CSpellCastTimeTracker::GetStaticClassInfo(), nullptr, nullptr);
    g_pTrackerProperty->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
}

CSpellCastTimeTracker* GetSpellCastTimeTracker(CLayerPart* part)
{
    if (!part) return nullptr;
    RegisterSpellCastTimeTrackerProperty();
    if (CObject* held = g_pTrackerProperty->GetDynamicValue(*part)) return static_cast<CSpellCastTimeTracker*>(held);
    // Even a mere query attaches a tracker, so the result is null only for a null part.
    auto* tracker = new CSpellCastTimeTracker;
    tracker->ResetToDefaults();
    g_pTrackerProperty->SetDynamicValue(*part, tracker);
    return tracker;
}

float GetSpellDuration(std::uint32_t skill, CAICharacterProfile* profile)
{
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    CSkillDescription*     description = skill < skills.GetCount() ? skills.GetAt(skill) : nullptr;
    if (!description) return 0.0f;
    CGetSpellDurationMessage duration(profile);
    description->HandleMessage(&duration);
    // Stays 0 when no plug-in answers, which a caller cannot tell from an unknown skill.
    return duration.m_fValue;
}
