// The dragon: its pattern cycling by the entries' offsets, the windows entries suit, one bite
// action per attack, combat entered once, the debug view, and the render-ahead switch counting
// dragons.
#include "rpg/ai/dragon/AIDragon.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture with one 2D dragon entity for the tests to act on. The tests keep their CAIDragon as a
// local and pass m_dragon to Begin, Update and HandleMessage themselves, so the AI is never
// attached to the entity and runs only when a test calls it.
class Dragons : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Dragon", {{"Idle", 1, 1}, {"Attack Claw", 1, 1}, {"Attack Tail", 1, 1}, {"Attack Fire", 1, 1}},
                 {{"Damage/Max Hit Points", "100"}});
        m_dragon = Make<CEntityAnimated>("Dragon");
    }

    // A dragon AI whose pattern plays the three attacks with the offsets.
    static void LoadPattern(CAIDragon& ai, const std::vector<int>& offsets)
    {
        const char* sequences[] = {"Attack Claw", "Attack Tail", "Attack Fire"};
        std::string text = "CAIDragon\r\n{\r\nDragon Behaviors=Array\r\n{\r\n";
        // Names repeat after three entries, so {1, 1, -2} gives claw, tail and fire in that order,
        // and a fourth entry would be claw again.
        for (std::size_t i = 0; i < offsets.size(); ++i)
            text += std::string("Dragon Behavior=CDragonBehavior\r\n{\r\nSequence Name=") + sequences[i % 3] +
                    "\r\nNext Behavior Index Offset=" + std::to_string(offsets[i]) + "\r\n}\r\n";
        // The last two braces close the array and the dragon. A failed ASSERT leaves only this
        // helper; the calling test goes on with whatever was loaded.
        ASSERT_TRUE(LoadText(ai, text + "}\r\n}\r\n"));
    }

    std::unique_ptr<CEntityAnimated> m_dragon;
};

