// The door actions on doors with and without a door AI: motion, reports, collision, closing
// damage and its refusal without an "Unavoidable" damage type, locks and the door tests.

#include "rpg/script/effects/PainAction.h"
#include "rpg/script/parts/DoorActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/script/triggers/RepeatTimerTriggerAI.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

namespace {

using namespace LayerPartFlags;

// The caller owns the action. The door names are set after the reset, so that the defaults cannot
// replace them.
template <typename T>
T* Named(const char* doors)
{
    auto* action = new T;
    action->ResetToDefaults();
    action->m_DoorName = doors;
    return action;
}

// Makes a new action for each run and frees it afterwards, so whatever carries over from one call
// to the next is held by the door or its AIs and not by the action.
template <typename T>
bool RunDoor(CLayer& map, const char* doors)
{
    std::unique_ptr<T> action(Named<T>(doors));
    return action->Execute(&map, nullptr, nullptr, nullptr);
}

// Looks for a part of the text, so a report may add details such as the door's name around it.
bool Mentions(const std::vector<std::string>& reports, const char* text)
{
    for (const std::string& report : reports)
        if (report.find(text) != std::string::npos) return true;
    return false;
}

// Moves the door on in steps of 0.1 seconds, as its sequence and timers advance only through
// UpdateAIs. Rounding in the sum may add one more step, so the tests pass times with some room to
// spare.
void Animate(CEntityAnimated& door, float seconds)
{
    for (float t = 0.0f; t < seconds; t += 0.1f) door.UpdateAIs(0.1f);
}

}  // namespace

using DoorActions = DoorTestMap;

// Takes one door through a full cycle: refused close, open, toggle to closed, open again. The
// steps depend on each other, since each starts from the sequence the previous one left showing.
TEST_F(DoorActions, ADoorWithoutAnAIIsMovedByTheActionAndGetsClosingDamage)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    CReportRecorder recorder;
    EXPECT_FALSE(RunDoor<CCloseDoorAction>(m_map, "Gate")) << "a closed door does not close";

    ASSERT_TRUE(RunDoor<COpenDoorAction>(m_map, "Gate"));
    EXPECT_TRUE(Mentions(recorder.reports, "Opening a door that does not have a Door AI"));
    // Without a door AI the action drops the collision flag at once, before the first update.
    // Compare the door with an AI below, which blocks until it is open.
    EXPECT_FALSE(gate->HasFlags(kCollideable));
    gate->UpdateAIs(0.1f);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Opening");
    EXPECT_FALSE(RunDoor<CToggleDoorAction>(m_map, "Gate")) << "a moving door is left alone";
    Animate(*gate, 1.5f);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Open");
    EXPECT_TRUE(RunDoor<CIsDoorOpenAction>(m_map, "Gate"));

    ASSERT_TRUE(RunDoor<CToggleDoorAction>(m_map, "Gate"));
    EXPECT_TRUE(Mentions(recorder.reports, "Closing a door that does not have a Door AI"));
    EXPECT_TRUE(gate->HasFlags(kCollideable));
    // Closing attaches a repeating timer that holds a pain action: 2 hit points every 0.2 seconds,
    // which comes to 10 a second for whatever "$Touching" finds at the door.
    auto* timer = static_cast<CRepeatTimerTriggerAI*>(gate->FindAI(CRepeatTimerTriggerAI::GetStaticClassInfo(), false));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->m_fDelayBetweenActions, 0.2f);
    const auto* pain = dynamic_cast<const CPainAction*>(timer->m_pAction);
    ASSERT_NE(pain, nullptr);
    EXPECT_FLOAT_EQ(pain->GetHitPoints(), 2.0f);
    EXPECT_STREQ(pain->GetTarget().GetCString(), "$Touching");
    Animate(*gate, 1.5f);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Closed");
    EXPECT_TRUE(RunDoor<CIsDoorClosedAction>(m_map, "Gate"));

    ASSERT_TRUE(RunDoor<COpenDoorAction>(m_map, "Gate"));
    // The pointer kept from the closing step can still be read because no update has run since:
    // the timer is only marked here, not yet removed.
    EXPECT_TRUE(timer->IsMarkedForDeletion()) << "opening flags the closing-damage timer";
}

