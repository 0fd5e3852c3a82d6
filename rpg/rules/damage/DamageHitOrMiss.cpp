/*
 * Decides whether a blow lands by subtracting the defender's value from the attacker's and letting
 * an optional second-chance expression overturn the result. ComputeHitMargin picks a definition
 * from the shared list, stores the attack range where expressions can read it, then evaluates each
 * expression in the profile of the side it belongs to. Evaluate is the one path to an expression's
 * value, and in detailed mode it also writes the explanation to the game event log. The property
 * registration binds the five expressions and the style number to their names in the data.
 */
#include "rpg/rules/damage/DamageHitOrMiss.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/GameLinkedExpressions.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Multiplies vertical differences when the attack range is measured, so 100 units up or down count
// as about 140.3. The blast code uses the same factor, which keeps the two kinds of distance
// comparable.
constexpr float kVerticalScale = 1.4029851f;
// The margin given to a miss that the second chance turned into a hit: just above 0, so it passes
// as a hit while staying smaller than nearly every ordinary winning margin.
constexpr float kBareHit = 0.0001f;

void Log(std::int32_t kind, const CStr& text)
{
    CGameEventLog::GetInstance().AddEvent(kind, text.GetCString(), nullptr, -1);
}

// The expression's value in the context, 0 when it fails; explained into the log in detail.
float Evaluate(CExpression* expression, CAICharacterProfile* context, bool detailed, const char* label)
{
    float value = 0.0f;
    // The quiet path builds no text at all, which keeps ordinary blows cheap.
    if (!detailed) return EvaluateOperand(expression, context, value) ? value : 0.0f;
    CStr text(label);
    // A failed evaluation may have left something in value, so it is set back to 0; the
    // explanation is still logged.
    if (!EvaluateAndExplainOperand(expression, context, value, text, nullptr, 0)) value = 0.0f;
    Log(kEventTypeHitOrMissVerbose, text);
    return value;
}

}  // namespace

