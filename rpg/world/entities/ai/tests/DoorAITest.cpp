// The door AI: a door closing on a walker in a running game (its time to close, the bites and
// turns it gives), the messages and their answers, locks and their hooks, the auto-close time-out,
// reversal half-way, a model with one motion, refusals and path searches that see through doors.

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/Action.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace LayerPartFlags;

// Logs its tag into the test's log when run and answers true unless "Refuse" is set.
std::vector<int> g_hooks;

class CDoorHookAction : public CAction {
    DECLARE_CLASS_INFO(CDoorHookAction)

public:
    ~CDoorHookAction() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        // The tag is logged before the answer is worked out, so a hook that refuses still leaves
        // its mark in the log.
        g_hooks.push_back(m_nTag);
        return m_bRefuse == 0;
    }

    std::int32_t m_nTag = 0;     // "Tag"
    std::uint8_t m_bRefuse = 0;  // "Refuse"
};

}  // namespace

IMPLEMENT_CLASS_INFO(CDoorHookAction, CAction, 1.0f)
void CDoorHookAction::RegisterProperties(CClassInfo& info)
{
    // The tests' text blocks set these two properties by name ("Tag=1", "Refuse=1"), so a renamed
    // property must be renamed there too.
    info.AddProperty(new CIntProperty("Tag", MemberOffset(&CDoorHookAction::m_nTag), 4, 1, 0, nullptr, 0, 100));
    info.AddProperty(new CBoolProperty("Refuse", MemberOffset(&CDoorHookAction::m_bRefuse), 1, 1, false, nullptr));
}

namespace {

class DoorAITest : public DoorTestMap {
protected:
    // Gives the door an AI with default properties. Set the door's sequence before calling this:
    // the AI takes its first state from the sequence it finds.
    CDoorAI* AttachAI(CEntityAnimated& door)
    {
        auto* ai = new CDoorAI;
        ai->ResetToDefaults();
        door.AddAI(ai);
        return ai;
    }

    // Hands the door the message; answers whether it was taken and the answer word.
    static std::pair<bool, bool> Tell(CEntityAnimated& door, std::uint32_t type)
    {
        // The AI answers through the payload, where nonzero means yes. The two results are
        // independent: a locked door takes an open message (true) and answers no (false).
        CMessage message(type);
        const bool taken = door.HandleMessage(&message);
        return {taken, message.m_nPayload != 0};
    }

    void SetUp() override
    {
        DoorTestMap::SetUp();
        // The log is a global that outlives a test, so tags left by an earlier test would
        // otherwise show up in this one's expected lists.
        g_hooks.clear();
    }

    // A door AI read from the lines of its block.
    static CDoorAI* ReadAI(CEntityAnimated& door, const std::string& lines)
    {
        // The properties come from text here, as in a saved object. The closing brace is appended
        // directly, so a non-empty `lines` has to end with its own line break.
        auto* ai = new CDoorAI;
        EXPECT_TRUE(LoadText(*ai, "CDoorAI\r\n{\r\n" + lines + "}\r\n"));
        door.AddAI(ai);
        return ai;
    }

    // Updates the door's AIs and nothing else: no game, no map. The time is summed in floats, so a
    // run of 1.0 s at 0.05 may make 20 or 21 updates; callers leave a margin around the moment
    // they test.
    static void Run(CEntityAnimated& door, float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t < seconds; t += step) door.UpdateAIs(step);
    }
};

