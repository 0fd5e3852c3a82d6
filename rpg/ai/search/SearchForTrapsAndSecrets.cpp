/*
 * Runs a character's search as a repeating one-second timer and keeps the skill settings that
 * shape it. Registration creates two properties and stores pointers to them, which the getters
 * later use as keys to read a skill's values. SetSearching only flips a flag on an AI; Update does
 * the sending, using the radius from the skill, and DrawDebug reads the same timer and radius to
 * show it.
 */
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

constexpr float kVerticalRatio = 0.71276593f;
// DrawDebug multiplies by 5, which is 1 / 0.2, so that factor must change together with this
// value.
constexpr float kGrowSeconds = 0.2f;

// Both stay null until AddSecretSearchProperties has run.
CFloatProperty* g_pRadiusProperty = nullptr;
CFloatProperty* g_pTimeUnitProperty = nullptr;

// The fallback is returned when the property is null or the skill holds no value for it. The
// stored value is read as a float, so only float properties may be passed.
float DynamicFloat(const CSkillDescription& skill, const CFloatProperty* property, float fallback)
{
    CSkillDescription::GetStaticClassInfo();  // registers the properties
    const void* value = property ? skill.GetDynamicValue(*property) : nullptr;
    return value ? *static_cast<const float*>(value) : fallback;
}

}  // namespace

std::uint32_t CRevealTrapsAndSecretsMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CRevealTrapsAndSecretsMessage");
    return id;
}

void AddSecretSearchProperties(CClassInfo& skillClass)
{
    // The default of 400 is repeated as a fallback in GetSecretSearchRadius, Update and DrawDebug,
    // and these must stay equal. The offset is 0 because the value is kept as a dynamic property
    // and not in a member of the skill.
    g_pRadiusProperty = new CFloatProperty("Secret Search Radius", "Pixels", 0, 4, 1, 400.0f, nullptr, 0.0f, 1e11f);
    g_pRadiusProperty->AddAsDynamicProperty(&skillClass, 0);
    g_pTimeUnitProperty = new CFloatProperty("Search For Secrets Skill Time Unit", "Seconds", 0, 4, 1, 10.0f, nullptr,
                                             0.01f, 1e11f);
    g_pTimeUnitProperty->AddAsDynamicProperty(
        &skillClass, 0,
        "The value of the \"Find Traps\" skill is interpreted to mean the percentage chance you will find a trap "
        "within X seconds.  This property specifies the value of X.  \n\nIf this property is set to 10 and the "
        "player's find trap skill has a value of 50 then the player will have a 50% chance of finding a trap with 10 "
        "seconds. (assuming a hidden trap is within the search radius of the player)");
}

std::uint32_t GetFindTrapsSkillIndex()
{
    // The index is kept for the rest of the run, so it stays valid only as long as the skill list
    // keeps its order.
    static const std::uint32_t index = GetSkillDescriptionList().FindOrReport("Find Traps Secret Doors", 0);
    return index;
}

float GetSecretSearchRadius(const CSkillDescription& skill) { return DynamicFloat(skill, g_pRadiusProperty, 400.0f); }
float GetSecretSearchTimeUnit(const CSkillDescription& skill)
{
    return DynamicFloat(skill, g_pTimeUnitProperty, 10.0f);
}

IMPLEMENT_CLASS_INFO(CAISearchForTrapsAndSecrets, CLayerPartAI, 0.0f)

void CAISearchForTrapsAndSecrets::RegisterProperties(CClassInfo& info)
{
    using C = CAISearchForTrapsAndSecrets;
    info.AddProperty(new CBoolProperty("Debug/Is Searching", MemberOffset(&C::m_bIsSearching), 1, 0, false, nullptr));
    info.AddProperty(new CFloatProperty("Debug/Seconds Until Next Search", MemberOffset(&C::m_fSecondsUntilNextSearch),
                                        4, 0, 0.0f, nullptr, -1e11f, 1e11f));
}

