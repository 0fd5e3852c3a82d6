/*
 * Checks the script AIs by attaching them to a test part, stepping its updates by hand and
 * comparing what happened. Logging AIs write each call and message into a shared list, which shows
 * order as well as count, while CCountingAction counts its runs in static fields. Those statics
 * outlive a test, so a test that reads the count sets it to zero first. Later tests load parts
 * from text and step a whole map.
 */
#include "rpg/ai/base/control/ActionAI.h"
#include "rpg/ai/base/control/ForceUpdatingAI.h"
#include "rpg/ai/base/control/HandleMessageAI.h"
#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/ai/base/control/LimitedTimeAI.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/base/control/SendAIDoneMessage.h"
#include "rpg/ai/base/control/SeriesAI.h"
#include "rpg/ai/base/control/SimultaneousAIsAI.h"
#include "rpg/ai/base/control/WaitAI.h"
#include "rpg/ai/base/control/WhileAI.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

namespace {

// An AI that reports "AI Done" at each update.
CLoggingAI* MakeFinisher(std::vector<std::string>& log, const char* label)
{
    CLoggingAI* ai = MakeLoggingAI(log, label);
    // The done message goes out from inside the sub-AI's own update, so a series advances while
    // its Update call is still on the stack.
    ai->m_onUpdate = [](CLayerPart& part, CLoggingAI&) { SendAIDone(&part); };
    return ai;
}

// Gives a new object its property defaults, which may include owned objects such as a done action.
// The caller gets a raw pointer and hands it to an owner.
template <typename T>
T* Made()
{
    auto* ai = new T;
    ai->ResetToDefaults();
    return ai;
}

CSeriesAI* MakeSeries(std::initializer_list<CLayerPartAI*> ais, std::uint32_t whenDone)
{
    auto* series = Made<CSeriesAI>();
    for (CLayerPartAI* ai : ais) {
        // Appending through the "AIs" property lets it keep the count and capacity fields in step
        // with the array. It returns the address of the new slot, which is then filled; the series
        // owns the AI from there on.
        const auto* list = static_cast<const CArrayProperty*>(CSeriesAI::GetStaticClassInfo()->FindProperty("AIs"));
        *static_cast<CObject**>(list->AppendElement(series)) = ai;
    }
    series->m_nWhenDone = whenDone;
    return series;
}

}  // namespace

TEST(SeriesAIs, FinishingTheLastAIFollowsWhenDone)
{
    // With kDoNothing, c's message moves the series to 3 and makes it send a second one. That
    // nested message reaches "outer" first, then the original does, hence two entries in a row.
    // With kRepeatSeries no second message is sent, so "outer" logs one, after a has begun again.
    struct Case {
        std::uint32_t            whenDone;
        std::vector<std::string> thirdUpdate;
        std::int32_t             index;
    } cases[] = {
        {CSeriesAI::kDoNothing,
         {"c:Update", "c:msg AI Done", "c:msg AI Being Deactivated", "outer:msg AI Done", "outer:msg AI Done", "outer:Update"}, 3},
        {CSeriesAI::kRepeatSeries, {"c:Update", "c:msg AI Done", "c:msg AI Being Deactivated", "a:Begin", "outer:msg AI Done", "outer:Update"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto       part = MakeTestPart();
        CSeriesAI* series =
            MakeSeries({MakeFinisher(log, "a"), MakeFinisher(log, "b"), MakeFinisher(log, "c")}, c.whenDone);
        part->AddAI(series);
        part->AddAI(MakeLoggingAI(log, "outer"));
        // The first two updates finish a and b. An entry begun during an update is not itself
        // updated until the next one, so the third update belongs to c alone.
        part->UpdateAIs(0.1f);
        part->UpdateAIs(0.1f);
        log.clear();
        part->UpdateAIs(0.1f);
        EXPECT_EQ(log, c.thirdUpdate);
        EXPECT_EQ(series->m_nCurrent, c.index);
    }
}

TEST(SeriesAIs, ResumesAfterDeactivationUnlessRestartIsSet)
{
    std::vector<std::string> log;
    for (const bool restart : {false, true}) {
        auto part = MakeTestPart();
        CSeriesAI* series = MakeSeries({MakeLoggingAI(log, "a"), MakeLoggingAI(log, "b")}, CSeriesAI::kDoNothing);
        series->m_bRestartNextBegin = restart;
        part->AddAI(series);
        CAIDoneMessage done;
        // The logging sub-AI leaves the message unanswered, so the series takes it and moves from
        // a to b.
        part->HandleMessage(&done);
        ASSERT_EQ(series->m_nCurrent, 1);
        // Clearing the flag and setting it again makes the part begin its AIs anew. The log is
        // emptied in between, so it holds only what the reactivation caused.
        part->RemoveFlags(LayerPartFlags::kActive);
        log.clear();
        part->AddFlags(LayerPartFlags::kActive);
        EXPECT_EQ(log, (std::vector<std::string>{restart ? "a:Begin" : "b:Begin", restart ? "a:msg Begin" : "b:msg Begin"}));
    }
}

TEST(SeriesAIs, SavedIndexOutsideTheListCountsAsDone)
{
    std::vector<std::string> log;
    // The list has two entries, so 2 is the first index past the end; -1 and 99 lie further
    // outside on either side.
    for (const std::int32_t saved : {-1, 2, 99}) {
        auto       part = MakeTestPart();
        CSeriesAI* series = MakeSeries({MakeLoggingAI(log, "a"), MakeLoggingAI(log, "b")}, CSeriesAI::kDoNothing);
        series->m_nCurrent = saved;
        // The part is made inactive before the series is added, because being added to an active
        // part would begin the series and set the saved index to 0.
        part->RemoveFlags(LayerPartFlags::kActive);
        part->AddAI(series);
        log.clear();
        EXPECT_EQ(series->GetCurrentAI(), nullptr);
        part->UpdateAIs(0.1f);
        CAIDoneMessage done;
        // A finished series neither takes the message nor touches its index. The activation below
        // is what sets it to 0.
        EXPECT_FALSE(series->HandleMessage(part.get(), &done)) << saved;
        EXPECT_EQ(series->m_nCurrent, saved);
        part->AddFlags(LayerPartFlags::kActive);
        EXPECT_EQ(series->m_nCurrent, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"a:Begin", "a:msg Begin"})) << saved;
        log.clear();
    }
}