// A 10-frame closing motion at 10 frames a second with 10 hit points a second of closing damage
// shuts on a walker standing in the doorway: the game runs the door frame by frame.
TEST_F(DoorAITest, ADoorClosingOnAWalkerInAGameClosesInASecondAndBitesEveryFifth)
{
    AddModel("Portcullis", {{"Closed", 1, 1}, {"Opening", 10, 1}, {"Open", 1, 1}, {"Closing", 10, 1}});
    CModel& model = *GetModelList().GetAt(FindModel("Portcullis"));
    // 10 hit points a second, taken in bites 0.2 s apart, make the 2 hit points a bite that the
    // frame callback checks.
    model.SetPropertyFromText("Damage/Door Closing Damage", "10", nullptr);
    for (const char* motion : {"Opening", "Closing"})
        model.GetSequence(static_cast<std::uint32_t>(model.FindSequenceIndex(motion)))
            ->SetPropertyFromText("Frames Per Second", "10", nullptr);
    // With 100 hit points the walker easily outlives the test: eight bites of 2 cost it 16.
    GetModelList().GetAt(FindModel("Crate"))->SetPropertyFromText("Damage/Max Hit Points", "100", nullptr);
    // Both models get the same 20 x 20 square. The door at x = 300 covers 290 to 310 and the
    // walker at 305 covers 295 to 315, so they overlap from the start and the door has something
    // to bite.
    CPoly2D square;
    for (auto [x, y] : {std::pair{-10.0f, -10.0f}, std::pair{10.0f, -10.0f}, std::pair{10.0f, 10.0f},
                        std::pair{-10.0f, 10.0f}})
        square.AddPoint(x, y);
    square.Close();
    for (const char* name : {"Portcullis", "Crate"}) GetModelList().GetAt(FindModel(name))->SetBoundsPoly(square);

    CEntityAnimated* door = AddDoor("Portcullis", "Portcullis", 300, 100);
    // The open door is set up by hand, sequence and flag alike, because an open door does not
    // block. The AI is attached afterwards and finds it that way.
    ASSERT_TRUE(door->SetSequence("Open"));
    door->RemoveFlags(kCollideable);
    CDoorAI* ai = AttachAI(*door);
    CEntityWalking* walker = Make<CEntityWalking>("Crate").release();
    walker->SetPosition(305, 100);
    m_map.AddLayerPart(walker);
    ASSERT_FLOAT_EQ(walker->GetHitPoints(), 100.0f);

    CTestGame game;
    // The fixture gives up its ownership here, since the hosted game is handed the map. The door,
    // walker and AI pointers stay in use below, so the game has to outlive those checks.
    CLayer* map = m_ownedMap.release();
    ASSERT_TRUE(HostGame(game, "127.0.0.4", "Doors", map));
    game.SetInGame(true);
    ASSERT_EQ(ai->GetState(), DoorState::kOpen) << "the sequence tells the state";

    EXPECT_EQ(Tell(*door, CDoorAI::CloseDoorTypeId()), std::make_pair(true, true));
    EXPECT_TRUE(door->HasFlags(kCollideable)) << "a closing door blocks";
    int frames = 0, closingFrames = 0;
    std::vector<int> bites;  // frames at which the walker lost hit points
    float hitPoints = walker->GetHitPoints(), angle = walker->GetMovingAngle();
    // The callback compares the walker with its state at the previous call: a drop in hit points
    // marks a bite, and the change of angle in that same frame is the turn the bite gave.
    ASSERT_TRUE(RunFrames(game, [&] {
        if (walker->GetHitPoints() < hitPoints) {
            EXPECT_FLOAT_EQ(hitPoints - walker->GetHitPoints(), 2.0f) << "frame " << frames;
            bites.push_back(frames);
            // The remainder brings the difference into -pi to pi, so a turn across the 0 / 2 pi
            // seam stays small: from 0.1 to 6.2 counts as about -0.18, not 6.1. A bite may turn
            // the walker by at most pi / 8, or 22.5 degrees, either way.
            const float turn = std::remainder(walker->GetMovingAngle() - angle, 2.0f * 3.14159265f);
            EXPECT_LE(std::fabs(turn), 3.14159265f / 8.0f + 1e-4f);
        }
        hitPoints = walker->GetHitPoints();
        angle = walker->GetMovingAngle();
        if (ai->GetState() == DoorState::kClosing) ++closingFrames;
        ++frames;
        // One second of closing has room for about five bites, so waiting for eight also covers
        // bites on a walker who still stands in the door after it has shut.
        return ai->GetState() == DoorState::kClosed && bites.size() >= 8;
    }));
    // The game runs 30 frames a second, so the one-second motion spans 30 of them and the 0.2 s
    // between bites is 6. The tolerance of one frame allows for where a frame boundary falls.
    EXPECT_NEAR(closingFrames, 30, 1) << "ten frames at ten a second";
    EXPECT_STREQ(door->GetCurrentSequenceName(), "Closed");
    EXPECT_TRUE(door->HasFlags(kStationary | kCollideable));
    for (std::size_t i = 1; i < bites.size(); ++i) EXPECT_NEAR(bites[i] - bites[i - 1], 6, 1) << "a bite every 0.2 s";
}

