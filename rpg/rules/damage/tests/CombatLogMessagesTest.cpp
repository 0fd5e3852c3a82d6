// The combat log's choice of line, its filling and blank clean-up, when it is written and with
// which kind.
#include "rpg/rules/damage/CombatLogMessages.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks the combat log's text rules on outcomes and descriptions filled in by hand, with no
// characters or game data. An outcome and its descriptions go to ChooseCombatLine, which picks a
// line, and FillCombatLine puts the texts into that line's placeholders. ShouldWriteCombatLine and
// GetCombatLineKind also look at the same pair, together with the sides involved. Names gives both
// names, and a text that a test leaves unset counts as absent.
SCombatDescriptions Names(const char* attacker, const char* defender)
{
    SCombatDescriptions d;
    d.attackingName = attacker;
    d.defendingName = defender;
    return d;
}

TEST(CombatLog, TheLineFollowsTheBlowsCaseTopDown)
{
    using L = ECombatLine;
    struct Case {
        SCombatOutcome outcome;
        bool           resisted;
        const char*    attacker;
        L              line;
    };
    SCombatOutcome hit;
    hit.hitPointsToSubtract = 9.0f;
    SCombatOutcome kill = hit;
    kill.kills = true;
    SCombatOutcome infectedTrap = hit;
    // This still carries the 9 hit points, yet kInfected is expected: infection is chosen before
    // the trap and the plain hit.
    infectedTrap.infected = infectedTrap.createdByTrap = true;
    SCombatOutcome trapSneak = kill;
    trapSneak.createdByTrap = trapSneak.successfulSneak = true;
    SCombatOutcome sneak = hit;
    sneak.successfulSneak = true;
    SCombatOutcome none;
    SCombatOutcome tick = none;
    // With no hit points and a resisted text this must give kInfectionResisted, so infection is
    // also looked at before kAllResisted.
    tick.infected = true;
    SCombatOutcome overTime = none;
    overTime.hasDamagesOverTime = true;
    SCombatOutcome healed = none;
    healed.hitPointsToGive = 2.0f;
    SCombatOutcome evaded = hit;
    evaded.evaded = true;
    // Several flags are often set at once, so the rows pin which one wins. The evaded row keeps 9
    // hit points and a resisted text and still gives kEvaded; the two overTime rows differ only in
    // the attacker's name.
    const Case cases[] = {
        {hit, false, "A", L::kHit},
        {hit, true, "A", L::kResistedHit},
        {kill, false, "A", L::kKill},
        {kill, true, "A", L::kResistedKill},
        {infectedTrap, false, "A", L::kInfected},
        {trapSneak, true, "A", L::kResistedTrapKill},
        {sneak, false, "A", L::kSneakHit},
        {tick, true, "A", L::kInfectionResisted},
        {overTime, false, "A", L::kInfectionGiven},
        {overTime, false, "", L::kInfectionBegins},
        {none, true, "A", L::kAllResisted},
        {healed, true, "A", L::kAllResistedShown},
        {none, false, "A", L::kMiss},
        {evaded, true, "A", L::kEvaded},
    };
    for (const Case& c : cases) {
        SCombatDescriptions d = Names(c.attacker, "B");
        // Resistance reaches the choice only as a non-empty text; the outcome itself is the same
        // in resisted and unresisted rows.
        if (c.resisted) d.damageResisted = "(Resisted 6)";
        EXPECT_EQ(ChooseCombatLine(c.outcome, d), c.line) << static_cast<int>(c.line);
    }
}

TEST(CombatLog, FillingLeavesOneBlankWhereEmptyTextsWere)
{
    SCombatDescriptions d = Names("A", "B");
    d.damage = "15";
    d.damageByType = "(3 Cold, 12 Fire)";
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kHit, d).GetCString()), "A hit B for 15 (3 Cold, 12 Fire) ");
    // Tidying joins double blanks only, so the single blank that the missing percentage leaves
    // after the bracket stays.
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kSneakHit, d).GetCString()),
              "A sneaks up on B and hits for 15 (3 Cold, 12 Fire) ( percent backstab bonus)");
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kAllResisted, d).GetCString()), "B resists all of A's damage!");
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kEvaded, d).GetCString()), "B evaded a blow!");

    // The resisted line shows unresistedDamage after "for" and damage after INFLICTED. The 5.2
    // resisted rounds up to 6, which matches 15 - 9.
    d.damage = "9";
    d.unresistedDamage = "15";
    d.damageResisted = DescribeResisted(5.2f);
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kResistedHit, d).GetCString()),
              "A hit B for 15 (3 Cold, 12 Fire) (Resisted 6) INFLICTED 9");
}

