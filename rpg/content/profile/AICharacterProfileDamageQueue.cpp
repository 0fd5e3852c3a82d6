// The character profile's damage over time: one queue entry per damage type, merged by
// strength and sign when another is queued, and applied every "Damage Application Period"
// seconds through an infection tick of the damage coordinator.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/content/profile/QueuedDamage.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

const CQURNDamageType* DamageTypeAt(std::uint32_t type)
{
    CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
    return type < types.GetCount() ? types.GetAt(type) : nullptr;
}

// The status icons of the profile's actor when it is a player character.
CAffectingPlayerArray* PlayerIcons(CLayerPart* actor)
{
    if (!actor || (actor->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) == 0) return nullptr;
    return GetAffectingPlayerArray(actor);
}

// The total an entry deals when `amount` is queued over it, or false when it stays: a stronger
// effect of the same sign replaces a weaker one, effects of opposite signs add up.
bool MergedTotal(float amount, float existing, float& total)
{
    if (amount >= 0.0f) {
        if (!(existing < amount)) return false;
        total = existing < 0.0f ? amount + existing : amount;
    } else {
        if (!(amount < existing)) return false;
        total = existing > 0.0f ? amount + existing : amount;
    }
    return true;
}

}  // namespace

CQueuedDamage* CAICharacterProfile::QueuedDamageOfType(std::uint32_t type)
{
    for (std::uint32_t i = 0; i < m_QueuedDamage.GetCount(); ++i) {
        auto* queued = static_cast<CQueuedDamage*>(m_QueuedDamage[i]);
        if (queued && queued->m_nDamageType == type) return queued;
    }
    auto* queued = new CQueuedDamage;
    queued->ResetToDefaults();
    AppendQueuedDamage(queued);
    return queued;
}

void CAICharacterProfile::QueueDamageOverTime(const CObject* const* damages, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!damages[i] || !damages[i]->IsKindOf(CQURNDamageOverTime::GetStaticClassInfo())) continue;
        const auto* damage = static_cast<const CQURNDamageOverTime*>(damages[i]);
        float       amount = 0.0f;
        float       seconds = 0.0f;
        if (!EvaluateOperand(damage->GetDamageAmount(), this, amount) || amount == 0.0f || !std::isfinite(amount))
            continue;
        if (!EvaluateOperand(damage->GetDuration(), this, seconds) || !std::isfinite(seconds)) seconds = 0.0f;
        CQueuedDamage* queued = QueuedDamageOfType(damage->GetDamageType());
        float          total = 0.0f;
        if (!MergedTotal(amount, queued->m_fSecondsRemaining * queued->m_fAmountEachSecond, total)) continue;
        queued->m_nDamageType = damage->GetDamageType();
        if (seconds > 0.0f) {
            queued->m_fSecondsRemaining = seconds;
            queued->m_fAmountEachSecond = total / seconds;
        } else {
            // No duration: the whole total lands at the next application, and the entry ends there.
            queued->m_fSecondsRemaining = 0.0f;
            queued->m_fAmountEachSecond = m_fDamagePeriod > 0.0f ? total / m_fDamagePeriod : 0.0f;
        }
        const CQURNDamageType* type = DamageTypeAt(queued->m_nDamageType);
        if (CAffectingPlayerArray* icons = PlayerIcons(GetActor()); icons && type)
            icons->AddOrRefresh(type->GetIconWhenUsedOverTime(), queued->m_fSecondsRemaining,
                                type->GetDescriptionWhenUsedOverTime().GetText());
    }
}

void CAICharacterProfile::RemoveQueuedDamageOfType(std::uint32_t damageType)
{
    for (std::uint32_t i = m_QueuedDamage.GetCount(); i-- > 0;) {
        const auto* queued = static_cast<const CQueuedDamage*>(m_QueuedDamage[i]);
        if (queued && queued->m_nDamageType == damageType) DeleteQueuedDamage(i);
    }
    const CQURNDamageType* type = DamageTypeAt(damageType);
    if (CAffectingPlayerArray* icons = PlayerIcons(GetActor()); icons && type)
        icons->Remove(type->GetIconWhenUsedOverTime());
}

void CAICharacterProfile::UpdateDamageQueue(CLayerPart& part, float timeStep)
{
    if (m_QueuedDamage.GetCount() == 0) {
        m_fSecondsSinceDamage = 0.0f;
        return;
    }
    m_fSecondsSinceDamage += timeStep;
    if (m_fSecondsSinceDamage < m_fDamagePeriod) return;
    CCanOfWhoopAss     bundle;
    CDamageCoordinator tick;
    bundle.ResetToDefaults();
    tick.InitializeForInfection(&part, m_QueuedDamage.begin(), m_QueuedDamage.GetCount(), m_fDamagePeriod, &bundle);
    tick.TotalDamageToDefender();
    tick.DescribeDamageByType();
    tick.ApplyDefenderResistances();
    tick.ConvertNegativeDamageToHealing();
    tick.TotalDamageToDefender();
    tick.FinishDamageDescriptions();
    tick.ReportAndApplyToDefender();
    tick.ClearParticipants();
    const float elapsed = m_fSecondsSinceDamage;
    for (std::uint32_t i = m_QueuedDamage.GetCount(); i-- > 0;) {
        auto* queued = static_cast<CQueuedDamage*>(m_QueuedDamage[i]);
        if (!queued) continue;
        queued->m_fSecondsRemaining -= elapsed;
        if (queued->m_fSecondsRemaining <= 0.0f) DeleteQueuedDamage(i);
    }
    m_fSecondsSinceDamage = 0.0f;
}