TEST(SeriesAIs, InnerSeriesFinishingAdvancesTheOuterOnce)
{
    std::vector<std::string> log;
    auto       part = MakeTestPart();
    CSeriesAI* inner = MakeSeries({MakeFinisher(log, "x")}, CSeriesAI::kDoNothing);
    CSeriesAI* outer = MakeSeries({inner, MakeLoggingAI(log, "y"), MakeLoggingAI(log, "z")}, CSeriesAI::kDoNothing);
    part->AddAI(outer);
    part->UpdateAIs(0.1f);
    // When x finishes, inner moves past its end and sends its own done message, which takes outer
    // from 0 to 1. The original message then returns as handled by inner, so outer does not go on
    // to 2.
    EXPECT_EQ(outer->m_nCurrent, 1);
}

TEST(WaitAIs, ActsOnTheThirdUpdateOnceAndKeepsItsTimeWhenBegunAgain)
{
    CCountingAction::s_nRuns = 0;
    auto     part = MakeTestPart();
    CWaitAI* wait = new CWaitAI(0.5f, Made<CCountingAction>(), false, true);
    part->AddAI(wait);
    part->UpdateAIs(0.2f);
    // 0.3 is left here and must stay: the next two updates bring it to 0.1 and then below zero.
    // Refilled to 0.5, the timer would still hold 0.1 after the third update and the action would
    // not have run.
    wait->Begin(part.get());  // begun again while counting
    part->UpdateAIs(0.2f);
    EXPECT_EQ(CCountingAction::s_nRuns, 0);
    part->UpdateAIs(0.2f);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // The timer is at zero now, so this update returns before it reaches the action.
    part->UpdateAIs(0.2f);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    wait->Begin(part.get());  // after finishing: the full time again
    EXPECT_FLOAT_EQ(wait->m_fTimeLeft, 0.5f);
    EXPECT_TRUE(wait->RemoveWhenOwnerDies());
}

TEST(WaitAIs, DeleteWhenDoneRemovesTheWaitInTheSameUpdate)
{
    auto part = MakeTestPart();
    // One step of 0.2 covers the whole 0.1 wait. The part removes the marked AI before UpdateAIs
    // returns, so no pointer to it is kept here.
    part->AddAI(new CWaitAI(0.1f, nullptr, true, false));
    part->UpdateAIs(0.2f);
    EXPECT_EQ(part->GetAICount(), 0u);
}