// Four double blanks at most are tidied, the leftmost first, whether the texts are 8-bit or a
// name holds a code above 255.
TEST(CombatLog, FillingTidiesAtMostFourDoubleBlanksFromTheLeft)
{
    // The name's five blanks and the line's own make six before "hit". Four tidyings take one
    // blank each and leave two, so none is left for the three blanks at the end.
    const struct {
        CStr           attacker;
        std::u16string expected;
    } cases[] = {
        {CStr("A     "), u"A  hit B for 15   "},
        {CStr(u"\u0100     ", 6), u"\u0100  hit B for 15   "},
    };
    for (const auto& c : cases) {
        SCombatDescriptions d = Names("", "B");
        d.attackingName = c.attacker;
        d.damage = "15";
        const CStr     line = FillCombatLine(ECombatLine::kHit, d);
        std::u16string units;
        // Units are compared one by one because code 256 does not fit in the 8-bit characters of a
        // std::string.
        for (int i = 0; i < line.GetLength(); ++i) units += line.GetAt(i);
        EXPECT_EQ(units, c.expected);
    }
}

TEST(CombatLog, ANameHoldingAPlaceholderShowsAsWritten)
{
    // Each name is itself a placeholder. Filling again over text already inserted would turn the
    // attacker's name into the defender's, and that one into 15.
    SCombatDescriptions d = Names("%s[Defender]", "%s[Damage]");
    d.damage = "15";
    EXPECT_EQ(std::string(FillCombatLine(ECombatLine::kHit, d).GetCString()), "%s[Defender] hit %s[Damage] for 15 ");
}

TEST(CombatLog, LinesAreWrittenForPlayersOrResistanceAndCriticalLinesAreKindFive)
{
    const SCombatDescriptions plain = Names("A", "B");
    SCombatDescriptions resisted = plain;
    resisted.damageResisted = "(Resisted 1)";
    SCombatDescriptions critical = plain;
    critical.criticalHit = " +50%";
    SCombatOutcome hit;
    hit.hitPointsToSubtract = 3.0f;
    SCombatOutcome evaded;
    evaded.evaded = true;
    const SCombatSides creatures{};
    const SCombatSides player{true, false, false};
    // With all three flags set a plain hit stays unwritten although the player's flag is set; a
    // resisted text still gets it written.
    const SCombatSides self{true, true, true};

    EXPECT_FALSE(ShouldWriteCombatLine(hit, plain, creatures));
    EXPECT_TRUE(ShouldWriteCombatLine(hit, resisted, creatures));
    EXPECT_TRUE(ShouldWriteCombatLine(evaded, plain, creatures));
    EXPECT_TRUE(ShouldWriteCombatLine(hit, plain, player));
    EXPECT_FALSE(ShouldWriteCombatLine(hit, plain, self));
    EXPECT_TRUE(ShouldWriteCombatLine(hit, resisted, self));

    // Evasion (8) goes before a critical text (5), which goes before the side: 7 with the player's
    // flag, otherwise 6.
    EXPECT_EQ(GetCombatLineKind(hit, plain, player), 7);
    EXPECT_EQ(GetCombatLineKind(hit, plain, creatures), 6);
    EXPECT_EQ(GetCombatLineKind(hit, critical, creatures), 5);
    EXPECT_EQ(GetCombatLineKind(evaded, critical, player), 8);
}

TEST(CombatLog, PartTextsRoundUpAndSaturate)
{
    EXPECT_STREQ(DescribeHealed(2.0f).GetCString(), "(Resistance healed 2)");
    EXPECT_STREQ(DescribeManaShielded(0.1f).GetCString(), "(Mana shielded 1)");
    // Infinity stops at the largest 32-bit integer and NaN becomes 0, so neither reaches an
    // undefined float-to-integer conversion.
    EXPECT_STREQ(DescribeResisted(std::numeric_limits<float>::infinity()).GetCString(), "(Resisted 2147483647)");
    EXPECT_STREQ(DescribeResisted(std::numeric_limits<float>::quiet_NaN()).GetCString(), "(Resisted 0)");
}

}  // namespace
