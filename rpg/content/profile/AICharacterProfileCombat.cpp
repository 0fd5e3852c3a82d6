// The character profile's share of a blow: the attacker's offensive percentages, the defender's
// thresholds and resistances.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/expressions/Expression.h"

#include <algorithm>

namespace {

// At the cap the factor in ResistDamage is (100 - 200) * 0.01 = -1, so 10 points become -10. There
// is no lower cap: a resistance of -50 turns 10 into 15.
constexpr float kResistanceCap = 200.0f;

const CQURNDamageType* DamageTypeAt(std::uint32_t type)
{
    CNamedResourceList<CQURNDamageType>& types = GetQURNDamageTypeList();
    return type < types.GetCount() ? types.GetAt(type) : nullptr;
}

}  // namespace

// Scales each type's damage by the attacker's percentage, so 120 percent of 10 gives 12. A type
// with no definition, or whose operand can't be evaluated, keeps its damage unchanged.
void CAICharacterProfile::ApplyOffensiveDamagePercents(CCanOfWhoopAss& bundle)
{
    for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type) {
        const CQURNDamageType* definition = DamageTypeAt(type);
        float                  percent = 0.0f;
        if (definition && EvaluateOperand(definition->GetOffensiveDamagePercent(), this, percent))
            bundle.SetDamage(type, percent * 0.01f * bundle.GetDamage(type));
    }
}

void CAICharacterProfile::ApplyResistances(CCanOfWhoopAss& bundle)
{
    for (std::uint32_t type = 0; type < bundle.GetDamageTypeCount(); ++type)
        bundle.SetDamage(type, ResistDamage(bundle.GetDamage(type), type));
}

// The threshold comes off first and the resistance scales what is left: 20 with a threshold of 5
// and a resistance of 40 gives 15, then 9. The opposite order would give 7.
float CAICharacterProfile::ResistDamage(float amount, std::uint32_t type)
{
    const CQURNDamageType* definition = DamageTypeAt(type);
    if (!definition) return amount;
    float threshold = 0.0f;
    float damage = amount;
    if (EvaluateOperand(definition->GetThreshold(), this, threshold)) damage = amount - RoundToDamagePoints(threshold);
    // A threshold larger than the blow stops it at zero; without this the remainder would go
    // negative.
    damage = std::max(damage, 0.0f);
    float resistance = 0.0f;
    if (!EvaluateOperand(definition->GetResistance(), this, resistance)) return damage;
    resistance = std::min(resistance, kResistanceCap);
    float result = RoundToDamagePoints((100.0f - resistance) * 0.01f * damage);
    // A resistance always takes at least a point: 10 percent of 1 would otherwise leave it whole.
    if (amount != 0.0f && resistance != 0.0f && result == RoundToDamagePoints(amount))
        result += resistance > 0.0f ? -1.0f : 1.0f;
    return result;
}
