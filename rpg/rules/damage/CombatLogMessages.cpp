#include "rpg/rules/damage/CombatLogMessages.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/text/LocalizedCaption.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

// In the order of ECombatLine; made at start-up so that the string table translates them.
const CLocalizedCaption g_Lines[] = {
    {"%s[Attacker] hit %s[Defender] for %s[Damage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit]"},
    {"%s[Attacker] kills %s[Defender] with %s[Damage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit]"},
    {"Trap hit %s[Defender] for %s[Damage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit]"},
    {"Trap kills %s[Defender] with %s[Damage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit]"},
    {"%s[Defender] is infected %s[DamageTypes] %s[ManaShield] %s[CriticalHit] INFLICTED %s[Damage]"},
    {"%s[Defender] dies from infection %s[DamageTypes] %s[ManaShield] %s[CriticalHit] INFLICTED %s[Damage]"},
    {"%s[Attacker] sneaks up on %s[Defender] and hits for  %s[Damage] %s[DamageTypes] %s[ManaShield] "
     "%s[CriticalHit] (%s[BackstabBonus] percent backstab bonus)"},
    {"%s[Attacker] sneaks up on and kills %s[Defender] with  %s[Damage] %s[DamageTypes] %s[ManaShield] "
     "%s[CriticalHit] (%s[BackstabBonus] percent backstab bonus)"},
    {"%s[Defender] is infected %s[DamageTypes] %s[CriticalHit]"},
    {"%s[Attacker] infected %s[Defender] %s[DamageTypes] %s[CriticalHit]"},
    {"%s[Attacker] hit %s[Defender] for %s[UnresistedDamage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit] "
     "%s[Resisted] %s[Healed] INFLICTED %s[Damage]"},
    {"%s[Attacker] kills %s[Defender] with %s[UnresistedDamage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit] "
     "%s[Resisted] %s[Healed] INFLICTED %s[Damage]"},
    {"Trap hit %s[Defender] for %s[UnresistedDamage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit] %s[Resisted] "
     "%s[Healed] INFLICTED %s[Damage]"},
    {"Trap kills %s[Defender] with %s[UnresistedDamage] %s[DamageTypes] %s[ManaShield] %s[CriticalHit] "
     "%s[Resisted] %s[Healed] INFLICTED %s[Damage]"},
    {"%s[Defender] is infected %s[DamageTypes] %s[ManaShield] %s[CriticalHit] %s[Resisted] %s[Healed] INFLICTED "
     "%s[Damage]"},
    {"%s[Defender] dies from infection %s[DamageTypes] %s[ManaShield] %s[CriticalHit] %s[Resisted] %s[Healed] "
     "INFLICTED %s[Damage]"},
    {"%s[Attacker] sneaks up on %s[Defender] and hits for %s[Damage] %s[DamageTypes] %s[ManaShield] "
     "%s[CriticalHit] (%s[BackstabBonus] percent backstab bonus) %s[Resisted] %s[Healed]"},
    {"%s[Attacker] sneaks up on and kills %s[Defender] with %s[Damage] %s[DamageTypes] %s[ManaShield] "
     "%s[CriticalHit] (%s[BackstabBonus] percent backstab bonus) %s[Resisted] %s[Healed]"},
    {"%s[Defender] resists infection completely %s[DamageTypes] %s[ManaShield] %s[CriticalHit] %s[Resisted] "
     "%s[Healed]"},
    {"%s[Defender] evaded a blow!"},
    {"%s[Attacker] missed %s[Defender]"},
    {"%s[Defender] resists all of %s[Attacker]'s damage!"},
    {"%s[Defender] resists all of %s[Attacker]'s damage!\n %s[Resisted]"},
};
static_assert(std::size(g_Lines) == static_cast<std::size_t>(ECombatLine::kCount));

const CLocalizedCaption g_Resisted("(Resisted %s[Resisted])");
const CLocalizedCaption g_Healed("(Resistance healed %s[Healed])");
const CLocalizedCaption g_ManaShielded("(Mana shielded %s[ManaShield])");
const CLocalizedCaption g_Trap("Trap");
const CLocalizedCaption g_Damage("Damage");
const CLocalizedCaption g_Infection("Infection");

constexpr std::int32_t kKindCritical = 5;
constexpr std::int32_t kKindOther = 6;
constexpr std::int32_t kKindPlayerSide = 7;
constexpr std::int32_t kKindEvaded = 8;
constexpr int          kBlankPasses = 4;