TEST_F(Dragons, PatternCyclesByTheEntriesOffsets)
{
    CAIDragon ai;
    ai.ResetToDefaults();
    LoadPattern(ai, {1, 1, -2});
    ai.Begin(m_dragon.get());
    ASSERT_NE(ai.m_pIdle, nullptr) << "out of combat it loops Idle";
    CMessage begin("Dragon Begin Combat");
    EXPECT_TRUE(ai.HandleMessage(m_dragon.get(), &begin));
    // The message has already started entry 0, so its index is recorded before any update; four
    // updates then give five values.
    std::vector<std::int32_t> played{ai.m_nPatternIndex};
    for (int attack = 0; attack < 4; ++attack) {
        ASSERT_NE(ai.m_pPlay, nullptr);
        ai.Update(m_dragon.get(), 1.0f);  // a one-frame sequence ends within a second
        played.push_back(ai.m_nPatternIndex);
    }
    // The offset comes from the entry just played: 0+1=1, 1+1=2, 2-2=0, 0+1=1. All entries keep
    // their default windows, so none is skipped.
    EXPECT_EQ(played, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
}

TEST_F(Dragons, EntriesSuitTheirDirectionAndReach)
{
    CDragonBehavior near, far, behind;
    for (CDragonBehavior* entry : {&near, &far, &behind}) entry->ResetToDefaults();
    near.m_fReachMaximum = 200.0f;
    far.m_fReachMinimum = 200.0f;
    behind.m_fAttackAngle = 340.0f;
    behind.m_fAngleSpread = 5.0f;
    // Fits takes the squared distance, 90000 here, against reaches given in plain units: near ends
    // at 200 (40000 squared), which is where far begins. The angle is in radians, while the
    // entries hold degrees.
    const float d2 = 300.0f * 300.0f, rel340 = 340.0f * 0.017453292f;
    EXPECT_FALSE(near.Fits(0.0f, d2));
    EXPECT_TRUE(far.Fits(0.0f, d2));
    // If angles wrapped, 340 would count as -20 and fit. An entry for that side therefore needs
    // its own window, such as the 335 to 345 of the next check.
    EXPECT_FALSE(far.Fits(rel340, d2)) << "no wrap: 340 degrees is far outside 0 plus or minus 40";
    EXPECT_TRUE(behind.Fits(rel340, d2));
}

TEST_F(Dragons, OneBiteActionPerAttackAndTheWindowSwitches)
{
    CAIDragon ai;
    ai.ResetToDefaults();
    LoadPattern(ai, {1});
    // The AI owns this action, so the test doesn't delete it.
    ai.m_pBittenAction = new CCountingAction;
    ai.m_pBittenAction->ResetToDefaults();
    // The counter is static and keeps its value between tests, so it must be zeroed before the
    // first bite.
    CCountingAction::s_nRuns = 0;
    CMessage begin("Dragon Begin Combat"), bite("Dragon Took A Bite");
    ai.HandleMessage(m_dragon.get(), &begin);
    EXPECT_TRUE(ai.HandleMessage(m_dragon.get(), &bite));
    // A repeated bite within one attack is reported as not handled, and the count stays at 1.
    EXPECT_FALSE(ai.HandleMessage(m_dragon.get(), &bite));
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    ai.Update(m_dragon.get(), 1.0f);  // the next attack may bite again
    ai.HandleMessage(m_dragon.get(), &bite);
    EXPECT_EQ(CCountingAction::s_nRuns, 2);

    CMessage biteBegin("Dragon Bite Begin"), fireEnd("Dragon Fire End");
    EXPECT_TRUE(ai.HandleMessage(m_dragon.get(), &biteBegin));
    EXPECT_TRUE(ai.m_bBite);
    // The end of a window is handled even though no begin came before it.
    EXPECT_TRUE(ai.HandleMessage(m_dragon.get(), &fireEnd));
    EXPECT_FALSE(ai.RemoveWhenOwnerDies());
}

// The first attack makes the dragon an enemy of the players; it goes to combat only once.
TEST_F(Dragons, AttacksPutTheDragonIntoCombatOnceAndA2DModelDrawsNoBones)
{
    std::vector<std::string> log;
    // This AI sits on the entity and logs the messages that reach it, which shows what the
    // unattached dragon AI sends there.
    m_dragon->AddAI(MakeLoggingAI(log, "dragon"));
    CAIDragon ai;
    ai.ResetToDefaults();
    LoadPattern(ai, {1, 1, -2});
    ai.Begin(m_dragon.get());
    const auto combats = [&] { return std::count(log.begin(), log.end(), "dragon:msg GoToCombat"); };
    EXPECT_EQ(combats(), 0) << "idling is no combat";
    CMessage begin("Dragon Begin Combat");
    ai.HandleMessage(m_dragon.get(), &begin);
    EXPECT_EQ(combats(), 1);
    for (int attack = 0; attack < 3; ++attack) ai.Update(m_dragon.get(), 1.0f);
    EXPECT_EQ(combats(), 1);
    // An entity already in combat still gives true, but no second message goes out; only the null
    // entity gives false.
    EXPECT_TRUE(GoToCombat(m_dragon.get()));
    EXPECT_EQ(combats(), 1);
    EXPECT_FALSE(GoToCombat(nullptr));

    CLineRecordingFrame frame;
    ai.DrawDebug(m_dragon.get(), &frame);
    EXPECT_TRUE(frame.m_Lines.empty()) << "no head bone on a 2D model";
}

TEST_F(Dragons, RenderAheadSwitchCountsDragons)
{
    bool& others = GetGrannyCacheSettings().renderAheadForOthers;
    // The switch is global, so the test can only start while no dragon exists.
    ASSERT_TRUE(others);
    {
        auto first = std::make_unique<CAIDragon>();
        auto second = std::make_unique<CAIDragon>();
        EXPECT_FALSE(others);
        // A clone has to raise the count as well: 2 becomes 3, and the two resets leave 1.
        // Uncounted, they would reach 0 and turn the switch back on while the copy lives.
        std::unique_ptr<CObject> copy(first->Clone(0, 0));
        first.reset();
        second.reset();
        EXPECT_FALSE(others) << "the copy is a dragon too";
    }
    // The copy died with the block above, which brought the count to 0.
    EXPECT_TRUE(others);
}

}  // namespace