TEST_F(DoorAITest, MessagesLocksAndHooks)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    // A different tag for each hook lets the log show which hooks ran and in what order. "Refuse"
    // stays off, so the allow hook agrees to every request here.
    CDoorAI* ai = ReadAI(*gate, "\tAllow Open or Close?=CDoorHookAction\r\n\t{\r\n\t\tTag=1\r\n\t}\r\n"
                                "\tBefore Open=CDoorHookAction\r\n\t{\r\n\t\tTag=2\r\n\t}\r\n"
                                "\tAfter Opened=CDoorHookAction\r\n\t{\r\n\t\tTag=3\r\n\t}\r\n"
                                "\tBefore Closed=CDoorHookAction\r\n\t{\r\n\t\tTag=4\r\n\t}\r\n"
                                "\tAfter Closed=CDoorHookAction\r\n\t{\r\n\t\tTag=5\r\n\t}\r\n"
                                "\tAfter Locked=CDoorHookAction\r\n\t{\r\n\t\tTag=6\r\n\t}\r\n"
                                "\tAfter Unlocked=CDoorHookAction\r\n\t{\r\n\t\tTag=7\r\n\t}\r\n");
    EXPECT_EQ(ai->GetState(), DoorState::kClosed) << "begun on a closed door";

    using Answer = std::pair<bool, bool>;  // taken, answer word
    EXPECT_EQ(Tell(*gate, CDoorAI::LockDoorTypeId()), Answer(true, false));
    EXPECT_EQ(Tell(*gate, CDoorAI::LockDoorTypeId()), Answer(false, false)) << "already locked";
    // The lock is decided before the allow hook is asked: tag 1 is missing from the log checked
    // below.
    EXPECT_EQ(Tell(*gate, CDoorAI::OpenDoorTypeId()), Answer(true, false)) << "locked";
    EXPECT_EQ(Tell(*gate, CDoorAI::UnlockDoorTypeId()), Answer(true, false));
    EXPECT_EQ(Tell(*gate, CDoorAI::UnlockDoorTypeId()), Answer(false, false));
    EXPECT_EQ(g_hooks, (std::vector<int>{6, 7})) << "each lock change runs its hook once";

    g_hooks.clear();
    EXPECT_EQ(Tell(*gate, CDoorAI::ToggleDoorTypeId()), Answer(true, true));
    EXPECT_EQ(ai->GetState(), DoorState::kOpening);
    EXPECT_TRUE(gate->HasFlags(kCollideable)) << "blocks until fully open";
    EXPECT_FALSE(gate->HasFlags(kStationary));
    Run(*gate, 1.0f);
    EXPECT_EQ(ai->GetState(), DoorState::kOpen);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Open");
    EXPECT_FALSE(gate->HasFlags(kCollideable));
    EXPECT_TRUE(gate->HasFlags(kStationary));
    EXPECT_EQ(Tell(*gate, CDoorAI::CloseDoorTypeId()), Answer(true, true));
    Run(*gate, 1.0f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosed);
    EXPECT_TRUE(gate->HasFlags(kCollideable));
    // The allow hook serves both directions and comes first. The "After" hooks belong to the end
    // of the motion, so 3 and 5 appear thanks to the two runs of a second, not to the messages
    // themselves.
    EXPECT_EQ(g_hooks, (std::vector<int>{1, 2, 3, 1, 4, 5}));

    // This AI is never added to the gate, so it has not read a state from the gate's sequence. The
    // messages go straight to its handler.
    CDoorAI unknown;
    unknown.ResetToDefaults();
    ASSERT_TRUE(gate->SetSequence("Opening"));
    CMessage toggle(CDoorAI::ToggleDoorTypeId());
    // Starting from 1 makes the 0 below an answer the AI wrote, not the payload's initial value.
    toggle.m_nPayload = 1;
    EXPECT_TRUE(unknown.HandleMessage(gate, &toggle));
    EXPECT_EQ(toggle.m_nPayload, 0u) << "a door of unknown state does not toggle";
    EXPECT_EQ(unknown.GetState(), DoorState::kUnknown);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Opening") << "nothing changes";

    auto plain = Make<CEntityDestructable>("Crate");
    CMessage open(CDoorAI::OpenDoorTypeId());
    EXPECT_FALSE(unknown.HandleMessage(plain.get(), &open)) << "only animated entities are doors";
}

TEST_F(DoorAITest, AllowHookRefusesAndPathSearchesSeeThroughTheDoor)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    CDoorAI* ai = ReadAI(*gate, "\tAllow Open or Close?=CDoorHookAction\r\n\t{\r\n\t\tRefuse=1\r\n\t}\r\n");
    // A refusal by the hook looks like a locked door to the sender: the message is taken and the
    // answer is no. The frame advance of 0 shows that no motion was started.
    EXPECT_EQ(Tell(*gate, CDoorAI::OpenDoorTypeId()), std::make_pair(true, false));
    EXPECT_EQ(ai->GetState(), DoorState::kClosed);
    EXPECT_EQ(ai->GetFrameAdvance(), 0.0f);

    CLineCollisionQuery move, path;
    path.SetPathTest();
    // The two queries differ in the path-test mark alone. For ordinary movement the AI leaves the
    // message to others and the collision is still calculated; for a path search it takes the
    // message and turns the calculation off.
    CCheckIfShouldCalculateCollision_Message moving(nullptr, &move), searching(nullptr, &path);
    EXPECT_FALSE(ai->HandleMessage(gate, &moving));
    EXPECT_TRUE(moving.ShouldCalculate());
    EXPECT_TRUE(ai->HandleMessage(gate, &searching));
    EXPECT_FALSE(searching.ShouldCalculate()) << "closed doors do not block path planning";
}