// Both directions show the name "Opening", so the name during the motion does not tell them apart.
// The rest sequence reached does: "Open" after the first run, "Closed" after the second.
TEST_F(DoorActions, ADoorWithOnlyAnOpeningSequencePlaysItBackwardsToClose)
{
    CEntityAnimated* half = AddDoor("HalfGate", "Half", 300, 100);
    ASSERT_TRUE(RunDoor<COpenDoorAction>(m_map, "Half"));
    Animate(*half, 1.5f);
    ASSERT_STREQ(half->GetCurrentSequenceName(), "Open");
    ASSERT_TRUE(RunDoor<CCloseDoorAction>(m_map, "Half"));
    half->UpdateAIs(0.1f);
    EXPECT_STREQ(half->GetCurrentSequenceName(), "Opening");
    Animate(*half, 1.5f);
    EXPECT_STREQ(half->GetCurrentSequenceName(), "Closed");
}

// The missing damage type costs only the damage: the close still answers true, but no timer is
// attached and a report says why.
TEST_F(DoorActions, WithoutAnUnavoidableDamageTypeTheDoorClosesWithoutDamage)
{
    SetDamageTypes({"Fire"});
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    // Sets the open state directly, so no opening action runs first and the recorder hears only of
    // the close.
    ASSERT_TRUE(gate->SetSequence("Open"));
    CReportRecorder recorder;
    EXPECT_TRUE(RunDoor<CCloseDoorAction>(m_map, "Gate"));
    EXPECT_EQ(gate->FindAI(CRepeatTimerTriggerAI::GetStaticClassInfo(), false), nullptr);
    EXPECT_TRUE(Mentions(recorder.reports, "Door closing damage: the damage type is not in the damage type list"));

    // A pain action whose type is missing hurts nobody.
    CEntityDestructable* crate = AddCrate("Crate", 400, 100);
    // The lookup finds no type in the list of "Fire" alone, so the action refuses and the crate
    // keeps its 100 hit points instead of falling to 95.
    CPainAction pain(5.0f, "Crate", CPainAction::FindUnavoidableType());
    EXPECT_FALSE(pain.Execute(&m_map, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(crate->GetHitPoints(), 100.0f);
}

// Two doors of the same model, one with a door AI and one without, show which answers come from
// the AI. Lock and unlock answer true only when they change something, so repeating either gives
// false.
TEST_F(DoorActions, ADoorAIAnswersForItsDoorAndKeepsTheLock)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    auto* ai = new CDoorAI;
    ai->ResetToDefaults();
    ai->SetLocked(true);
    gate->AddAI(ai);
    AddDoor("Gate", "Plain", 400, 100);

    EXPECT_FALSE(RunDoor<COpenDoorAction>(m_map, "Gate")) << "locked";
    EXPECT_TRUE(RunDoor<CIsDoorLockedAction>(m_map, "Gate"));
    EXPECT_FALSE(RunDoor<CIsDoorLockedAction>(m_map, "Plain")) << "no door AI";
    EXPECT_FALSE(RunDoor<CLockDoorAction>(m_map, "Gate")) << "already locked";
    EXPECT_FALSE(RunDoor<CLockDoorAction>(m_map, "Plain")) << "nothing to lock it";
    EXPECT_TRUE(RunDoor<CUnlockDoorAction>(m_map, "Gate"));
    EXPECT_FALSE(RunDoor<CUnlockDoorAction>(m_map, "Gate"));
    EXPECT_TRUE(RunDoor<COpenDoorAction>(m_map, "Gate"));
    EXPECT_TRUE(gate->HasFlags(kCollideable)) << "the door AI plays the motion; it blocks until open";
    // One second of updates lets the AI finish the opening, and only then does the collision flag
    // go.
    Animate(*gate, 1.0f);
    EXPECT_FALSE(gate->HasFlags(kCollideable));
    EXPECT_EQ(gate->FindAI(CRepeatTimerTriggerAI::GetStaticClassInfo(), false), nullptr);
    // The test takes a comma-separated list and one match is enough: "Gate" is open, "Plain" is
    // still closed.
    EXPECT_TRUE(RunDoor<CIsDoorOpenAction>(m_map, "Gate, Plain")) << "one of the two is open";
    EXPECT_FALSE(RunDoor<CIsDoorOpenAction>(m_map, "Plain"));
}