// The row of the damage cases: kills and resisted pick among the four lines of a case.
ECombatLine Pick(ECombatLine killResisted, ECombatLine kill, ECombatLine hitResisted, ECombatLine hit, bool kills,
                 bool resisted)
{
    if (kills) return resisted ? killResisted : kill;
    return resisted ? hitResisted : hit;
}

CStr DescribeAmount(const CStr& part, const char* token, float amount)
{
    CStr number;
    number.SetInt(RoundUpToInt32(amount));
    CStr text = part;
    text.ReplaceFirst(token, number);
    return text;
}

using PlaceholderFill = std::pair<const char*, const CStr*>;

void AppendUnits(CStr& out, const char* units, int count) { out.AppendChars(units, count); }
void AppendUnits(CStr& out, const char16_t* units, int count) { out.AppendWideChars(units, count); }
void AppendUnits(std::string& out, const char* units, int count) { out.append(units, static_cast<std::size_t>(count)); }
void AppendFill(CStr& out, const CStr& fill) { out.Append(fill); }
void AppendFill(std::string& out, const CStr& fill) { out.append(fill.GetCString()); }  // 8-bit fills only

// The length of the placeholder text at units, or 0 when it is not there.
template <typename Unit>
int MatchPlaceholder(const Unit* units, int available, const char* placeholder)
{
    int length = 0;
    for (; placeholder[length]; ++length)
        if (length >= available || units[length] != static_cast<unsigned char>(placeholder[length])) return 0;
    return length;
}

// Copies a line's template into out with each placeholder's first occurrence replaced by its text,
// in one pass: an inserted text is never searched again, so a name that holds a placeholder shows as
// written instead of being filled.
template <typename Unit, std::size_t N, typename Out>
void FillPlaceholders(const Unit* units, int length, const PlaceholderFill (&fills)[N], Out& out)
{
    // Every placeholder starts "%s[": only the name after it is compared with each fill's.
    constexpr int kOpening = 3;
    bool filled[N] = {};
    int copiedUpTo = 0;
    for (int at = 0; at + kOpening < length; ++at) {
        // Straight to the next '%': most of a template is plain text.
        const Unit* percent = std::char_traits<Unit>::find(units + at, static_cast<std::size_t>(length - kOpening - at), '%');
        if (!percent) break;
        at = static_cast<int>(percent - units);
        if (units[at + 1] != 's' || units[at + 2] != '[') continue;
        for (std::size_t i = 0; i < N; ++i) {
            const int matched =
                filled[i] ? 0 : MatchPlaceholder(units + at + kOpening, length - at - kOpening, fills[i].first + kOpening);
            if (matched == 0) continue;
            AppendUnits(out, units + copiedUpTo, at - copiedUpTo);
            AppendFill(out, *fills[i].second);
            filled[i] = true;
            copiedUpTo = at + kOpening + matched;
            at = copiedUpTo - 1;
            break;
        }
    }
    AppendUnits(out, units + copiedUpTo, length - copiedUpTo);
}

// Removes the blank after a blank, at most `passes` times from the left: what that many calls of
// ReplaceFirst("  ", " ") leave, in one pass (a removal never makes a double blank further left).
// Answers the new length.
// Each pass drops the second blank of the next pair of blanks in the text as given (the
// blank before it is kept or was dropped itself, so a blank stays last either way); the text
// between drops moves down in one piece.
template <typename Unit>
int CollapseDoubleBlanks(Unit* units, int length, int passes)
{
    const auto  bothBlank = [](Unit a, Unit b) { return a == ' ' && b == ' '; };
    Unit* const end = units + length;
    Unit*       kept = units;  // the end of the text kept so far
    Unit*       next = units;  // the first unit not yet kept or dropped
    for (; passes > 0; --passes) {
        Unit* const pair = std::adjacent_find(next == units ? units : next - 1, end, bothBlank);
        if (pair == end) break;
        Unit* const dropped = pair + 1;
        std::memmove(kept, next, static_cast<std::size_t>(dropped - next) * sizeof(Unit));
        kept += dropped - next;
        next = dropped + 1;
    }
    std::memmove(kept, next, static_cast<std::size_t>(end - next) * sizeof(Unit));
    kept += end - next;
    return static_cast<int>(kept - units);
}

}  // namespace

const CStr& GetCombatLineTemplate(ECombatLine line)
{
    const auto index = static_cast<std::size_t>(line);
    return index < std::size(g_Lines) ? g_Lines[index] : g_Lines[static_cast<std::size_t>(ECombatLine::kMiss)];
}

