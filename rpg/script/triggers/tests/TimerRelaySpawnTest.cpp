/*
 * Checks how often timers, relays and spawn points run their actions, and what they answer. Timers
 * and spawn points are called directly with chosen time steps and arrivals, while relays are set
 * off by name through an action run on the fixture's map. Runs are counted by small actions
 * defined here or read from the shared log.
 */
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/flow/tests/FlowTestFixture.h"
#include "rpg/script/parts/SpawnPointAI.h"
#include "rpg/script/triggers/RelayAI.h"
#include "rpg/script/triggers/RepeatTimerTriggerAI.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// An action that counts its runs and answers "Succeeds".
class CCountAction : public CAction {
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

// Sets off the relay "Relay" from inside the relay's own action.
class CCallBackAction : public CAction {
public:
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override
    {
        ++runs;
        CTriggerRelayAction again;
        again.ResetToDefaults();
        again.m_RelayName = "Relay";
        innerAnswer = again.Execute(map, triggerPart, triggerAI, instigator);
        return true;
    }
    int  runs = 0;
    // Starts true, so a false afterwards can only have come from the nested call.
    bool innerAnswer = true;
};

class TimerRelaySpawnTest : public FlowTestFixture {};

TEST_F(TimerRelaySpawnTest, ATimerRunsOncePerIntervalThatFitsAnUpdate)
{
    auto* count = new CCountAction;
    CRepeatTimerTriggerAI timer(count, 1.0f, 0.0f);
    timer.Begin(&m_lever);
    // One short update is enough for the first run: the countdown starts out due, not a full
    // interval away.
    timer.Update(&m_lever, 1.0f / 30);
    EXPECT_EQ(count->runs, 1);
    timer.m_fSecondsTillNextExecute = 1.0f;
    // The update passes 1, 2 and 3 s, which adds three runs to the first; the fourth is due at 4
    // s, so 4 - 3.5 = 0.5 s remain.
    timer.Update(&m_lever, 3.5f);  // runs at 1, 2 and 3 s
    EXPECT_EQ(count->runs, 4);
    EXPECT_NEAR(timer.m_fSecondsTillNextExecute, 0.5f, 1e-4f);

    // Intervals of 0.5 +- 1 s are drawn from a sixtieth of a second to 1.5 s.
    timer.m_fDelayBetweenActions = 0.5f;
    timer.m_fPlusOrMinus = 1.0f;
    // The draw is random, so the bounds are tried many times. A countdown of 0 with a time step of
    // 0 makes one run due, and what is left afterwards is the whole new interval.
    for (int i = 0; i < 200; ++i) {
        timer.m_fSecondsTillNextExecute = 0.0f;
        timer.Update(&m_lever, 0.0f);
        EXPECT_GE(timer.m_fSecondsTillNextExecute, 0.016666668f);
        EXPECT_LE(timer.m_fSecondsTillNextExecute, 1.5f);
    }

    // A saved countdown far overdue runs as if one update late; no action still draws intervals.
    CRepeatTimerTriggerAI loaded;
    // Taken literally, this countdown would owe about 1e30 runs. It is treated as due at the start
    // of the update instead: one run, then 1 - 0.5 = 0.5 s left.
    ASSERT_TRUE(LoadText(loaded, "CRepeatTimerTriggerAI\n{\nDelay Between Actions=1\nSeconds Till Next Execute=-1e30\n}\n"));
    loaded.m_pAction = new CCountAction;
    loaded.Update(&m_lever, 0.5f);
    EXPECT_EQ(static_cast<CCountAction*>(loaded.m_pAction)->runs, 1);
    EXPECT_NEAR(loaded.m_fSecondsTillNextExecute, 0.5f, 1e-4f);
    delete loaded.m_pAction;
    // Cleared so that the next update finds no action. The countdown still goes on: 0.5 - 1 + 1 =
    // 0.5 s.
    loaded.m_pAction = nullptr;
    loaded.Update(&m_lever, 1.0f);
    EXPECT_NEAR(loaded.m_fSecondsTillNextExecute, 0.5f, 1e-4f);
}

TEST_F(TimerRelaySpawnTest, RelaysRunForActiveNamedPartsAndOnceOnlyOnce)
{
    m_map.SetSize(500, 500);
    auto* part = new CTestScriptPart;
    part->ResetToDefaults();
    part->SetName("Relay");
    m_map.AddLayerPart(part);
    auto* plain = new CTestScriptPart;
    plain->ResetToDefaults();
    plain->SetName("Plain");
    m_map.AddLayerPart(plain);
    auto* relay = new CRelayAI;
    relay->ResetToDefaults();
    relay->m_pAction = Log("-relayed");
    relay->m_bTriggerOnlyOnce = 1;
    part->AddAI(relay);

    CTriggerRelayAction action;
    // The text names the class CActivateRelayAction, and loading it into a CTriggerRelayAction has
    // to work all the same.
    ASSERT_TRUE(LoadText(action, "CActivateRelayAction\n{\nRelay Name=Plain\n}\n"));
    EXPECT_FALSE(Run(action));  // no relay there
    action.m_RelayName = "Relay";
    // A relay on an inactive part is passed over without being spent, which is why it can still
    // run once the flag is back.
    part->SetFlags(part->GetFlags() & ~LayerPartFlags::kActive);
    EXPECT_FALSE(Run(action));
    EXPECT_EQ(TakeLog(), Names{});
    part->SetFlags(part->GetFlags() | LayerPartFlags::kActive);
    // Unlike a trigger run through FireAction, the relay is spent by a failing action, so the next
    // call logs nothing.
    EXPECT_FALSE(Run(action));  // the action fails, and the relay counts as triggered
    EXPECT_TRUE(relay->m_bWasTriggered);
    EXPECT_FALSE(Run(action));
    EXPECT_EQ(TakeLog(), Names{"-relayed Hero"});

    // A relay that calls itself is not re-entered.
    auto* callBack = new CCallBackAction;
    delete relay->m_pAction;
    relay->m_pAction = callBack;
    // "Was Triggered" is still set from before; turning off the once-only rule is what lets the
    // relay run again.
    relay->m_bTriggerOnlyOnce = 0;
    EXPECT_TRUE(Run(action));
    EXPECT_EQ(callBack->runs, 1);
    EXPECT_FALSE(callBack->innerAnswer);
}

TEST_F(TimerRelaySpawnTest, SpawnPointsTurnArrivalsAndRunPartyAndCharacterActions)
{
    CSpawnPointAI spawn;
    spawn.ResetToDefaults();
    spawn.m_bSetFacingAngle = 1;
    spawn.m_fFacingAngle = 90.0f;
    auto* party = new CCountAction;
    auto* each = new CCountAction;
    spawn.m_pPerPartySpawnAction = party;
    spawn.m_pPerCharacterSpawnAction = each;
    CEntityAnimated characters[3];
    for (int i = 0; i < 3; ++i) {
        characters[i].ResetToDefaults();
        // The last argument is true for the first arrival only, so the party action runs once and
        // the character action three times. The 90 degrees set above reach both angles as pi / 2
        // radians.
        spawn.Spawn(&m_lever, &characters[i], i == 0);
        EXPECT_FLOAT_EQ(characters[i].GetAimingAngle(), static_cast<float>(M_PI / 2));
        EXPECT_FLOAT_EQ(characters[i].GetMovingAngle(), static_cast<float>(M_PI / 2));
    }
    EXPECT_EQ(party->runs, 1);
    EXPECT_EQ(each->runs, 3);
}

}  // namespace
