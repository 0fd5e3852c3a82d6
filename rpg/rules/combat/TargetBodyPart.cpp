/*
 * Describes the body parts a character can aim at and stores each character's aim and accuracy in
 * its profile. The two choices are dynamic properties, created by RegisterTargetingProperties; the
 * functions that read or write them call it first, so the two global pointers are set before use.
 * A stored body part is an index into the shared list, and readers check it against the current
 * count because the list may differ from the one it was chosen from. ApplyBodyPartCriticalHits
 * takes its index from the roll instead of a profile.
 */
#include "rpg/rules/combat/TargetBodyPart.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/critical/CriticalHitRoll.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kDefaultAccuracy = 0.5f;

CVirtualArrayItemProperty* g_pBodyPartProperty = nullptr;  // borrowed: the profiles' dynamic property
CFloatProperty*            g_pAccuracyProperty = nullptr;  // borrowed: the profiles' dynamic property

}  // namespace

IMPLEMENT_CLASS_INFO(CTargetBodyPart, CObject, 1.0f)

void CTargetBodyPart::RegisterProperties(CClassInfo& info)
{
    using C = CTargetBodyPart;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Art Base File Name", MemberOffset(&C::m_ArtBaseFileName), sizeof(CStr), 1, "",
                                         nullptr));
    // These names are the keys read from the body-part files, so their spelling must match the
    // data.
    const struct {
        const char* name;
        float C::*  member;
    } numbers[] = {{"Ranged Weapon ToHit Penaly", &C::m_fRangedToHitPenalty},
                   {"Ranged Weapon CriticalHit Bonus", &C::m_fRangedCriticalHitBonus},
                   {"Melee Weapon ToHit Penaly", &C::m_fMeleeToHitPenalty},
                   {"Melee Weapon CriticalHit Bonus", &C::m_fMeleeCriticalHitBonus}};
    for (const auto& number : numbers)
        info.AddProperty(new CFloatProperty(number.name, MemberOffset(number.member), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    using A = TProfileArray<CObject*>;
    // The array property reaches count, capacity and data by offsets from the start of the owning
    // object, so each is the array's own offset plus that of the field within it.
    const std::uint32_t rows = MemberOffset(&C::m_CriticalHits);
    auto* table = new CArrayProperty("Critical Hits", rows + offsetof(A, m_nCount), sizeof(A),
                                     rows + offsetof(A, m_nCapacity), rows + offsetof(A, m_pData), rows, true,
                                     new CObjectPointerProperty("Critical Hit", 0, sizeof(CObject*), 1,
                                                                CCriticalHitEffectChance::GetStaticClassInfo(), nullptr,
                                                                nullptr),
                                     1, nullptr);
    table->SetSecondaryName("m_pCriticalHitChanceArray");
    info.AddProperty(table);
}

CTargetBodyPart::~CTargetBodyPart() { DestroyOwnFields(); }

CNamedResourceList<CTargetBodyPart>& GetTargetBodyPartList()
{
    // Built on the first call, so the list exists whenever another function asks for it.
    static CNamedResourceList<CTargetBodyPart> list("TargetBodyPart", nullptr);
    return list;
}

void RegisterTargetingProperties()
{
    // Both properties are created in the same call, so this one pointer tells for both.
    if (g_pBodyPartProperty) return;
    g_pBodyPartProperty = new CVirtualArrayItemProperty("Body Part Targeted", 0, 4, 1, &GetTargetBodyPartList(),
                                                        "Torso", nullptr);
    g_pBodyPartProperty->AddAsDynamicProperty(CAICharacterProfile::GetStaticClassInfo(), 0);
    g_pAccuracyProperty = new CFloatProperty("Attack Accuracy", 0, 4, 1, kDefaultAccuracy, nullptr, 0.0f, 1.0f);
    g_pAccuracyProperty->AddAsDynamicProperty(CAICharacterProfile::GetStaticClassInfo(), 1);
}

std::uint32_t GetTargetedBodyPartIndex(CAICharacterProfile* profile)
{
    RegisterTargetingProperties();
    // A null profile and a profile without a stored choice both fall through to the torso.
    if (const void* chosen = profile ? profile->GetDynamicValue(*g_pBodyPartProperty) : nullptr)
        return *static_cast<const std::uint32_t*>(chosen);
    static SKeptIndex s_Torso;
    return GetTargetBodyPartList().FindKept("Torso", s_Torso, true);
}

void SetTargetedBodyPart(CAICharacterProfile& profile, std::uint32_t index)
{
    RegisterTargetingProperties();
    // Refused before the value is created, so a bad index leaves the profile as it was. With four
    // parts, 0 to 3 are accepted.
    if (index >= GetTargetBodyPartList().GetCount()) return;
    *static_cast<std::uint32_t*>(profile.GetOrCreateDynamicValue(*g_pBodyPartProperty)) = index;
}

CTargetBodyPart* GetTargetedBodyPart(CAICharacterProfile* profile)
{
    CNamedResourceList<CTargetBodyPart>& list = GetTargetBodyPartList();
    // The fallback to entry 0 below needs at least one entry.
    if (list.GetCount() == 0) return nullptr;
    const std::uint32_t index = GetTargetedBodyPartIndex(profile);
    // Also covers a missing "Torso", whose index is not in the list: with four parts, a stored 7
    // reads entry 0.
    return list.GetAt(index < list.GetCount() ? index : 0);
}

float GetAttackAccuracy(const CAICharacterProfile& profile)
{
    RegisterTargetingProperties();
    const void* stored = profile.GetDynamicValue(*g_pAccuracyProperty);
    const float accuracy = stored ? *static_cast<const float*>(stored) : kDefaultAccuracy;
    // Infinities and NaN read as 0.5, while a finite 2 reads as 1. NaN needs its own test because
    // clamp would pass it through.
    return std::isfinite(accuracy) ? std::clamp(accuracy, 0.0f, 1.0f) : kDefaultAccuracy;
}

void SetAttackAccuracy(CAICharacterProfile& profile, float accuracy)
{
    RegisterTargetingProperties();
    // Returning before the value is created keeps the last accuracy. Infinities go on to the clamp
    // and are stored as 0 or 1.
    if (std::isnan(accuracy)) return;
    *static_cast<float*>(profile.GetOrCreateDynamicValue(*g_pAccuracyProperty)) = std::clamp(accuracy, 0.0f, 1.0f);
}

void ApplyBodyPartCriticalHits(CCriticalHitRoll& roll)
{
    CNamedResourceList<CTargetBodyPart>& list = GetTargetBodyPartList();
    if (list.GetCount() == 0) return;
    const CTargetBodyPart* part = list.GetAt(roll.bodyPart < list.GetCount() ? roll.bodyPart : 0);
    if (!part) return;
    // The text is formatted only when this kind of event is logged.
    if (IsEventTypeLogged(kEventTypeCriticalHitVerbose)) {
        CStr text;
        text.Format("Critical Hit Dice Roll=%u", roll.dice);
        CGameEventLog::GetInstance().AddEvent(kEventTypeCriticalHitVerbose, text.GetCString(), nullptr, -1);
    }
    // The loop does not stop at the first match, so overlapping windows can both apply. The cast
    // relies on the "Critical Hits" property, which declares its rows as CCriticalHitEffectChance.
    for (CObject* row : part->GetCriticalHits())
        if (row) static_cast<const CCriticalHitEffectChance*>(row)->Apply(roll);
}
