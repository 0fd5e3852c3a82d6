/*
 * Checks the filter, the retrigger window, the once-only rule and the reading of old files by
 * handing collision messages straight to a trigger. No map collision is run: the fixture's lever
 * plays the gate, and the movers are parts that differ only in what the filter looks at. Actions
 * write to a shared log, and TakeLog is compared after each stage, so a run that should not have
 * happened shows up as an extra entry.
 */
#include "rpg/ai/attack/ShotAI.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/flow/tests/FlowTestFixture.h"
#include "rpg/script/triggers/CollisionTriggerAIs.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A gate part on the map with a trigger attached; collisions come from the movers of the
// fixture: the player "Hero", an enemy "Orc", a projectile "Arrow" and a companion "Dog".
class TriggerAITest : public FlowTestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Must come before SetUp asks for the bits and before the first filter call, which keeps
        // the bits it finds.
        for (const char* name : {"Player", "Player Friend", "Enemy", "Companion"}) GetOrRegisterCategoryBit(name);
    }

    void SetUp() override
    {
        FlowTestFixture::SetUp();
        m_hero.AddFlags(GetCategoryBit("Player"));
        for (auto [part, name, category] : {std::tuple{&m_orc, "Orc", "Enemy"}, std::tuple{&m_arrow, "Arrow", ""},
                                           std::tuple{&m_dog, "Dog", "Companion"}}) {
            part->ResetToDefaults();
            part->SetName(name);
            part->AddFlags(GetCategoryBit(category));
        }
        // The arrow has no category of its own; this AI is what makes it a projectile to the
        // filter.
        auto* shot = new CShotAI;
        shot->ResetToDefaults();
        m_arrow.AddAI(shot);
    }

    template <typename T>
    T* Attach(const char* action, const char* failAction = nullptr)
    {
        auto* trigger = new T;
        trigger->ResetToDefaults();
        trigger->m_pAction = Log(action);
        // The branch is compiled for CollideTriggerAI alone, so other trigger types need no such
        // member, and a failAction passed for them is ignored.
        if constexpr (std::is_same_v<T, CollideTriggerAI>) trigger->m_pActionForFailedRetrigger = Log(failAction);
        m_lever.AddAI(trigger);
        return trigger;
    }

    // The result says whether the trigger handled the message, not whether its action ran: a
    // refused mover also gives true. Whether something ran is read from the log.
    static bool Collide(CTriggerAI* trigger, CLayerPart& gate, CLayerPart& mover, bool passedThrough = false)
    {
        CDoProcessCollision_Message message(&mover, nullptr, nullptr, passedThrough);
        return trigger->HandleMessage(&gate, &message);
    }

    CTestScriptPart m_orc, m_arrow, m_dog;
};

TEST_F(TriggerAITest, TheFilterTriesTheNameThenHitPointsThenCategories)
{
    CEntityDestructable wreck;  // no maximum hit points: destroyed
    wreck.ResetToDefaults();
    wreck.SetName("Wreck");
    wreck.AddFlags(GetCategoryBit("Enemy"));
    // The "orc" row matches "Orc", so letter case does not count. The three wreck rows belong
    // together: with hit points required it passes by name but fails as an enemy, and without that
    // rule it passes as an enemy. The null candidate fails even when anything is allowed.
    const struct {
        const char* name;
        bool        mustHaveHP, anything, players, enemies, projectiles, companions;
        CLayerPart* candidate;
        bool        valid;
    } cases[] = {
        {"", false, false, true, false, false, false, &m_hero, true},
        {"", false, false, true, false, false, false, &m_orc, false},
        {"orc", false, false, false, false, false, false, &m_orc, true},
        {"", false, true, false, false, false, false, &m_dog, true},
        {"", false, false, false, true, false, false, &m_orc, true},
        {"", false, false, false, false, true, false, &m_arrow, true},
        {"", false, false, false, false, false, true, &m_dog, true},
        {"", false, false, true, true, true, false, &m_dog, false},
        {"wreck", true, false, false, false, false, false, &wreck, true},
        {"", true, false, false, true, false, false, &wreck, false},
        {"", false, false, false, true, false, false, &wreck, true},
        {"", false, true, false, false, false, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << (c.candidate ? c.candidate->GetName() : "null"));
        // A new trigger for each row keeps rows apart. The player friend switch is not in the
        // table and stays at its default, off.
        CPassThroughTriggerAI trigger;
        trigger.ResetToDefaults();
        trigger.m_TriggeredByName = c.name;
        trigger.m_bTriggerMustHaveHP = c.mustHaveHP;
        trigger.m_bTriggeredByAnything = c.anything;
        trigger.m_bTriggeredByPlayers = c.players;
        trigger.m_bTriggeredByEnemies = c.enemies;
        trigger.m_bTriggeredByProjectiles = c.projectiles;
        trigger.m_bTriggeredByCompanions = c.companions;
        EXPECT_EQ(trigger.IsValidTriggerer(&m_lever, c.candidate), c.valid);
    }
}