TEST(ScriptAIs, HandleMessageMatchesTheTypeNameInAnyCase)
{
    CCountingAction::s_nRuns = 0;
    auto  part = MakeTestPart();
    auto* handler = Made<CHandleMessageAI>();
    // The case differs from the "AI Done" of the message type on purpose of the check: the match
    // must hold anyway, while the target message below must not match.
    handler->m_MessageToHandle = "ai DONE";
    handler->m_pAction = Made<CCountingAction>();
    part->AddAI(handler);
    CAIDoneMessage      done;
    CTargetChangedMessage other;
    EXPECT_TRUE(part->HandleMessage(&done));
    EXPECT_FALSE(part->HandleMessage(&other));
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // The action is told which part and which AI set it off, and both must be the ones that
    // received the message.
    EXPECT_EQ(CCountingAction::s_pLastTriggerPart, part.get());
    EXPECT_EQ(CCountingAction::s_pLastTriggerAI, AsTriggerAI(handler));
}

TEST(ScriptAIs, HandlerWhoseActionSendsItsOwnMessageRunsItOnce)
{
    std::vector<std::string> log;
    auto  part = MakeTestPart();
    auto* handler = Made<CHandleMessageAI>();
    handler->m_MessageToHandle = "AI Done";
    handler->m_pAction = Made<CSendAIDoneMessage>();
    part->AddAI(handler);
    part->AddAI(MakeLoggingAI(log, "listener"));
    log.clear();
    CAIDoneMessage done;
    EXPECT_TRUE(part->HandleMessage(&done));
    // The handler's action sends a second "AI Done" while the first is being handled. The listener
    // logs the nested one, then the original. A handler that ran its action again for the nested
    // message would add more entries.
    EXPECT_EQ(log, (std::vector<std::string>{"listener:msg AI Done", "listener:msg AI Done"}));
}

TEST(ScriptAIs, ActionAIInARepeatingSeriesRunsItsActionOnce)
{
    CCountingAction::s_nRuns = 0;
    std::vector<std::string> log;
    auto  part = MakeTestPart();
    auto* action = Made<CActionAI>();
    action->m_pAction = Made<CCountingAction>();
    part->AddAI(MakeSeries({action, MakeFinisher(log, "f")}, CSeriesAI::kRepeatSeries));
    for (int i = 0; i < 8; ++i) part->UpdateAIs(0.1f);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // f finishes at each of its updates, so three of them mean that the series has come round to
    // the action AI at least twice more, and still the action ran once.
    EXPECT_GE(std::count(log.begin(), log.end(), "f:Update"), 3);
}

TEST(ScriptAIs, LimitedTimeStopsItsSubAIAndRunsTheDoneActionOnce)
{
    CCountingAction::s_nRuns = 0;
    std::vector<std::string> log;
    auto  part = MakeTestPart();
    auto* limited = Made<CLimitedTimeAI>();
    // Steps of 0.1 reach 0.1, 0.2 and 0.3. The limit falls within the third step, and that update
    // still reaches the sub-AI, which gives three updates in the log.
    limited->m_fMaxTime = 0.25f;
    limited->m_pAI = MakeLoggingAI(log, "a");
    // Made may have filled in a default action; it is freed here because the limited AI owns
    // whatever the pointer holds.
    delete limited->m_pDoneAction;
    limited->m_pDoneAction = Made<CCountingAction>();
    part->AddAI(limited);
    for (int i = 0; i < 5; ++i) part->UpdateAIs(0.1f);
    CAIDoneMessage done;
    // With the time up, messages no longer reach the sub-AI either, so its log shows no "AI Done".
    EXPECT_FALSE(part->HandleMessage(&done));
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:msg AI Done"), 0);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // A new Begin opens the time window again, and the count goes from 3 to 4.
    limited->Begin(part.get());
    part->UpdateAIs(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 4);
}

TEST(ScriptAIs, WhileRunsTheDoneActionOnEveryUpdateItsConditionFails)
{
    std::vector<std::string> log;
    auto  part = MakeTestPart();
    auto* loop = Made<CWhileAI>();
    // The pointer is kept so that the answer can be switched after the loop has taken ownership.
    auto* condition = Made<CCountingAction>();
    loop->m_pCondition = condition;
    loop->m_pAI = MakeLoggingAI(log, "a");
    part->AddAI(loop);
    part->AddAI(MakeLoggingAI(log, "listener"));
    part->UpdateAIs(0.1f);
    condition->m_bSucceeds = 0;
    part->UpdateAIs(0.1f);
    part->UpdateAIs(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 1);
    // No done action is set here, so the default one runs and sends "AI Done". It does so on both
    // failing updates, since nothing in the loop remembers that it has already fired.
    EXPECT_EQ(std::count(log.begin(), log.end(), "listener:msg AI Done"), 2);
}

