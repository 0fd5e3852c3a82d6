/*
 * These tests drive a map's action queue through AddAction and Update and read the results from
 * the static log that CTestLogAction writes. An item holds a countdown, an action and up to four
 * subjects. Update takes the step off the countdowns, runs the due items and drops them. The first
 * tests cover order and timing, then come subjects that vanish, and the last ones load queues from
 * text, where subjects are object numbers that must be resolved to live objects of the right
 * class.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Adds an item at time 0 to the map's queue each time it runs.
class CTestRequeueAction : public CAction {
    DECLARE_CLASS_INFO(CTestRequeueAction)
public:
    bool Execute(CMap* map, CLayerPart*, CAI*, CLayerPart*) override
    {
        map->GetActionQueue().AddAction(0.0f, nullptr, nullptr, nullptr, nullptr, NewLogAction("again"));
        return true;
    }
};

}  // namespace

// The class sits in an unnamed namespace, but its members may be defined here because the global
// namespace encloses it. It has no properties of its own to register.
IMPLEMENT_CLASS_INFO(CTestRequeueAction, CAction, 1.0f)
void CTestRequeueAction::RegisterProperties(CClassInfo&) {}

namespace {

class ActionQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_map.SetSize(500, 500));
        // The log is static and outlives each test, so entries left by an earlier test would break
        // the exact comparisons below.
        CTestLogAction::Log().clear();
        // The leading "0" of the log entries expected in these tests follows from this game time.
        CLayerHolder::SetGameTime(0.0);
    }

    // Defaults are set first so that the name and position given afterwards stand. The map takes
    // the part over, so callers hold a plain pointer that dies with the map or with
    // RemoveAndDelete.
    CTestScriptPart* Add(const char* name)
    {
        auto* part = new CTestScriptPart;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetPosition(10, 10);
        m_map.AddLayerPart(part);
        return part;
    }

    CActionQueue& Queue() { return m_map.GetActionQueue(); }

    CLayer m_map;
};

TEST_F(ActionQueueTest, DueItemsRunLastAddedFirstAndLeave)
{
    Queue().AddAction(1.0f, nullptr, nullptr, nullptr, nullptr, NewLogAction("A"));
    Queue().AddAction(1.0f, nullptr, nullptr, nullptr, nullptr, NewLogAction("B"));
    Queue().AddAction(0.0f, nullptr, nullptr, nullptr, nullptr, NewLogAction("now"));
    Queue().AddAction(2.0f, nullptr, nullptr, nullptr, nullptr, NewLogAction("later"));
    // An item without an action is not queued, which is why five calls leave a count of four.
    Queue().AddAction(1.0f, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Queue().GetCount(), 4u);
    // "now" is due at once, while A and B drop from 1.0 to 0.5 and "later" from 2.0 to 1.5.
    Queue().Update(0.5f);
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 now -"});
    // A and B reach exactly 0 and run, B first as it was added last. "later" is left with 2.0 -
    // 0.5 - 0.5 = 1.0; these values are exact in binary, so plain equality works.
    Queue().Update(0.5f);
    EXPECT_EQ(CTestLogAction::Log(), (Names{"0 now -", "0 B -", "0 A -"}));
    ASSERT_EQ(Queue().GetCount(), 1u);
    EXPECT_EQ(Queue().GetItem(0).timeToExecute, 1.0f);
}

TEST_F(ActionQueueTest, ActionsQueuedWhileRunningWaitForTheNextUpdate)
{
    Queue().AddAction(0.0f, nullptr, nullptr, nullptr, nullptr, new CTestRequeueAction);
    Queue().Update(1.0f / 30);
    // The first update runs only the requeueing action. If it also ran what that action adds, an
    // action that requeues itself at time 0 could keep one update going forever.
    EXPECT_TRUE(CTestLogAction::Log().empty());
    ASSERT_EQ(Queue().GetCount(), 1u);
    EXPECT_EQ(Queue().GetItem(0).timeToExecute, 0.0f);  // not advanced by the update that added it
    Queue().Update(1.0f / 30);
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 again -"});
}

TEST_F(ActionQueueTest, ItemsForgetSubjectsThatGoAway)
{
    CTestScriptPart* hero = Add("Hero");
    CTestScriptPart* lever = Add("Lever");
    Queue().AddAction(1.0f, hero, lever, nullptr, hero, NewLogAction("hit"));
    m_map.GetSortList().RemoveAndDelete(hero);  // instigator and target: both roles end
    // This reference points into the queue, so it may be read only until the Update below drops
    // the item.
    const CActionQueueItem& item = Queue().GetItem(0);
    EXPECT_EQ(item.instigator, nullptr);
    EXPECT_EQ(item.target, nullptr);
    EXPECT_EQ(item.triggerPart, lever);
    // The lever still exists here: the message alone makes the item let go of it, just as deletion
    // does.
    lever->Publish("Leaving Scope");
    EXPECT_EQ(item.triggerPart, nullptr);
    // The item has already let go of the lever, so a further message must pass without effect.
    lever->Publish("Something Else");
    // Without its target the item runs its action through Execute.
    Queue().Update(1.0f);
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 hit -"});
}

TEST_F(ActionQueueTest, SavedQueueComesBackWithItsSubjects)
{
    CTestScriptPart* hero = Add("Hero");
    CTestScriptPart* lever = Add("Lever");
    Queue().AddAction(1.25f, hero, lever, nullptr, lever, NewLogAction("hit"));
    Queue().AddAction(3.0f, nullptr, hero, nullptr, nullptr, NewLogAction("later"));
    // Parts are written before the queue, and the load below has to read them back in the same
    // order from the one stream.
    const std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        m_map.GetSortList().WriteText(stream, true);
        Queue().WriteText(stream, true);
    });

    CLayer copy;
    ASSERT_TRUE(copy.SetSize(500, 500));
    ASSERT_TRUE(ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return copy.GetSortList().LoadFromStream(stream) && copy.GetActionQueue().LoadFromStream(stream);
    }));
    // Both lists are resolved only once everything is read, as the queue's items refer to parts
    // held by the other list.
    copy.GetSortList().ResolveReferences();
    copy.GetActionQueue().ResolveReferences();
    CActionQueue& queue = copy.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    const CActionQueueItem& first = queue.GetItem(0);
    EXPECT_EQ(first.timeToExecute, 1.25f);
    ASSERT_NE(first.instigator, nullptr);
    EXPECT_STREQ(first.instigator->GetName(), "Hero");
    EXPECT_STREQ(first.triggerPart->GetName(), "Lever");
    // Two roles saved with one number must come back as one and the same object, not as two
    // copies.
    EXPECT_EQ(first.target, first.triggerPart);
    EXPECT_EQ(queue.GetItem(1).instigator, nullptr);
    EXPECT_EQ(queue.GetItem(1).triggerPart, first.instigator);

    // The reloaded items hear of their subjects' deletion once per role.
    CLayerPart* reloadedLever = first.triggerPart;
    copy.GetSortList().RemoveAndDelete(reloadedLever);
    EXPECT_EQ(first.triggerPart, nullptr);
    EXPECT_EQ(first.target, nullptr);
    // The step of 2.0 passes 1.25 but not 3.0, so "hit" runs alone. With its target gone it logs
    // the instigator, Hero.
    queue.Update(2.0f);
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 hit Hero"});
}

// A save names subjects by number: a number that belongs to an object of the wrong kind must
// not come back as a part or an AI.
TEST_F(ActionQueueTest, SubjectsOfTheWrongClassReadAsNull)
{
    CTestScriptPart* hero = Add("Hero");
    Queue().AddAction(1.0f, hero, hero, nullptr, hero, NewLogAction("hit"));
    std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        m_map.GetSortList().WriteText(stream, true);
        Queue().WriteText(stream, true);
    });
    // Point the trigger AI at the part.
    const std::size_t trigger = text.find("TriggerPart=");
    ASSERT_NE(trigger, std::string::npos);
    // "TriggerPart=" has 12 characters, and the number after it has 10: "0x" and eight hex digits.
    const std::string heroId = text.substr(trigger + 12, 10);
    text.insert(trigger, "TriggerAI=" + heroId + "\n");

    CLayer copy;
    ASSERT_TRUE(copy.SetSize(500, 500));
    CReportRecorder recorder;
    ASSERT_TRUE(ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return copy.GetSortList().LoadFromStream(stream) && copy.GetActionQueue().LoadFromStream(stream);
    }));
    // The recorder is already in place, so it would also catch a report made while the references
    // are resolved.
    copy.GetActionQueue().ResolveReferences();
    const CActionQueueItem& item = copy.GetActionQueue().GetItem(0);
    EXPECT_EQ(item.triggerAI, nullptr);
    EXPECT_NE(item.triggerPart, nullptr);
    EXPECT_TRUE(recorder.reports.empty()) << "the reader hands the queue nothing of another class";
}

// A save may count more items than it lists: the empty slots go at the next update.
TEST_F(ActionQueueTest, EmptySlotsFromASaveAreDropped)
{
    ASSERT_TRUE(LoadText(Queue(), "CActionQueue\n{\nItems=Array\n{\nItem Count=3\nItem=CActionQueueItem\n{\n"
                                  "Time To Execute=0\nAction=CTestLogAction\n{\nLabel=kept\n}\n}\n}\n}\n",
                         StreamMode::SavedGame));
    // The count comes from "Item Count=3", so one real item and two empty slots are present until
    // Update runs.
    ASSERT_EQ(Queue().GetCount(), 3u);
    Queue().Update(1.0f);
    EXPECT_EQ(CTestLogAction::Log(), Names{"0 kept -"});
    EXPECT_EQ(Queue().GetCount(), 0u);
}

// A read that stops early (bad data) leaves items whose subjects were never checked: they are
// destroyed without being touched, and a subject of another class never reaches them at all.
TEST_F(ActionQueueTest, UncheckedSubjectsAreNeverTouched)
{
    // The queue is on the heap so that its destructor runs inside the test, without
    // ResolveReferences having been called.
    auto* queue = new CActionQueue;
    ASSERT_TRUE(LoadText(*queue, "CActionQueue\n{\nItems=Array\n{\nItem Count=1\nItem=CActionQueueItem\n{\n"
                                 "Object ID=0x00000002\nAction=CTestLogAction\n{\nObject ID=0x00000003\n}\n"
                                 "TriggerPart=0x00000003 (CTestLogAction) [x]\n}\n}\n}\n",
                         StreamMode::SavedGame));
    ASSERT_EQ(queue->GetCount(), 1u);
    EXPECT_EQ(queue->GetItem(0).triggerPart, nullptr);
    delete queue;
}

}  // namespace