CAISearchForTrapsAndSecrets* CAISearchForTrapsAndSecrets::Find(CLayerPart* part)
{
    // The cast is sound because FindAI was asked for this very class.
    return part ? static_cast<CAISearchForTrapsAndSecrets*>(part->FindAI(GetStaticClassInfo(), false)) : nullptr;
}

bool CAISearchForTrapsAndSecrets::IsSearching(CLayerPart* part)
{
    const CAISearchForTrapsAndSecrets* ai = Find(part);
    return ai && ai->m_bIsSearching;
}

void CAISearchForTrapsAndSecrets::SetSearching(CLayerPart* part, bool on)
{
    // A part without a search AI counts as not searching, so switching it off returns here and no
    // AI is created for it.
    if (!part || IsSearching(part) == on) return;
    CAISearchForTrapsAndSecrets* ai = Find(part);
    if (!ai) {
        ai = new CAISearchForTrapsAndSecrets;
        ai->ResetToDefaults();
        part->AddAI(ai);
    }
    ai->m_bIsSearching = on;
}

void CAISearchForTrapsAndSecrets::StopSearching(CLayerPart* part)
{
    // The AI stays attached with its timer, ready for the next SetSearching.
    if (CAISearchForTrapsAndSecrets* ai = Find(part)) ai->m_bIsSearching = 0;
}

void CAISearchForTrapsAndSecrets::Update(CLayerPart* part, float timeStep)
{
    // The timer also runs while the search is off. Switching off and on again within a second
    // therefore does not bring the next search forward.
    m_fSecondsUntilNextSearch -= timeStep;
    if (m_fSecondsUntilNextSearch > 0.0f) return;
    if (!m_bIsSearching) {
        // Holding the idle timer at 0 stops it from sinking further, which would otherwise cause a
        // burst of searches on switching on. It also makes the first search happen on the next
        // update.
        m_fSecondsUntilNextSearch = 0.0f;
        return;
    }
    CLayer* map = part ? part->GetMap() : nullptr;
    if (map) {
        // The message covers 1 second, the same as the timer's interval; the two have to change
        // together.
        CRevealTrapsAndSecretsMessage message(part, 1.0f);
        SFloatPoint centre{};
        part->GetMapPosition(centre);
        const CSkillDescription* skill = GetSkillDescriptionList().GetAt(GetFindTrapsSkillIndex());
        const float radius = skill ? GetSecretSearchRadius(*skill) : 400.0f;
        map->SendMessageToPartsInRadius(&message, centre, radius, LayerPartFlags::kActive, 0, 0);
    }
    // Adding 1 instead of setting 1 keeps the overshoot, so the average stays at one search a
    // second: a timer at 0.05 with a step of 0.1 falls to -0.05 and restarts at 0.95. After a step
    // of several seconds, the following updates each search until the timer is positive again. It
    // advances without a map too.
    m_fSecondsUntilNextSearch += 1.0f;
}

void CAISearchForTrapsAndSecrets::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!m_bIsSearching || !part || !frame) return;
    static const CColor colour(25, 205, 25, 255);
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(GetFindTrapsSkillIndex());
    const float radius = skill ? GetSecretSearchRadius(*skill) : 400.0f;
    const FloatPoint centre = part->GetMapPosition();
    DrawDebugEllipse(*frame, centre, radius, kVerticalRatio, colour);
    // The time since the last search sets the size of the second ellipse: 0.1 s gives 1 - 0.1 * 5,
    // half the radius, and at 0.2 s it would reach the full ellipse and is no longer drawn. Before
    // the first search the timer is 0, which reads as 1 second, so nothing grows yet.
    const float since = 1.0f - m_fSecondsUntilNextSearch;
    if (since < kGrowSeconds)
        DrawDebugEllipse(*frame, centre, radius * (1.0f - (kGrowSeconds - since) * 5.0f), kVerticalRatio, colour);
}