TEST(ScriptAIs, SimultaneousAIsRunSideBySideAndAnswerWhenAnyDoes)
{
    std::vector<std::string> log;
    auto  part = MakeTestPart();
    auto* both = Made<CSimultaneousAIsAI>();
    const auto* list = static_cast<const CArrayProperty*>(both->GetClassInfo()->FindProperty("AIs"));
    // Kept so that its answer can be changed once the list owns it.
    CLoggingAI* first = MakeLoggingAI(log, "a");
    *static_cast<CObject**>(list->AppendElement(both)) = first;
    *static_cast<CObject**>(list->AppendElement(both)) = MakeLoggingAI(log, "b");
    part->AddAI(both);
    part->UpdateAIs(0.1f);
    CAIDoneMessage done;
    EXPECT_FALSE(part->HandleMessage(&done));
    // Now a answers true, yet the log below must still show b receiving the second message.
    first->m_bAnswer = true;
    EXPECT_TRUE(part->HandleMessage(&done));
    EXPECT_EQ(log, (std::vector<std::string>{"a:Begin", "b:Begin", "a:Update", "b:Update", "a:msg AI Done", "b:msg AI Done",
                                             "a:msg AI Done", "b:msg AI Done"}));
    EXPECT_NE(part->FindAI(CLoggingAI::GetStaticClassInfo(), true), nullptr);  // a sub-AI answers
}

namespace {

// A part in its text form whose single AI is a series: wait half a second, run the action stored
// as "Record", then stay on a message handler. The handler comes last to keep the series from
// running off its end.
const char* const kScriptedPart =
    "CSimpleLayerPart\r\n"
    "{\r\n"
    "\tActivity=Array\r\n"
    "\t{\r\n"
    "\t\tItem Count=1\r\n"
    "\t\tActivity=CSeriesAI\r\n"
    "\t\t{\r\n"
    "\t\t\tAIs=Array\r\n"
    "\t\t\t{\r\n"
    "\t\t\t\tItem Count=3\r\n"
    "\t\t\t\tAI=CWaitAI\r\n"
    "\t\t\t\t{\r\n"
    "\t\t\t\t\tTime To Wait=0.5\r\n"
    "\t\t\t\t}\r\n"
    "\t\t\t\tAI=CActionAI\r\n"
    "\t\t\t\t{\r\n"
    "\t\t\t\t\tAction=CUseCannedActionAction\r\n"
    "\t\t\t\t\t{\r\n"
    "\t\t\t\t\t\tCanned Object=Record\r\n"
    "\t\t\t\t\t}\r\n"
    "\t\t\t\t}\r\n"
    "\t\t\t\tAI=CHandleMessageAI\r\n"
    "\t\t\t\t{\r\n"
    "\t\t\t\t\tMessage To Handle=Begin\r\n"
    "\t\t\t\t}\r\n"
    "\t\t\t}\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "}\r\n";

using ScriptedParts = DataFolderTest;

}  // namespace

TEST_F(ScriptedParts, WaitThenCannedActionThenHandlerOverThirtyUpdatesAndTheTextRoundTrips)
{
    // The canned action in the script is found by this file's name, so the file and the folder
    // setting must be in place before the steps run.
    Put("Data/Canned/Record.can", "CCannedObject\r\n{\r\n\tObject=CCountingAction\r\n\t{\r\n\t}\r\n}\r\n");
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
    auto part = MakeTestPart();
    ASSERT_TRUE(LoadText(*part, kScriptedPart));
    ASSERT_EQ(part->GetAICount(), 1u);
    const std::string written = WriteText(*part);
    auto              reread = MakeTestPart();
    ASSERT_TRUE(LoadText(*reread, written));
    // Two written forms are compared, not the script itself, so the script may leave out
    // properties that writing adds.
    EXPECT_EQ(WriteText(*reread), written);

    auto* series = static_cast<CSeriesAI*>(part->GetAI(0));
    series->Begin(part.get());
    CCountingAction::s_nRuns = 0;
    int ranAt = -1;
    for (int step = 1; step <= 30; ++step) {
        part->RunAIPassOne(1.0f / 30.0f);
        part->RunAIPassTwo(1.0f / 30.0f);
        part->UpdateAIs(1.0f / 30.0f);
        if (CCountingAction::s_nRuns == 1 && ranAt < 0) ranAt = step;
    }
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // Fifteen steps of 1/30 second make up the 0.5 second wait, so step 16 is the earliest at
    // which the action may run.
    EXPECT_GT(ranAt, 15);
    // Index 2 is the handler: the action AI has reported done and the series has moved on.
    EXPECT_EQ(series->m_nCurrent, 2);
    // The canned object list is shared beyond this test, so it is pointed away from the test's
    // folder again.
    GetCannedObjectList().SetFolder("Canned Objects", "None", 0);
}