TEST_F(TriggerAITest, CollisionsInsideTheRetriggerWindowRunTheFailedAction)
{
    auto* trigger = Attach<CollideTriggerAI>("+open", "+refused");
    // The collision at 10.3 falls in the window opened at 10.0 and is refused; the one at 10.6 is
    // past it. A refusal must not restart the window, or 10.6 would be only 0.3 s after 10.3 and
    // be refused too.
    for (double t : {10.0, 10.3, 10.6}) {
        CLayerHolder::SetGameTime(t);
        EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    }
    EXPECT_EQ(TakeLog(), (Names{"+open Hero", "+refused Hero", "+open Hero"}));
    EXPECT_FLOAT_EQ(trigger->m_fLastTriggerTime, 10.6f);

    // Passing through, a part the filter refuses and other messages run nothing.
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero, true));
    EXPECT_TRUE(Collide(trigger, m_lever, m_orc));
    CWasCollision_CheckIfShouldPassThrough_Message ask(&m_hero, nullptr);
    // This trigger leaves the question unhandled, so the answer in the message keeps its false.
    EXPECT_FALSE(trigger->HandleMessage(&m_lever, &ask));
    EXPECT_FALSE(ask.ShouldPassThrough());
    EXPECT_EQ(TakeLog(), Names{});

    // A window of 0, or no trigger yet (last time 0), never blocks.
    trigger->m_fDisallowRetrigger = 0.0f;
    // Game time is still 10.6, the time of the last trigger, so no time has passed and only the
    // window of 0 lets this through.
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    trigger->m_fDisallowRetrigger = 5.0f;
    // At 0.1 s a window of 5 s would block if the 0 were taken as a real trigger time.
    trigger->m_fLastTriggerTime = 0.0f;
    CLayerHolder::SetGameTime(0.1);
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    EXPECT_EQ(TakeLog(), (Names{"+open Hero", "+open Hero"}));
}

TEST_F(TriggerAITest, OnlyASucceedingActionSpendsAOnceOnlyTrigger)
{
    // The sign that starts a label sets the action's answer, "-" for failure and "+" for success,
    // and is logged with it.
    auto* trigger = Attach<CPassThroughTriggerAI>("-fails");
    trigger->m_bTriggerOnlyOnce = 1;
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    EXPECT_FALSE(trigger->m_bWasTriggered);
    EXPECT_TRUE(trigger->CanTrigger());
    // The trigger holds a plain pointer, so the old action is deleted before the pointer is
    // overwritten.
    delete trigger->m_pAction;
    trigger->m_pAction = Log("+works");
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    // The trigger is spent by now: the message is still handled, but "+works" is logged just once.
    EXPECT_TRUE(Collide(trigger, m_lever, m_hero));
    EXPECT_EQ(TakeLog(), (Names{"-fails Hero", "+works Hero"}));
    EXPECT_TRUE(trigger->m_bWasTriggered);
    EXPECT_FALSE(trigger->CanTrigger());

    // The state is a property: a copy read back from text stays spent.
    CPassThroughTriggerAI loaded;
    ASSERT_TRUE(LoadText(loaded, WriteText(*trigger)));
    EXPECT_FALSE(loaded.CanTrigger());

    CWasCollision_CheckIfShouldPassThrough_Message ask(&m_orc, nullptr);
    // The trigger is spent and its filter admits players only, yet the enemy is let through:
    // passing depends on neither.
    EXPECT_TRUE(trigger->HandleMessage(&m_lever, &ask));
    EXPECT_TRUE(ask.ShouldPassThrough());
}

TEST_F(TriggerAITest, OldRequiredNameLinesNameTheTriggeringPart)
{
    CPassThroughTriggerAI named;
    // The key is matched in any letter case. Orc then runs the action by name and Dog by the
    // companion switch, while Hero is refused because the old line turned off the player switch,
    // which is on by default.
    ASSERT_TRUE(LoadText(named, "CPassThroughTriggerAI\n{\nrequired name=Orc\nAction=CTestLogAction\n{\nLabel=orc\n}\n"
                                "Triggered By/Triggered By Companions=1\n}\n"));
    EXPECT_STREQ(named.m_TriggeredByName.GetCString(), "Orc");
    for (CLayerPart* mover : {static_cast<CLayerPart*>(&m_orc), static_cast<CLayerPart*>(&m_hero),
                              static_cast<CLayerPart*>(&m_arrow), static_cast<CLayerPart*>(&m_dog)})
        Collide(&named, m_lever, *mover);
    EXPECT_EQ(TakeLog(), (Names{"orc Orc", "orc Dog"}));

    // An empty old name changes nothing.
    CPassThroughTriggerAI unnamed;
    ASSERT_TRUE(LoadText(unnamed, "CPassThroughTriggerAI\n{\nRequired Name=\n}\n"));
    // The player switch keeps its default because the name is still empty after the line is read.
    EXPECT_TRUE(unnamed.m_bTriggeredByPlayers);
}

}  // namespace
