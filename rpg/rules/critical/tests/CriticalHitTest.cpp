// Critical-hit rows: the dice range of a row, the guards that keep an effect from being applied
// twice or two instant effects at once, knock-around and skeleton-AI effects, the describing
// and applying walks, and the critical hit in a blow.
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/critical/CriticalHitRoll.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test plays out in a combat scene whose list holds four small effects. Walk builds a new
// roll and sends rows through CCriticalHitEffectChance::Apply, and Applied reads back what
// character B's profile recorded. That record lasts across the Walk calls of one test, and the
// tests count on it when a second walk finds effects already applied.
class CriticalHitTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        // Dazed and Stunned are the instant effects, Bleeding and Possessed the lasting ones. Only
        // Stunned leaves out "Knocks character around=0", and the knock-around test relies on it
        // being refused for that reason.
        PutEffect("Dazed", "Effect Is Instant=1\nKnocks character around=0\n");
        PutEffect("Bleeding", "Effect Is Instant=0\nKnocks character around=0\nCan't Defend Against Hit=1\n");
        PutEffect("Stunned", "Effect Is Instant=1\nSuppress normal damaged action=0\n");
        PutEffect("Possessed", "Effect Is Instant=0\nKnocks character around=0\nReplaces SkeletonAI=1\n");
        // The effects are written as resource files, so the rescan has to come after the last of
        // them; Effect could not find their indices otherwise.
        Rescan();
    }
    static void PutEffect(const char* name, const std::string& body)
    {
        Put(std::string("Resources/Critical Hits/") + name + ".CriticalHitEffect.txt",
            Object("CCriticalHitEffect", "Display Name=" + std::string(name) + "\n" + body));
    }
    static std::uint32_t Effect(const char* name) { return GetCriticalHitEffectList().FindIndexByName(name, 0); }
    struct SRow {
        int         minimum, maximum;
        const char* effect;
    };
    static SRow Row(int minimum, int maximum, const char* effect) { return {minimum, maximum, effect}; }
    // Runs the rows with one roll on B; answers the description.
    std::string Walk(const std::vector<SRow>& rows, std::uint32_t dice, std::uint32_t passes,
                     CLayerPart* defender = nullptr)
    {
        // The roll points at this local string, so once Walk has returned only the roll's flags
        // may be read from m_roll.
        CStr description;
        // A new roll clears cannotDefend and suppressReaction, so flags seen after a walk come
        // from that walk alone.
        m_roll = CCriticalHitRoll{};
        m_roll.dice = dice;
        m_roll.passFlags = passes;
        m_roll.attacker = m_a;
        m_roll.defender = defender ? defender : m_b;
        m_roll.description = &description;
        for (const SRow& given : rows) {
            CCriticalHitEffectChance row;
            row.ResetToDefaults();
            row.m_nMinimum = given.minimum;
            row.m_nMaximum = given.maximum;
            row.m_nCriticalHit = Effect(given.effect);
            row.Apply(m_roll);
        }
        return description.GetCString();
    }
    std::vector<std::uint32_t> Applied() const
    {
        const auto& applied = m_profileB->GetCriticalHitsApplied();
        return {applied.begin(), applied.end()};
    }

    // The three passes that apply an effect, without the describing one.
    static constexpr std::uint32_t kApply = CriticalRollSelect | CriticalRollStrike | CriticalRollRecord;
    CCriticalHitRoll          m_roll;
};

TEST_F(CriticalHitTest, ARowTakesTheDiceFromItsMinimumUpToButNotIncludingItsMaximum)
{
    const std::vector<SRow> rows = {Row(0, 50, "Dazed"), Row(50, 100, "Bleeding")};
    struct Case {
        std::uint32_t dice;
        const char*   named;
    };
    // With rows 0 to 50 and 50 to 100, a dice of 50 fails the first row and meets the second, so
    // the ranges join without overlap.
    for (const Case& c : {Case{50, " Bleeding"}, Case{0, " Dazed"}, Case{99, " Bleeding"}})
        EXPECT_EQ(Walk(rows, c.dice, CriticalRollDescribe), c.named) << c.dice;
    EXPECT_EQ(Walk({Row(30, 30, "Dazed")}, 30, CriticalRollDescribe), "") << "an empty range";
    EXPECT_TRUE(Applied().empty()) << "describing applies nothing";
}

TEST_F(CriticalHitTest, DescribingNamesEveryMatchButApplyingTakesOneInstantEffect)
{
    const std::vector<SRow> rows = {Row(0, 100, "Dazed"), Row(0, 100, "Stunned"),
                                                        Row(0, 100, "Bleeding")};
    EXPECT_EQ(Walk(rows, 10, CriticalRollDescribe), " Dazed Stunned Bleeding");
    EXPECT_TRUE(m_roll.cannotDefend);
    EXPECT_TRUE(m_roll.suppressReaction);
    // Dazed is taken first; Stunned is then refused as a second instant effect, while Bleeding,
    // which lasts, passes.
    Walk(rows, 10, kApply);
    EXPECT_EQ(Applied(), (std::vector<std::uint32_t>{Effect("Dazed"), Effect("Bleeding")}))
        << "the lasting effect still applies beside the instant one";
    // Now Dazed and Bleeding are on record already and Stunned is still blocked by Dazed, so no
    // row is left to describe.
    EXPECT_EQ(Walk(rows, 10, CriticalRollDescribe), "") << "nothing twice, no second instant effect";
    EXPECT_FALSE(m_roll.cannotDefend);
}

TEST_F(CriticalHitTest, KnockAroundAndSkeletonEffectsNeedTheirKindOfCharacter)
{
    m_profileB->SetCanBeKnockedAround(false);
    EXPECT_EQ(Walk({Row(0, 100, "Stunned"), Row(0, 100, "Possessed")}, 5, CriticalRollDescribe), "");
    auto* skeleton = new CQURNSkeletonAI;
    skeleton->ResetToDefaults();
    m_b->AddAI(skeleton);
    // The skeleton AI opens the way for Possessed only; Stunned stays refused because B still
    // cannot be knocked around.
    EXPECT_EQ(Walk({Row(0, 100, "Stunned"), Row(0, 100, "Possessed")}, 5, CriticalRollDescribe), " Possessed");
    EXPECT_EQ(Walk({Row(0, 100, "Dazed")}, 5, CriticalRollDescribe | CriticalRollRecord, m_monster), " Dazed")
        << "an effect without plug-ins is still recorded and described";
}

TEST_F(CriticalHitTest, SavedIndicesOutsideTheListAreIgnored)
{
    // An index far beyond the four effects stands in the record before the walk. The guards must
    // pass over it without looking it up, and it must stay in the record.
    m_profileB->AppendCriticalHit(9999);
    Walk({Row(0, 100, "Dazed")}, 5, kApply);
    EXPECT_EQ(Applied(), (std::vector<std::uint32_t>{9999, Effect("Dazed")}));
}

}  // namespace
