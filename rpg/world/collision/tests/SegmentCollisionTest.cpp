/*
 * Tests a line segment against the parts in a layer's sort list and checks which part is returned
 * as the stopping one, what the contact holds and who is notified. The scene places a mover and
 * further parts, and AIs attached to them answer the collision questions and log the notices. The
 * same segment, from x = 25 to x = 200 at y = 52, runs in each test, so differing results come
 * from the parts, their AIs or the query's settings. Parts are owned by the scene's list and must
 * leave the layer before deletion.
 */
#include "rpg/ai/base/CollisionMessages.h"
#include "rpg/world/Layer.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/collision/SegmentCollision.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the collision questions as configured and logs the notices it gets.
class CCollisionAnswerAI : public CTestAI {
public:
    bool HandleMessage(CLayerPart* part, CMessage* message) override
    {
        // The type id is compared before the cast, because the message arrives as its base class.
        // With the flag off the message goes on unanswered.
        if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId() && m_bDoNotCalculate)
            static_cast<CCheckIfShouldCalculateCollision_Message*>(message)->SetDoNotCalculate();
        if (message->m_nTypeId == CWasCollision_CheckIfShouldPassThrough_Message::TypeId() && m_bPassThrough)
            static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message)->SetPassThrough();
        // The stored value tells a stop (false) from a pass (true), and the number of entries
        // tells how often the part was notified.
        if (message->m_nTypeId == CDoProcessCollision_Message::TypeId())
            notices.push_back(static_cast<CDoProcessCollision_Message*>(message)->m_bPassedThrough);
        return CTestAI::HandleMessage(part, message);
    }
    bool              m_bDoNotCalculate = false;
    bool              m_bPassThrough = false;
    std::vector<bool> notices;
};

struct SegmentScene : ::testing::Test {
    SegmentScene()
    {
        map.SetSize(512, 512);
        mover = Place(10.0f, 50.0f, "");
    }
    ~SegmentScene() override
    {
        // The layer is still alive here, since members are destroyed after this body. Each part is
        // taken out first so that the layer never refers to freed memory.
        for (CTestBoxPart* part : parts) {
            map.RemoveLayerPart(part);
            delete part;
        }
    }
    CTestBoxPart* Place(float x, float y, const char* name)
    {
        auto* part = new CTestBoxPart;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetPosition(x, y);
        // Adding comes last, after defaults, name and position are set.
        map.AddLayerPart(part);
        parts.push_back(part);
        return part;
    }
    CCollisionAnswerAI* Answer(CLayerPart* part)
    {
        auto* ai = new CCollisionAnswerAI;
        // The AI writes to the fixture's log, which lasts longer than the parts.
        ai->m_pLog = &log;
        part->AddAI(ai);
        return ai;
    }

    CLayer                     map;
    std::vector<CTestBoxPart*> parts;
    std::vector<std::string>   log;
    CTestBoxPart*              mover = nullptr;
};

}  // namespace

TEST_F(SegmentScene, PassesADoNotCalculatePartAndStopsAtAPlainWall)
{
    CTestBoxPart*       ghost = Place(60.0f, 48.0f, "");
    CTestBoxPart*       wall = Place(100.0f, 45.0f, "");
    CCollisionAnswerAI* ghostAI = Answer(ghost);
    ghostAI->m_bDoNotCalculate = true;
    CCollisionAnswerAI* wallAI = Answer(wall);
    CCollisionAnswerAI* moverAI = Answer(mover);
    CLineCollisionQuery query;
    SCollisionHit       hit;

    // The ghost at x = 60 lies on the way, so returning the wall shows that the segment went on
    // past it.
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, query, &hit), wall);

    // The field third holds the contact point in map coordinates, here the wall's left edge, so no
    // start offset is added. The normal points back against the movement.
    EXPECT_NEAR(hit.third.x, 100.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.001f);
    EXPECT_EQ(wallAI->notices, std::vector<bool>{false});
    EXPECT_TRUE(ghostAI->notices.empty());
    EXPECT_TRUE(moverAI->notices.empty());
}

TEST_F(SegmentScene, PassThroughPartIsToldAtOnceAndDoesNotStopTheMover)
{
    CTestBoxPart*       door = Place(60.0f, 48.0f, "");
    CCollisionAnswerAI* doorAI = Answer(door);
    doorAI->m_bPassThrough = true;
    CLineCollisionQuery query;
    SCollisionHit       hit;
    // Null means nothing stopped the segment, and the hit still reads a fraction of 1. The door
    // has its notice by the time the call returns.
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, query, &hit), nullptr);
    EXPECT_EQ(hit.fraction, 1.0f);
    EXPECT_EQ(doorAI->notices, std::vector<bool>{true});

    CLineCollisionQuery silent;
    silent.DisableCollisionMessages();
    TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, silent, &hit);
    // The count stays at the one notice from the first call, as the silent query sends none.
    EXPECT_EQ(doorAI->notices.size(), 1u);
}

TEST_F(SegmentScene, MoverThatDeclinesIsNeitherStoppedNorAskedInProbes)
{
    CTestBoxPart*       wall = Place(100.0f, 45.0f, "");
    CCollisionAnswerAI* wallAI = Answer(wall);
    CCollisionAnswerAI* moverAI = Answer(mover);
    moverAI->m_bDoNotCalculate = true;
    CLineCollisionQuery query;
    SCollisionHit       hit;
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, query, &hit), nullptr);
    EXPECT_TRUE(wallAI->notices.empty());

    CLineCollisionQuery probe;
    probe.SetPathTest();
    // The mover's AI would still decline, but the probe returns the wall, so its answer is not
    // used in a path test. The hit may be null.
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, probe, nullptr), wall);
}

TEST_F(SegmentScene, NamedPartIsTransparentToProbesWhateverItsAIs)
{
    CTestBoxPart* gate = Place(100.0f, 45.0f, "Gate");
    Answer(gate);
    // Clearing drops what was logged during setup, so the entries searched below stem from the
    // probe alone.
    log.clear();
    CLineCollisionQuery probe;
    probe.SetPathTest();
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, probe, nullptr), nullptr);
    // Only the gate has an AI, so an entry with this text would mean that it had been asked. An
    // empty log passes too.
    for (const std::string& entry : log) EXPECT_EQ(entry.find("CCheckIfShouldCalculate"), std::string::npos);

    // An ordinary query is stopped by the same gate, so the transparency belongs to the path test
    // and not to the part.
    CLineCollisionQuery plain;
    EXPECT_EQ(TestSegment(map.GetSortList(), mover, {25.0f, 52.0f}, {200.0f, 52.0f}, plain, nullptr), gate);
}
