#pragma once
// CPlugInBehaviorDamage: the damages a weapon, skill or spell deals and the hit-or-miss
// definition that decides whether they apply.
//
// AccumulateDamage (once per blow, for every plug-in of the weapon) decides the hit margin, or
// reuses the one already cached in the blow's bundle, and adds this plug-in's damages on a hit;
// the first caching plug-in of a blow sets the bundle's plus damage and the "HitMargin"
// variable. Strike (once per blow record) accumulates the weapon's damage and resolves the blow
// with the damage coordinator. DescribeDamageRange writes the weapon's damage per type as
// "Fire 3-8 +2" from a minimum and a maximum estimate.
//
// Contract: the plug-in owns its damages. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/rules/damage/DamageHitOrMiss.h"

#include <cstdint>

class CPlugInBehaviorDamage : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorDamage)

public:
    ~CPlugInBehaviorDamage() override;

    void AccumulateDamage(CPlugInUseContext& context) override;
    void Strike(CPlugInUseContext& context) override;
    void DescribeDamageRange(PlugInDamageRangeRecord& description) override;

    HitOrMissType GetHitOrMissType() const;
    float         GetHitMargin() const { return m_fHitMargin; }

private:
    // One estimate pass: the strike's bundle is the record's own, CRandom gives `mode`'s end.
    void Estimate(PlugInDamageRangeRecord& description, std::uint32_t which, std::int32_t mode);

    std::uint32_t           m_nHitOrMiss = 0;    // "Hit Or Miss", a hit-or-miss list index
    std::uint8_t            m_bCache = 1;        // "Cache Hit Or Miss Result"
    float                   m_fHitMargin = 0.0f; // "Hit Margin"
    TProfileArray<CObject*> m_DamageList;        // "Damages/Damages", owned CQURNDamage
};