ECombatLine ChooseCombatLine(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions)
{
    using L = ECombatLine;
    if (outcome.evaded) return L::kEvaded;
    const bool resisted = !descriptions.damageResisted.IsEmpty();
    const bool kills = outcome.kills;
    if (outcome.hitPointsToSubtract > 0.0f) {
        if (outcome.infected)
            return Pick(L::kResistedInfectionKill, L::kInfectionKill, L::kResistedInfected, L::kInfected, kills, resisted);
        if (outcome.createdByTrap)
            return Pick(L::kResistedTrapKill, L::kTrapKill, L::kResistedTrapHit, L::kTrapHit, kills, resisted);
        if (outcome.successfulSneak)
            return Pick(L::kResistedSneakKill, L::kSneakKill, L::kResistedSneakHit, L::kSneakHit, kills, resisted);
        return Pick(L::kResistedKill, L::kKill, L::kResistedHit, L::kHit, kills, resisted);
    }
    if (outcome.infected) return L::kInfectionResisted;
    if (outcome.hasDamagesOverTime)
        return descriptions.attackingName.IsEmpty() ? L::kInfectionBegins : L::kInfectionGiven;
    if (resisted) return outcome.hitPointsToGive == 0.0f ? L::kAllResisted : L::kAllResistedShown;
    return L::kMiss;
}

CStr FillCombatLine(ECombatLine line, const SCombatDescriptions& descriptions)
{
    const PlaceholderFill fills[] = {
        {"%s[Attacker]", &descriptions.attackingName},
        {"%s[Defender]", &descriptions.defendingName},
        {"%s[Damage]", &descriptions.damage},
        {"%s[DamageTypes]", &descriptions.damageByType},
        {"%s[UnresistedDamage]", &descriptions.unresistedDamage},
        {"%s[Resisted]", &descriptions.damageResisted},
        {"%s[Healed]", &descriptions.healed},
        {"%s[ManaShield]", &descriptions.manaShield},
        {"%s[CriticalHit]", &descriptions.criticalHit},
        {"%s[BackstabBonus]", &descriptions.backstabPercentage},
    };
    const CStr& lineTemplate = GetCombatLineTemplate(line);
    // 8-bit template and texts, the common case: filled and tidied in a plain buffer, made into a
    // string once.
    const auto isWide = [](const PlaceholderFill& fill) { return fill.second->IsWide(); };
    if (!lineTemplate.IsWide() && std::none_of(std::begin(fills), std::end(fills), isWide)) {
        std::string narrow;
        narrow.reserve(static_cast<std::size_t>(lineTemplate.GetLength()) + 64);
        FillPlaceholders(lineTemplate.GetCString(), lineTemplate.GetLength(), fills, narrow);
        const int length = CollapseDoubleBlanks(narrow.data(), static_cast<int>(narrow.size()), kBlankPasses);
        return CStr(narrow.data(), length);
    }
    CStr text;
    text.Reserve(lineTemplate.GetLength() + 64);
    if (lineTemplate.IsWide())
        FillPlaceholders(lineTemplate.GetWideCString(), lineTemplate.GetLength(), fills, text);
    else
        FillPlaceholders(lineTemplate.GetCString(), lineTemplate.GetLength(), fills, text);
    const int length = text.GetLength();
    char*     buffer = text.GetBuffer(length);
    text.ReleaseBuffer(text.IsWide()
                           ? CollapseDoubleBlanks(reinterpret_cast<char16_t*>(buffer), length, kBlankPasses)
                           : CollapseDoubleBlanks(buffer, length, kBlankPasses));
    return text;
}

bool ShouldWriteCombatLine(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions,
                           const SCombatSides& sides)
{
    if (outcome.evaded || !descriptions.damageResisted.IsEmpty()) return true;
    return (sides.attackerIsPlayerSide || sides.defenderIsPlayerSide) && !sides.sameCombatant;
}

std::int32_t GetCombatLineKind(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions,
                               const SCombatSides& sides)
{
    if (outcome.evaded) return kKindEvaded;
    if (!descriptions.criticalHit.IsEmpty()) return kKindCritical;
    return sides.attackerIsPlayerSide ? kKindPlayerSide : kKindOther;
}

CStr DescribeResisted(float amount) { return DescribeAmount(g_Resisted, "%s[Resisted]", amount); }
CStr DescribeHealed(float amount) { return DescribeAmount(g_Healed, "%s[Healed]", amount); }
CStr DescribeManaShielded(float amount) { return DescribeAmount(g_ManaShielded, "%s[ManaShield]", amount); }

const CStr& GetTrapWord() { return g_Trap; }
const CStr& GetDamageWord() { return g_Damage; }
const CStr& GetInfectionWord() { return g_Infection; }
