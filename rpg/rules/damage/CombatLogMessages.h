#pragma once
// The combat log's lines: their templates, which one a blow gets, and how it is filled
//
// A resolved blow is told in one line of the combat log ("A hit B for 15 (3 Cold, 12 Fire)"),
// chosen by what happened (hit or kill; infection, trap, sneak attack or plain; resisted or not;
// no damage at all) from 23 localized templates with named placeholders, filled with the
// coordinator's descriptions and tidied of the double blanks that empty descriptions leave.
// The line is written for every evaded blow, and otherwise only when something was resisted or
// a player's side is involved; its event kind says critical (5), player's side (7), other (6) or
// evaded (8).
//
// Contract: pure functions of their arguments apart from the translated templates. Main thread
// only (the templates are translated at start-up).

#include "rpg/core/text/Str.h"

#include <cstdint>

enum class ECombatLine : std::uint32_t {
    kHit, kKill, kTrapHit, kTrapKill, kInfected, kInfectionKill, kSneakHit, kSneakKill,
    kInfectionBegins, kInfectionGiven,
    kResistedHit, kResistedKill, kResistedTrapHit, kResistedTrapKill, kResistedInfected, kResistedInfectionKill,
    kResistedSneakHit, kResistedSneakKill, kInfectionResisted,
    kEvaded, kMiss, kAllResisted, kAllResistedShown,
    kCount
};

// The coordinator's texts that fill the placeholders.
struct SCombatDescriptions {
    CStr attackingName;       // "%s[Attacker]"
    CStr defendingName;       // "%s[Defender]"
    CStr damage;              // "%s[Damage]"
    CStr damageByType;        // "%s[DamageTypes]"
    CStr unresistedDamage;    // "%s[UnresistedDamage]"
    CStr damageResisted;      // "%s[Resisted]"
    CStr healed;              // "%s[Healed]"
    CStr manaShield;          // "%s[ManaShield]"
    CStr criticalHit;         // "%s[CriticalHit]"
    CStr backstabPercentage;  // "%s[BackstabBonus]"
};

// What the blow did, as far as the choice of line cares.
struct SCombatOutcome {
    float hitPointsToSubtract = 0.0f;  // from the defender
    float hitPointsToGive = 0.0f;      // to the defender (resistance healing)
    bool  kills = false;
    bool  infected = false;            // an over-time tick
    bool  createdByTrap = false;
    bool  successfulSneak = false;
    bool  hasDamagesOverTime = false;
    bool  evaded = false;
};

// Which side the combatants are on: "Player" or "Player Friend".
struct SCombatSides {
    bool attackerIsPlayerSide = false;
    bool defenderIsPlayerSide = false;
    bool sameCombatant = false;
};

// The localized template of a line (kCount and above: the miss line).
const CStr&  GetCombatLineTemplate(ECombatLine line);
ECombatLine  ChooseCombatLine(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions);
// The template with every placeholder filled once and double blanks reduced (four times over).
CStr         FillCombatLine(ECombatLine line, const SCombatDescriptions& descriptions);
// Whether the blow's line is written at all, and its event kind.
bool         ShouldWriteCombatLine(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions,
                                   const SCombatSides& sides);
std::int32_t GetCombatLineKind(const SCombatOutcome& outcome, const SCombatDescriptions& descriptions,
                               const SCombatSides& sides);

// The part texts: "(Resisted 6)", "(Resistance healed 2)", "(Mana shielded 3)", each amount
// rounded up to a whole number (saturating).
CStr DescribeResisted(float amount);
CStr DescribeHealed(float amount);
CStr DescribeManaShielded(float amount);

// The words of the over-time texts and of a blow without a character behind it.
const CStr& GetTrapWord();
const CStr& GetDamageWord();
const CStr& GetInfectionWord();