TEST(ScriptAIs, OlderClassNamesStillRead)
{
    struct Case {
        const char*       written;
        const CClassInfo* read;
    } cases[] = {{"CStandGuardPatrolAI", CIdleAI::GetStaticClassInfo()},
                 {"CMultipleAIsAI", CSimultaneousAIsAI::GetStaticClassInfo()}};
    // The class information must be exactly that of the current class, so an old name has to
    // create the current type. For CMultipleAIsAI, the alias registered by CSimultaneousAIsAI does
    // this.
    for (const Case& c : cases) {
        auto part = MakeTestPart();
        const std::string text = std::string("CSimpleLayerPart\r\n{\r\n\tActivity=Array\r\n\t{\r\n\t\tItem Count=1\r\n"
                                             "\t\tActivity=") + c.written + "\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n";
        ASSERT_TRUE(LoadText(*part, text)) << c.written;
        ASSERT_EQ(part->GetAICount(), 1u);
        EXPECT_EQ(part->GetAI(0)->GetClassInfo(), c.read) << c.written;
    }
}

TEST(ScriptAIs, ForceUpdatingKeepsThePartsAroundItsPartUpdatedUntilDeactivated)
{
    CLayer                   map;
    std::vector<std::string> log;
    auto                     place = [&](float x, float y, const char* label) {
        auto* part = Made<CTestAnimatedEntity>();  // found by area: it has a size
        part->SetPosition(x, y);
        part->AddAI(MakeLoggingAI(log, label));
        map.AddLayerPart(part);
        return part;
    };
    CTestAnimatedEntity* forced = place(300.0f, 300.0f, "forced");
    // This part stands 6 across and 4 down from the forced one, about 7.2 away, while the next is
    // 100 away. The default radius must take in the first and leave out the second.
    CTestAnimatedEntity* near = place(306.0f, 304.0f, "near");
    CTestAnimatedEntity* far = place(400.0f, 300.0f, "far");
    auto step = [&] {
        log.clear();
        map.GetSaveData().Update({}, 0.1f);  // no view anywhere near
        // Sorting takes the order in which the map updates its parts out of the comparison.
        std::sort(log.begin(), log.end());
        return log;
    };
    step();  // the map's first step activates its parts
    EXPECT_TRUE(step().empty());

    auto* force = Made<CForceUpdatingAI>();
    force->m_pAI = MakeLoggingAI(log, "sub");
    forced->AddAI(force);
    force->Begin(forced);
    force->Begin(forced);  // one request per part
    EXPECT_EQ(map.GetSaveData().GetMonitors().GetCount(), 1u);
    EXPECT_EQ(step(), (std::vector<std::string>{"forced:Update", "near:Update", "sub:Update"}));

    CAIBeingDeactivatedMessage deactivated;
    log.clear();
    EXPECT_FALSE(force->HandleMessage(forced, &deactivated));  // the sub-AI's answer
    EXPECT_EQ(log, (std::vector<std::string>{"sub:msg AI Being Deactivated"}));
    // The message has ended the request, so without a view nothing is updated any more.
    EXPECT_TRUE(step().empty());

    // The force AI owns its sub-AI, so the pointer is cleared after the delete to keep it from
    // being used or freed again.
    delete force->m_pAI;
    force->m_pAI = nullptr;
    force->m_nUpdatedRadius = 0;  // only the part itself
    force->Begin(forced);
    EXPECT_EQ(step(), (std::vector<std::string>{"forced:Update"}));
    // With no sub-AI to ask, the answer is false. The message also ends the second request before
    // the parts are deleted.
    EXPECT_FALSE(force->HandleMessage(forced, &deactivated));
    for (CTestAnimatedEntity* part : {forced, near, far}) map.DeleteLayerPart(part);
}
