/*
 * Checks the base behaviour of AIs through a part that owns them: when a marked AI is deleted, how
 * messages and type queries are answered, how subscribers are told, and how AIs read from a file
 * reach the part's list. Most of these tests use logging AIs that write each event to a shared
 * log, so that the order of events can be compared as a whole. The debug shapes are drawn into a
 * frame that records lines, and their counts and end points are checked.
 */
#include "rpg/ai/base/FlyweightLayerPartAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LayerPartFlags;

namespace {

// Records the events it is told.
class CHolder : public CObject {
public:
    // Copies the event name, so the record can still be read after the sender has gone. The sender
    // may be deleted right after this call, so its pointer is good for comparison only.
    void Notify(CObject* sender, const char* eventName) override { events.push_back({sender, eventName}); }
    std::vector<std::pair<CObject*, std::string>> events;
};

}  // namespace

// Marking is only a request. The AI finishes its own update, the AIs after it get theirs, and then
// it is told of its deactivation and deleted, which sends "Delete" to its subscribers.
TEST(AILifecycle, MarkedAIIsUpdatedToTheEndThenDeactivatedAndDeletedInTheSameUpdate)
{
    std::vector<std::string> log;
    auto        part = MakeTestPart();
    CLoggingAI* first = MakeLoggingAI(log, "a");
    first->m_onUpdate = [](CLayerPart&, CLoggingAI& ai) {
        ai.MarkForDeletion();
        ai.Log("after mark");
    };
    part->AddAI(first);
    part->AddAI(MakeLoggingAI(log, "b"));
    CHolder holder;
    first->AddSubscriber(&holder, -1, "");
    // Drops the entries made while the AIs were added, so that the log compared below holds one
    // update and nothing else.
    log.clear();

    part->UpdateAIs(0.1f);

    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "a:after mark", "b:Update", "a:msg AI Being Deactivated"}));
    ASSERT_EQ(holder.events.size(), 1u);
    EXPECT_EQ(holder.events[0].second, "Delete");
    EXPECT_EQ(part->GetAICount(), 1u);
}

