// Modifier actions and plug-ins on a hero: the event-log lines, non-accumulating bonuses, a
// timed percent bonus taken away exactly, and an AI attached while a perk is selected.
#include "rpg/ai/base/control/WaitAI.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/FixSelectionMessage.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/CharacterModifierActions.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/modifiers/CharacterModifierPlugIns.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of one strength modifier with a constant amount. The extra lines land inside the
// modifier's block, and each must end in a line break because the closing brace follows directly.
std::string Modifier(float amount, const std::string& extra)
{
    return "Modifier=CCharacterModifierAttribute\n{\nModification Amount=CConstant\n{\nConstant Value=" +
           std::to_string(amount) + "\n}\nCharacter attribute to modify=Strength\n" + extra + "}\n";
}

// A hero with a profile, standing on a map as the only player, whose strength is brought to 10
// before each test. The expected numbers below all start from that 10.
class ModifierActions : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Character Attributes/Strength.CharacterAttribute",
            Object("CCharacterAttribute", "Short Name=Strength\n"));
        Put("Resources/Plain.Race", Object("CRace", ""));
        // The attribute and race files must be in place before the rescan, and the rescan before
        // InitializeStats, which sets up the hero's statistics from what was found.
        Rescan();
        ASSERT_TRUE(m_map.SetSize(200, 200));
        m_pHero = new CEntityWalking;
        m_pHero->ResetToDefaults();
        m_map.AddLayerPart(m_pHero);
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        m_pHero->AddAI(m_pProfile);
        m_pProfile->InitializeStats(false);
        m_pProfile->SetActor(m_pHero);
        CLayerHolder::SetPlayers(1, {m_pHero});
        // Adds the gap to 10, whatever the starting value is: a start of 8 would get +2.
        m_pProfile->AddAttributeTemporaryModifier(0, 10.0f - m_pProfile->GetAttributeValue(0));
    }

    std::vector<std::string> Log() const
    {
        // The lines are copied out as strings so a test can compare them in one go; without a
        // local log the result is empty.
        std::vector<std::string> lines;
        const CGameCharacterEventLog* log = GetLocalEventLog();
        for (std::uint32_t i = 0; log && i < log->GetCount(CGameCharacterEventLog::kCombat); ++i)
            lines.emplace_back(log->GetEntry(CGameCharacterEventLog::kCombat, i)->m_Description.GetCString());
        return lines;
    }
    float Strength() const { return m_pProfile->GetAttributeValue(0); }

    CLayer               m_map;
    CEntityWalking*      m_pHero = nullptr;     // the map's
    CAICharacterProfile* m_pProfile = nullptr;  // the hero's
};