TEST_F(DoorAITest, AutoCloseAndReversal)
{
    // A door that starts open with a time-out closes at its first update.
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    ASSERT_TRUE(gate->SetSequence("Open"));
    CDoorAI* ai = ReadAI(*gate, "\tAuto-Close Timeout=2\r\n");
    EXPECT_EQ(ai->GetState(), DoorState::kOpen);
    gate->UpdateAIs(0.05f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosing);

    // Reversed half-way, the opening starts from the mirror of the closing's frame: a quarter
    // of the way closed is three quarters of the way open (2 frames, so frame 1.5 of "Opening").
    gate->UpdateAIs(0.125f);
    // The closing has reached frame 0.5 of 2, a fraction of 0.25. The mirrored value of 1 - 0.25 =
    // 0.75 below depends on this, hence the assert.
    ASSERT_NEAR(gate->GetFrameFraction(), 0.25f, 1e-4f);
    EXPECT_EQ(Tell(*gate, CDoorAI::OpenDoorTypeId()), std::make_pair(true, true));
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Opening");
    EXPECT_NEAR(gate->GetFrameFraction(), 0.75f, 1e-4f);

    // Once open it waits the whole time-out; asking to open re-arms it.
    Run(*gate, 0.5f);
    ASSERT_EQ(ai->GetState(), DoorState::kOpen);
    // The last quarter of the opening used up part of the 0.5 s, so less than that has gone from
    // the 2 s time-out.
    EXPECT_GT(ai->GetTimeLeft(), 1.5f);
    Run(*gate, 1.0f);
    // The answer is no because an open door has nothing to start, yet the request still sets the
    // time left back to the full 2 s.
    EXPECT_EQ(Tell(*gate, CDoorAI::OpenDoorTypeId()), std::make_pair(true, false));
    EXPECT_FLOAT_EQ(ai->GetTimeLeft(), 2.0f);
    // Without the re-arming the door would have closed by now, since well over 2 s have passed
    // since it opened. Counted from the request it is 1.9 s, and the next 0.2 s go past the limit.
    Run(*gate, 1.9f);
    EXPECT_EQ(ai->GetState(), DoorState::kOpen);
    Run(*gate, 0.2f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosing);
}

TEST_F(DoorAITest, AModelWithOnlyAnOpeningMotionClosesByPlayingItBackwards)
{
    CEntityAnimated* half = AddDoor("HalfGate", "Half", 300, 100);
    ASSERT_TRUE(half->SetSequence("Open"));
    CDoorAI* ai = AttachAI(*half);
    ASSERT_EQ(Tell(*half, CDoorAI::CloseDoorTypeId()), std::make_pair(true, true));
    EXPECT_STREQ(half->GetCurrentSequenceName(), "Opening");
    // The negative advance is what plays the opening motion backwards, from its last frame down.
    EXPECT_LT(ai->GetFrameAdvance(), 0.0f);
    EXPECT_GT(half->GetCurFrame(), 3.0f) << "from the last frame";
    // The motion lasts about a second, so the door is tested shortly before and shortly after its
    // end, at 0.9 s and 1.1 s.
    Run(*half, 0.9f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosing);
    Run(*half, 0.2f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosed) << "ends when the frame drops below 0";

    // No closing damage: the bites are off from the start.
    CEntityDestructable* crate = AddCrate("Crate", 300, 100);
    // The door has just shut, so it must open fully before it can close on the crate, which stands
    // at the door's own position. The final 1.5 s outlast the closing.
    ASSERT_EQ(Tell(*half, CDoorAI::OpenDoorTypeId()), std::make_pair(true, true));
    Run(*half, 1.1f);
    ASSERT_EQ(Tell(*half, CDoorAI::CloseDoorTypeId()), std::make_pair(true, true));
    Run(*half, 1.5f);
    EXPECT_FLOAT_EQ(crate->GetHitPoints(), 100.0f);
}

// A damage-type list without "Unavoidable" refuses the bites with a report; the door still shuts.
TEST_F(DoorAITest, WithoutAnUnavoidableDamageTypeTheDoorShutsWithoutBiting)
{
    SetDamageTypes({"Fire"});
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 300, 100);
    ASSERT_TRUE(gate->SetSequence("Open"));
    CDoorAI* ai = AttachAI(*gate);
    // The crate shares the door's position, where a bite would reach it, so its full 100 hit
    // points at the end mean that none landed.
    CEntityDestructable* crate = AddCrate("Crate", 300, 100);
    ASSERT_EQ(Tell(*gate, CDoorAI::CloseDoorTypeId()), std::make_pair(true, true));
    Run(*gate, 1.0f);
    EXPECT_EQ(ai->GetState(), DoorState::kClosed);
    EXPECT_FLOAT_EQ(crate->GetHitPoints(), 100.0f);
}

}  // namespace