// An inactive part does no AI work at all, and that includes clearing away marked AIs. The flag is
// removed before the AI is added, and the log isn't cleared in between, so the empty log also
// shows that adding an AI to such a part doesn't begin it.
TEST(AILifecycle, InactivePartKeepsItsMarkedAIsAndGivesNoPasses)
{
    std::vector<std::string> log;
    auto part = MakeTestPart();
    part->RemoveFlags(kActive);
    CLoggingAI* ai = MakeLoggingAI(log, "a");
    part->AddAI(ai);
    ai->MarkForDeletion();
    part->RunAIPassOne(0.1f);
    part->RunAIPassTwo(0.1f);
    part->UpdateAIs(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(part->GetAI(0), ai);
}

TEST(AIMessages, EveryAISeesTheMessageAndLateAdditionsToo)
{
    std::vector<std::string> log;
    auto        part = MakeTestPart();
    CLoggingAI* first = MakeLoggingAI(log, "a");
    // The first AI answers true, yet the message still goes on to the second: an answer doesn't
    // stop the round, it only makes the part's own result true.
    first->m_bAnswer = true;
    part->AddAI(first);
    part->AddAI(MakeLoggingAI(log, "b"));
    log.clear();
    CAIDoneMessage done;
    EXPECT_TRUE(part->HandleMessage(&done));
    EXPECT_EQ(log, (std::vector<std::string>{"a:msg AI Done", "b:msg AI Done"}));
}

TEST(AIMessages, QueryAITypeIsAnsweredForOwnClassAndAncestorsOnly)
{
    std::vector<std::string> log;
    auto        part = MakeTestPart();
    CLoggingAI* ai = MakeLoggingAI(log, "a");
    struct Case {
        const CClassInfo* asked;
        // The flyweight AI class is not an ancestor of the logging AI, so it must not match, and a
        // null class finds nothing.
        bool              found;
    } cases[] = {{CLoggingAI::GetStaticClassInfo(), true},
                 {CLayerPartAI::GetStaticClassInfo(), true},
                 {CFlyweightLayerPartAI::GetStaticClassInfo(), false},
                 {nullptr, false}};
    for (const Case& c : cases) {
        CQueryAITypeMessage query(c.asked);
        // Naming the base class in the call bypasses the virtual override, so the answer comes
        // from CAIBase and not from the logging AI.
        EXPECT_EQ(static_cast<CAIBase*>(ai)->CAIBase::HandleMessage(part.get(), &query), c.found);
        EXPECT_EQ(query.IsFound(), c.found);
        EXPECT_EQ(query.m_pResult, c.found ? ai : nullptr);
    }
    // This AI was never added to the part, so the test has to delete it itself.
    delete ai;
}

TEST(AISubscribers, PublisherIsMadeOnFirstAndDroppedWithLastSubscriber)
{
    std::vector<std::string> log;
    std::unique_ptr<CLoggingAI> ai(MakeLoggingAI(log, "a"));
    CHolder first, second;
    ai->AddSubscriber(&first, -1, "");
    ai->AddSubscriber(&second, -1, "");
    ai->RemoveSubscriber(&first);
    // One subscriber is still left, so the publisher must survive the first removal.
    EXPECT_NE(ai->GetPublisher(), nullptr);
    ai->RemoveSubscriber(&second);
    EXPECT_EQ(ai->GetPublisher(), nullptr);
    // Deleted while both holders are alive: neither may hear of it, since each was removed before.
    ai.reset();
    EXPECT_TRUE(first.events.empty());
    EXPECT_TRUE(second.events.empty());
}

// In the old format each AI nests the next as its SubAI. The chain becomes a flat list, outermost
// first, and the deletion mark set on the inner one alone shows which is which.
TEST(AIFiles, LegacyChainIsAttachedInOrderAndBroadcasterIsIgnored)
{
    auto part = MakeTestPart();
    ASSERT_TRUE(LoadText(*part, "CSimpleLayerPart\r\n{\r\n\tAI=CLoggingAI\r\n\t{\r\n\t\tBroadcaster=1\r\n"
                                "\t\tSubAI=CLoggingAI\r\n\t\t{\r\n\t\t\tMarked For Deletion=1\r\n\t\t}\r\n\t}\r\n}\r\n"));
    // Loading only leaves the AIs waiting; this call moves them into the part's list.
    part->AttachPendingAIs();
    ASSERT_EQ(part->GetAICount(), 2u);
    EXPECT_FALSE(part->GetAI(0)->IsMarkedForDeletion());
    EXPECT_TRUE(part->GetAI(1)->IsMarkedForDeletion());
    // The nested AI now belongs to the part's list, so the outer one must not keep it as a value
    // too.
    EXPECT_FALSE(part->GetAI(0)->HasDynamicValue(CAIBase::SubAIProperty()));
}

TEST(AIDebugShapes, SegmentCountFollowsTheLargerRadius)
{
    const CColor color(1, 2, 3, 255);
    struct Case {
        float radius, aspect;
        // The figures agree with a quarter of the larger radius, held between 10 and 25. A radius
        // of 2 is raised to 10 and 400 is cut to 25; 60 gives 15, and so does 20 with aspect 3,
        // whose other radius is 60.
        int   segments;
    } cases[] = {{2.0f, 1.0f, 10}, {400.0f, 0.5f, 25}, {60.0f, 0.5f, 15}, {20.0f, 3.0f, 15}};
    for (const Case& c : cases) {
        CLineRecordingFrame ellipse;
        CAIBase::DrawDebugEllipse(ellipse, {100.0f, 100.0f}, c.radius, c.aspect, color);
        EXPECT_EQ(ellipse.m_Lines.size(), static_cast<std::size_t>(c.segments)) << c.radius;
        CLineRecordingFrame pie;
        CAIBase::DrawDebugPie(pie, {100.0f, 100.0f}, c.radius, c.aspect, color, 0.0f, 1.0f);
        // The pie keeps the full segment count even for a narrow angle, and its two straight sides
        // add 2 lines.
        EXPECT_EQ(pie.m_Lines.size(), static_cast<std::size_t>(c.segments + 2)) << c.radius;
    }
}

TEST(AIDebugShapes, EllipseStartsRightOfCentreAndTurnsDownwards)
{
    BuildMathTables();
    CLineRecordingFrame frame;
    CAIBase::DrawDebugEllipse(frame, {10.0f, 20.0f}, 40.0f, 0.5f, CColor(1, 2, 3, 255));
    ASSERT_EQ(frame.m_Lines.size(), 10u);
    // The centre's x of 10 plus the radius of 40 gives 50, at the centre's own height. The next
    // point has a larger y, which is further down the screen.
    EXPECT_NEAR(frame.m_Lines[0].x1, 50.0f, 0.01f);
    EXPECT_NEAR(frame.m_Lines[0].y1, 20.0f, 0.01f);
    EXPECT_GT(frame.m_Lines[0].y2, 20.0f);
    EXPECT_NEAR(frame.m_Lines.back().x2, 50.0f, 0.05f);
    // The fifth of ten segments ends after half a turn, where the sine is about 0, so y is back at
    // the centre's 20. The vertical radius is 40 times 0.5, also 20.
    EXPECT_NEAR(frame.m_Lines[4].y2, 20.0f + 20.0f * std::sin(3.1415926f), 0.05f);
}

TEST(AIDebugShapes, ArrowIsAShaftAndTwoBarbs)
{
    BuildMathTables();
    CLineRecordingFrame frame;
    CAIBase::DrawDebugArrow(frame, {0.0f, 0.0f}, 0.0f, 1.0f, nullptr);
    ASSERT_EQ(frame.m_Lines.size(), 3u);
    EXPECT_NEAR(frame.m_Lines[0].x2, 30.0f, 0.01f);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(frame.m_Lines[i].x1, 30.0f, 0.01f);
        // The barbs start at the tip and are 10 long. The angle is 145 degrees from the shaft's
        // direction, with a cosine of about -0.819, so they end near x = 21.8, behind the tip.
        EXPECT_NEAR(frame.m_Lines[i].x2, 30.0f + 10.0f * std::cos(2.5307274f), 0.02f);
    }
    // The barbs mirror each other across the shaft, which lies on y = 0, so their end heights
    // differ only in sign.
    EXPECT_NEAR(frame.m_Lines[1].y2, -frame.m_Lines[2].y2, 0.02f);
}