TEST_F(ModifierActions, PercentsLogWholeAmountsAndNonAccumulatingBonusesCountOnce)
{
    // 20 percent of the strength of 10 is 2, and the log names that amount, not the percentage.
    CAddCharacterModifierToCharacterAction percent;
    ASSERT_TRUE(LoadText(percent, Object("CAddCharacterModifierToCharacterAction",
                                         "Modifiers=Array\n{\n" + Modifier(20.0f, "Modification amount is a percent=1\n") +
                                             "}\n")));
    EXPECT_TRUE(percent.Execute(&m_map, nullptr, nullptr, m_pHero));
    EXPECT_EQ(Strength(), 12.0f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Temporary +2 modifier to Strength"}));

    CAddCharacterModifierToCharacterAction ring;
    ASSERT_TRUE(LoadText(ring, Object("CAddCharacterModifierToCharacterAction",
                                      "Modifiers=Array\n{\n" + Modifier(5.0f, "Allow Accumulation=0\n") + "}\n")));
    // The first use takes 12 to 17. On the second the strongest bonus is still 5, so the total
    // changes by 0.
    ring.Execute(&m_map, nullptr, nullptr, m_pHero);
    EXPECT_EQ(Strength(), 17.0f);
    ring.Execute(&m_map, nullptr, nullptr, m_pHero);
    EXPECT_EQ(Strength(), 17.0f) << "the second +5 adds nothing";
    // The two lines are those of the percent bonus and the first ring.
    EXPECT_EQ(Log().size(), 2u) << "a change of 0 is not logged";

    // Permanent and non-accumulating cannot be: that modifier is skipped, the others applied.
    CAddCharacterModifierToCharacterAction both;
    ASSERT_TRUE(LoadText(both, Object("CAddCharacterModifierToCharacterAction",
                                      "Modification is permanent=1\nModifiers=Array\n{\n" +
                                          Modifier(5.0f, "Allow Accumulation=0\n") + Modifier(1.0f, "") + "}\n")));
    both.Execute(&m_map, nullptr, nullptr, m_pHero);
    // Only the +1 counts, 17 to 18; had the +5 been applied as well, the value would be 23. The
    // log line lacks "Temporary" because this change is permanent.
    EXPECT_EQ(Strength(), 18.0f);
    EXPECT_EQ(Log().back(), "+1 modifier to Strength");
}

TEST_F(ModifierActions, TheOlderAmountLineReadsAsAConstantThatReplacesTheExpression)
{
    // Each line is tried from a strength of 10. The 3 gives 13, the -2.5 acts as -2 and gives 8,
    // and the three amounts that cannot be used leave 10, not the 50 that the replaced expression
    // would give. The differing letter case shows that the name is matched without regard to it.
    const struct {
        const char* line;
        float       strength;
    } cases[] = {
        {"Amount of modification=3", 13.0f},
        {"AMOUNT OF MODIFICATION=-2.5", 8.0f},  // rounded to the even neighbour
        {"amount of modification=nan", 10.0f},
        {"Amount of modification=many", 10.0f},
        {"Amount of modification=1e10", 10.0f},  // more than a modifier may hold
    };
    for (const auto& c : cases) {
        // A new action for each case, so no modifier loaded by an earlier one is applied again.
        CAddCharacterModifierToCharacterAction add;
        // The older line comes after an expression of 40, which it replaces.
        ASSERT_TRUE(LoadText(add, Object("CAddCharacterModifierToCharacterAction",
                                         "Modifiers=Array\n{\nModifier=CCharacterModifierAttribute\n{\n"
                                         "Modification Amount=" + Constant(40.0f) + c.line +
                                             "\nCharacter attribute to modify=Strength\n}\n}\n")))
            << c.line;
        add.Execute(&m_map, nullptr, nullptr, m_pHero);
        EXPECT_EQ(Strength(), c.strength) << c.line;
        // Back to 10 for the next case, for example by -3 after a result of 13.
        m_pProfile->AddAttributeTemporaryModifier(0, 10.0f - Strength());
    }
}

TEST_F(ModifierActions, ATimedPercentBonusIsTakenAwayExactlyWhenItsTimeIsUp)
{
    // Starting from 8 makes the 50 percent bonus 4, which differs from half of any later value in
    // this test.
    m_pProfile->AddAttributeTemporaryModifier(0, -2.0f);  // 8
    CAddCharacterModifierToCharacterAction half;
    ASSERT_TRUE(LoadText(half, Object("CAddCharacterModifierToCharacterAction",
                                      "Modifiers=Array\n{\n" + Modifier(50.0f, "Modification amount is a percent=1\n") +
                                          "}\nOPTIONAL Duration=CConstant\n{\nConstant Value=10\n}\n")));
    half.Execute(&m_map, nullptr, nullptr, m_pHero);
    EXPECT_EQ(Strength(), 12.0f);
    // Takes 12 to 15 while the bonus runs, so that removing a percentage of the current value
    // would give another result than removing the 4 first added.
    m_pProfile->AddAttributeTemporaryModifier(0, 3.0f);  // whatever the value has become
    CWaitAI* wait = nullptr;
    // The action hangs its timer on the hero as a wait AI; it is searched for by class because the
    // hero carries other AIs too, its profile among them.
    for (std::uint32_t i = 0; i < m_pHero->GetAICount(); ++i)
        if (m_pHero->GetAI(i)->IsKindOf(CWaitAI::GetStaticClassInfo())) wait = static_cast<CWaitAI*>(m_pHero->GetAI(i));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->m_fTimeToWait, 10.0f);
    // The test steps the timer by hand: after 9.5 of its 10 seconds the bonus must still be there,
    // and the last 0.5 ends it.
    wait->Begin(m_pHero);
    wait->Update(m_pHero, 9.5f);
    EXPECT_EQ(Strength(), 15.0f);
    wait->Update(m_pHero, 0.5f);
    EXPECT_EQ(Strength(), 11.0f) << "exactly 4 taken away";
    EXPECT_EQ(Log().back(), "Removed +4 modifier to Strength");
}

TEST_F(ModifierActions, APerksPlugInsModifyAndAttachAnAIWhileSelected)
{
    // A perk with two plug-ins, one adding 2 to strength and one attaching a wait AI, so a single
    // notification has to reach both.
    Put("Resources/Perks/Mighty.Perk",
        Object("CCharacterPerk", "PlugIn Behaviors=Array\n{\n"
                                 "PlugIn Behavior=CPlugInBehaviorModifyCharacterWhenSelected\n{\nModifiers=Array\n{\n" +
                                     Modifier(2.0f, "") + "}\n}\n"
                                 "PlugIn Behavior=CPlugInBehaviorAddAIWhenSelected\n{\nAI To Add=CWaitAI\n{\n}\n}\n}\n"));
    Rescan();
    CCharacterPerk* mighty = GetCharacterPerkList().GetAt(0);
    ASSERT_NE(mighty, nullptr);
    // The count before selection is the base, as the hero already carries at least its profile.
    const std::uint32_t ais = m_pHero->GetAICount();
    PlugInSelectionRecord selection{m_pProfile, m_pHero};
    // The plug-ins are told directly and not through GiveToCharacter, so neither the perk rules
    // nor the profile's selection list take part.
    mighty->NotifySelected(selection);
    EXPECT_EQ(Strength(), 12.0f);
    EXPECT_EQ(m_pHero->GetAICount(), ais + 1);
    // The message stands for the character getting a new entity. Sent twice to the same one, it
    // must not attach a second AI.
    for (int i = 0; i < 2; ++i) {
        CFixSelectionMessage fix(m_pHero);
        mighty->HandleMessage(&fix);
    }
    EXPECT_EQ(m_pHero->GetAICount(), ais + 1) << "the part already carries the copy";
    mighty->NotifyDeselected(selection);
    // Deselecting takes back the +2, from 12 to 10, and the AI count returns to its base.
    EXPECT_EQ(Strength(), 10.0f);
    EXPECT_EQ(m_pHero->GetAICount(), ais) << "the copy is destroyed";
}

}  // namespace
