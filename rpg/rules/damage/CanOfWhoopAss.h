#pragma once
// CCanOfWhoopAss, the damage bundle of one blow, and whole-point rounding
//
// An attack gathers its damage here: one amount per damage type (indexed by the damage-type
// list, sized to it when the bundle is reset), the over-time damages to hand to the victim, and
// the "plus damage" of the hit-or-miss roll with the type that receives it (0: none chosen; when
// damages are added, the type with the largest amount, the first on ties). The bundle also keeps
// the hit margin of the attack's hit-or-miss test (kEvaded: the blow was evaded).
//
// Contract: the bundle owns its over-time copies. A damage type outside the per-type array adds
// nothing. Amounts that are no finite number or beyond 32 bits saturate when rounded. Main
// thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAICharacterProfile;
class CQURNDamage;
class CQURNDamageOverTime;
class CStr;

// Whole-point rounding of every damage step: values strictly between 0 and 1 (or -1 and 0) are
// 1 (or -1), others the nearest whole number, halves to the even neighbour.
inline float RoundToDamagePoints(float value)
{
    if (value > 0.0f && value < 1.0f) return 1.0f;
    if (value < 0.0f && value > -1.0f) return -1.0f;
    return static_cast<float>(RoundToInt32(value));
}

class CCanOfWhoopAss : public CObject {
    DECLARE_CLASS_INFO(CCanOfWhoopAss)

public:
    static constexpr float kEvaded = -9e9f;

    CCanOfWhoopAss();
    ~CCanOfWhoopAss() override;

    void ResetToDefaults() override;

    // Adds the damages (CQURNDamage entries; others and nulls are skipped) evaluated in the
    // context; over-time damages are kept as copies instead. Then picks the plus damage's type
    // when it has none yet.
    void AddDamages(CObject* const* damages, std::uint32_t count, CAICharacterProfile* context);
    void SetAdditionalDamage(float value);
    // Appends "(3 Cold, 12 Fire)": every type above 0 in list order; nothing when none is.
    void AppendDamageTypesText(CStr& text) const;

    std::uint32_t GetDamageTypeCount() const { return m_WhoopForEachDamageTypeArray.GetCount(); }
    float         GetDamage(std::uint32_t type) const;  // 0 outside the array
    void          SetDamage(std::uint32_t type, float amount);  // nothing outside the array
    float         GetAdditionalDamage() const { return m_fAdditionalDamage; }
    std::uint32_t GetAdditionalDamageType() const { return m_nAdditionalDamageType; }
    bool          IsHitOrMissDetermined() const { return m_bHitOrMissDetermined != 0; }
    void          SetHitOrMissDetermined(bool on) { m_bHitOrMissDetermined = on ? 1 : 0; }
    float         GetHitMargin() const { return m_fHitMargin; }
    void          SetHitMargin(float margin) { m_fHitMargin = margin; }

    const std::vector<std::unique_ptr<CQURNDamageOverTime>>& GetDamagesOverTime() const { return m_DamageOverTimeArray; }

private:
    TProfileArray<float> m_WhoopForEachDamageTypeArray;   // "Whooping per damage type"
    float                m_fAdditionalDamage = 0.0f;      // "Debug/Additional Damage"
    std::uint32_t        m_nAdditionalDamageType = 0;     // "Debug/Additional Damage Type"
    std::uint8_t         m_bHitOrMissDetermined = 0;      // "Debug/Hit Or Miss Has Been Determined"
    std::vector<std::unique_ptr<CQURNDamageOverTime>> m_DamageOverTimeArray;
    float                m_fHitMargin = 0.0f;
};