CEnumNameTable& GetHitOrMissTypeNames()
{
    // The numbers must match HitOrMissType, because GetType casts the stored number straight to
    // that enum. The row with the null name ends the table, so new rows go before it.
    static const SEnumNameRow rows[] = {{0, "Unarmed", nullptr},
                                        {1, "Melee", nullptr},
                                        {2, "Ranged", nullptr},
                                        {3, "Special", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

IMPLEMENT_CLASS_INFO(CDamageHitOrMiss, CObject, 1.0f)

void CDamageHitOrMiss::RegisterProperties(CClassInfo& info)
{
    using C = CDamageHitOrMiss;
    auto* attacker = NewOperandProperty("Attackers Hit Or Miss Value", MemberOffset(&C::m_pAttackerValue),
                                        CConstant::GetStaticClassInfo());
    attacker->SetHelpText("If this evaluates to a value that is greater than or equal to the defenders hit or miss "
                          "value, then the damage gets applied.");
    info.AddProperty(attacker);
    auto* defender = NewOperandProperty("Defenders Hit Or Miss Value", MemberOffset(&C::m_pDefenderValue),
                                        CConstant::GetStaticClassInfo());
    defender->SetHelpText("If this evaluates to a value that is greater than the attackers hit or miss value, then the "
                          "damage DOES NOT get applied.");
    info.AddProperty(defender);
    auto* hitAgain = NewOperandProperty("Try to hit again if we missed", MemberOffset(&C::m_pSecondChanceToHit));
    hitAgain->SetSecondaryName("Try to his again if we missed");
    hitAgain->SetHelpText(
        "If the attacker & defenders hit or miss calculations resolve to a miss, this expression is executed to give a "
        "character a second chance to hit, usually this would be a comparison of a constant with a random value to "
        "ensure that no character in the game can ever become invincible\nNOTE: This expression gets evaluated within "
        "the context of the attacking objects character profile.");
    info.AddProperty(hitAgain);
    auto* missAgain = NewOperandProperty("Try to miss again if we hit", MemberOffset(&C::m_pSecondChanceToMiss));
    missAgain->SetHelpText("If the attacker & defenders hit or miss calculations resolve to a hit, this expression is "
                           "executed to give a character a second chance to miss, this was originally added as a way "
                           "to script evasion.\nNOTE: This expression gets evaluated within the context of the "
                           "defending objects character profile.");
    info.AddProperty(missAgain);
    auto* extra = NewOperandProperty("Extra Damage To Apply", MemberOffset(&C::m_pExtraDamage));
    extra->SetHelpText("If this hit or miss determines that we should succesfully hit a target, this amount of damage "
                       "will be added in to the combat calculations & the damage type will be whichever is the most "
                       "dominant damage type found in the damage plugin where this hit or miss object was contained.");
    info.AddProperty(extra);
    // The default is given by name and has to agree with the member's initial value, 1.
    info.AddProperty(new CVirtualArrayItemProperty("Type", MemberOffset(&C::m_nType), 4, 1, &GetHitOrMissTypeNames(),
                                                   "Melee", nullptr));
}

CDamageHitOrMiss* CDamageHitOrMissList::GetAtOrFirst(std::uint32_t index)
{
    const std::uint32_t count = GetCount();
    // With three entries, index 1 gives entry 1 and index 7 gives entry 0. The empty list is
    // tested first because it has no entry 0 to fall back on.
    return count == 0 ? nullptr : GetAt(index < count ? index : 0);
}

CDamageHitOrMissList& GetDamageHitOrMissList()
{
    // Built on the first call, so callers don't depend on the order in which static objects are
    // initialized.
    static CDamageHitOrMissList list;
    return list;
}

float ComputeHitMargin(std::uint32_t index, CLayerPart* attacker, CLayerPart* defender, bool verbose)
{
    CDamageHitOrMiss*    definition = GetDamageHitOrMissList().GetAtOrFirst(index);
    CAICharacterProfile* a = CAICharacterProfile::GetFromLayerPart(attacker);
    CAICharacterProfile* d = CAICharacterProfile::GetFromLayerPart(defender);
    // Leaves before the attack range is stored, so after such a call the range is still that of an
    // earlier blow.
    if (!definition || !definition->GetAttackerValue() || !definition->GetDefenderValue() || !a || !d) return 0.0f;
    // Must be set before the first Evaluate below, since any of the expressions may read the
    // range. It is a static shared by all blows and holds just the latest one.
    CExpressionAttackRange::s_AttackRange =
        FastSqrt(CLayerPart::GetScaledDistanceSquared(*attacker, *defender, kVerticalScale));

    const bool  detailed = verbose && g_DetailExpressions.GetValue();
    // Attacker 12 against defender 15 gives -3, a miss; 15 against 12 gives 3, a hit.
    const float margin = Evaluate(definition->GetAttackerValue(), a, detailed, "Attacker Hit Value=") -
                         Evaluate(definition->GetDefenderValue(), d, detailed, "Defender Hit Value=");
    if (detailed) {
        CStr text;
        text.Format("Hit Margin=%g", static_cast<double>(margin));
        Log(kEventTypeHitOrMiss, text);
    }
    // Only a margin strictly above 0 can be evaded. A true result replaces the margin with
    // kEvaded, a false one leaves it as it was. Each branch returns, so a blow gets at most one
    // second chance: a hit won by the second chance to hit can't be evaded afterwards.
    if (margin > 0.0f && definition->GetSecondChanceToMiss()) {
        const float again = Evaluate(definition->GetSecondChanceToMiss(), d, detailed, "Second Chance To Miss Value=");
        return IsTrueValue(again) ? CCanOfWhoopAss::kEvaded : margin;
    }
    // A margin of exactly 0 comes here too. With -3, a true expression gives 0.0001 and a false
    // one keeps -3; with 0, a false one returns 0, which callers still count as a hit.
    if (margin <= 0.0f && definition->GetSecondChanceToHit()) {
        const float again = Evaluate(definition->GetSecondChanceToHit(), a, detailed, "Second Chance To Hit Value=");
        return IsTrueValue(again) ? kBareHit : margin;
    }
    return margin;
}
