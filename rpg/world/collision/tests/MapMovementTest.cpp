/*
 * Sweeps points and shapes through a 512 by 512 layer and checks what stops them, what the parts
 * are told and where a part finds a free place. The scene starts with one part, the mover, and
 * tests add obstacles with Wall and hang an answering AI on parts whose replies matter. A query
 * then runs on the layer or its save data, and its messages reach the AI, which steers the outcome
 * and records the notices the test compares. The scene's part list owns the parts, which have to
 * leave the layer before they are deleted.
 */
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace LayerPartFlags;

// Answers the collision questions as configured and logs the notices it gets.
class CCollisionAnswerAI : public CTestAI {
public:
    bool HandleMessage(CLayerPart* part, CMessage* message) override
    {
        if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId() && m_bDoNotCalculate)
            static_cast<CCheckIfShouldCalculateCollision_Message*>(message)->SetDoNotCalculate();
        // The raise works only together with the pass-through answer and goes to the query carried
        // by the message, so its effect shows in the running sweep. With m_fRaise at 0 the query's
        // cost stays untouched.
        if (message->m_nTypeId == CWasCollision_CheckIfShouldPassThrough_Message::TypeId() && m_bPassThrough) {
            auto* pass = static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message);
            pass->SetPassThrough();
            if (m_fRaise > 0.0f) pass->m_pQuery->RaiseFraction(m_fRaise);
        }
        // One entry is stored per notice: false for a part that stopped the mover, true for one
        // that let it through. The vector's size therefore counts the notices.
        if (message->m_nTypeId == CDoProcessCollision_Message::TypeId())
            notices.push_back(static_cast<CDoProcessCollision_Message*>(message)->m_bPassedThrough);
        // The base handler also sees messages answered above, and its result is what the sender
        // gets.
        return CTestAI::HandleMessage(part, message);
    }
    bool              m_bDoNotCalculate = false;
    bool              m_bPassThrough = false;
    float             m_fRaise = 0.0f;
    std::vector<bool> notices;
};

struct SweepScene : ::testing::Test {
    SweepScene()
    {
        map.SetSize(512, 512);
        mover = Place(10.0f, 50.0f, kActive | kCollideable);
    }
    // The body runs before the members are destroyed, so the layer still exists while the parts
    // leave it. Removing comes before deleting, otherwise the layer would hold a dangling pointer.
    // The mover is in the list too and needs no delete of its own.
    ~SweepScene() override
    {
        for (CTestSolidPart* part : parts) {
            map.RemoveLayerPart(part);
            delete part;
        }
    }
    CTestSolidPart* Place(float x, float y, std::uint32_t flags)
    {
        auto* part = new CTestSolidPart;
        // Defaults go in first so they cannot overwrite the flags and position given here. The
        // part is added to the layer last, when its position is known.
        part->ResetToDefaults();
        part->SetFlags(flags);
        part->SetPosition(x, y);
        map.AddLayerPart(part);
        parts.push_back(part);
        return part;
    }
    CTestSolidPart* Wall(float x, float y, std::uint32_t extra = 0) { return Place(x, y, kActive | kCollideable | extra); }
    CCollisionAnswerAI* Answer(CLayerPart* part)
    {
        auto* ai = new CCollisionAnswerAI;
        // The log belongs to the fixture and so outlives the parts, which the destructor deletes.
        ai->m_pLog = &log;
        part->AddAI(ai);
        return ai;
    }
    // A point sweep along y = 52 from x = 25 to x = 200.
    bool SweepRight(CLineCollisionQuery& query, SCollisionHit* contact, CLayerPart** hit, CLayerPart* moving)
    {
        // The segment is 175 long. A contact reports its travel from the start, so a wall at x =
        // 100 gives a travel.x near 75, and tests add 25 to get back to a map coordinate.
        CSweepSegment segment;
        segment.SetFromPoints({25.0f, 52.0f}, {200.0f, 52.0f});
        return map.GetSaveData().SweepPoint({25.0f, 52.0f}, segment, query, contact, hit, 0, 0, moving);
    }

    CLayer                       map;
    std::vector<CTestSolidPart*> parts;
    std::vector<std::string>     log;
    CTestSolidPart*              mover = nullptr;
};

}  // namespace

TEST_F(SweepScene, PassesADoNotCalculatePartAndStopsAtAPlainWall)
{
    CTestSolidPart*     ghost = Wall(60.0f, 48.0f);
    CTestSolidPart*     wall = Wall(100.0f, 45.0f);
    CCollisionAnswerAI* ghostAI = Answer(ghost);
    ghostAI->m_bDoNotCalculate = true;
    CCollisionAnswerAI* wallAI = Answer(wall);
    CCollisionAnswerAI* moverAI = Answer(mover);
    CLineCollisionQuery query;
    SCollisionHit       contact;
    CLayerPart*         hit = nullptr;

    EXPECT_TRUE(SweepRight(query, &contact, &hit, mover));

    EXPECT_EQ(hit, wall);
    // The tolerance accepts a stop from 97.99 to 100.01, so the sweep may end slightly short of
    // the wall's edge at 100.
    EXPECT_NEAR(25.0f + contact.travel.x, 99.0f, 1.01f);
    EXPECT_NEAR(contact.normal.x, -1.0f, 0.001f);
    // Only the part that stops the sweep gets a notice. The ghost lies nearer, at x = 60, but is
    // left out before any collision counts, and the mover hears nothing although it has an AI.
    EXPECT_EQ(wallAI->notices, std::vector<bool>{false});
    EXPECT_TRUE(ghostAI->notices.empty());
    EXPECT_TRUE(moverAI->notices.empty());
}

TEST_F(SweepScene, PassThroughPartIsToldAtOnceAndDoesNotStopTheMover)
{
    CTestSolidPart*     door = Wall(60.0f, 48.0f);
    CCollisionAnswerAI* doorAI = Answer(door);
    doorAI->m_bPassThrough = true;
    CLineCollisionQuery query;
    SCollisionHit       contact;
    CLayerPart*         hit = nullptr;
    EXPECT_FALSE(SweepRight(query, &contact, &hit, mover));
    // A fraction of 1 means the whole segment was travelled.
    EXPECT_EQ(contact.fraction, 1.0f);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(doorAI->notices, std::vector<bool>{true});

    // A handler that raises the fraction marks the part as hit without stopping the mover.
    doorAI->m_fRaise = 5.0f;
    // The return value and the hit part are separate answers here: the sweep still reports no
    // stop, yet names the door. The cost reads 1 again afterwards although the handler raised it
    // to 5, so the query can be used again without carrying it over.
    EXPECT_FALSE(SweepRight(query, &contact, &hit, mover));
    EXPECT_EQ(hit, door);
    EXPECT_FLOAT_EQ(query.GetPassThroughCost(), 1.0f);

    CLineCollisionQuery silent;
    silent.DisableCollisionMessages();
    SweepRight(silent, &contact, nullptr, mover);
    // Two notices come from the two earlier sweeps. The silent query adds none, although the
    // door's AI is still set to let the mover through.
    EXPECT_EQ(doorAI->notices.size(), 2u);
}

TEST_F(SweepScene, MoverThatDeclinesIsNeitherStoppedNorAskedWhenTheQuerySkipsIt)
{
    CTestSolidPart*     wall = Wall(100.0f, 45.0f);
    CCollisionAnswerAI* wallAI = Answer(wall);
    CCollisionAnswerAI* moverAI = Answer(mover);
    moverAI->m_bDoNotCalculate = true;
    CLineCollisionQuery query;
    SCollisionHit       contact;
    EXPECT_FALSE(SweepRight(query, &contact, nullptr, mover));
    EXPECT_TRUE(wallAI->notices.empty());

    // The mover's AI still declines, yet a path test stops at the wall: the answer that freed the
    // first sweep has no influence on a probe. A null contact is accepted when only the part is
    // wanted.
    CLineCollisionQuery probe;
    probe.SetPathTest();
    CLayerPart* hit = nullptr;
    EXPECT_TRUE(SweepRight(probe, nullptr, &hit, mover));
    EXPECT_EQ(hit, wall);
}

TEST_F(SweepScene, HeightKindsChooseWhichPartsAreHit)
{
    Wall(60.0f, 45.0f, kHalfHeight);
    Wall(100.0f, 45.0f);  // no height flag
    const struct {
        // Kinds 0 and 1 stop at the half-height wall at 60. Kind 2 passes that one and the wall
        // without a height flag, and so reaches 200.
        std::int32_t kind;
        float        stopX;  // where the sweep ends (200: nothing hit)
    } cases[] = {{0, 60.0f}, {1, 60.0f}, {2, 200.0f}};
    for (const auto& c : cases) {
        CLineCollisionQuery query;
        query.SetFourthField(c.kind);
        SCollisionHit contact;
        SweepRight(query, &contact, nullptr, nullptr);
        // Travel is read only if something was hit. Otherwise the full length is used: 25 + 175 =
        // 200.
        EXPECT_NEAR(25.0f + (contact.fraction < 1.0f ? contact.travel.x : 175.0f), c.stopX, 1.01f) << c.kind;
    }
    // This wall stands behind the other two, so a stop at 140 shows that kind 2 passed both and is
    // held by full height alone.
    Wall(140.0f, 45.0f, kFullHeight);
    CLineCollisionQuery projectile;
    projectile.SetFourthField(2);
    SCollisionHit contact;
    EXPECT_TRUE(SweepRight(projectile, &contact, nullptr, nullptr));
    EXPECT_NEAR(25.0f + contact.travel.x, 140.0f, 1.01f);
}

TEST_F(SweepScene, MoverAmongTheCandidatesNeverHitsItself)
{
    // The mover is the only part in the layer and its shape starts at its own position, so a
    // reported hit could only be the mover itself.
    const CPoly2D* own = mover->GetBoundsPolygon();
    CSweepSegment  segment;
    segment.SetFromVector({50.0f, 0.0f});
    CLineCollisionQuery query;
    SCollisionHit       contact;
    EXPECT_FALSE(map.GetSaveData().SweepShape(*own, {10.0f, 50.0f}, segment, query, &contact, nullptr, mover, 0, 0));
}

TEST_F(SweepScene, SlideBouncesOrSlidesAlongAWall)
{
    Wall(100.0f, 0.0f);
    // The height makes the box, moving from y = 50 towards 60, meet the wall's side and not one of
    // its ends.
    parts.back()->m_nHeight = 200;
    // The box reaches 2 to each side of its position. Its right edge meets the wall at 100 when
    // position.x is 98, hence the limit of 98.5 below; unhindered, the movement of 40 would end at
    // 120.
    const CPoly2D box = MakeBoxPolygon(-2.0f, -2.0f, 2.0f, 2.0f);
    const struct {
        float bounceFactor;
        float minBounceFriction;
        float velocityX;  // after the slide
        float velocityY;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 10.0f},    // stops into the wall, keeps the movement along it
        {1.0f, 0.0f, -10.0f, 10.0f},  // reflected
        {0.0f, 20.0f, 0.0f, 0.0f},    // the slow movement along the wall sticks
    };
    for (const auto& c : cases) {
        // Record, position, query and contact are made anew for each row, so no row starts from
        // the results of an earlier one.
        SSegmentRecord record;
        record.segment.SetFromVector({40.0f, 10.0f});
        record.velocity = {10.0f, 10.0f};
        record.bounceFactor = c.bounceFactor;
        record.minBounceFriction = c.minBounceFriction;
        SFloatPoint         position{80.0f, 50.0f};
        CLineCollisionQuery query;
        SCollisionHit       contact;
        EXPECT_TRUE(map.GetSaveData().SlideShape(box, position, record, query, contact, nullptr, nullptr, 0, 0));
        EXPECT_NEAR(contact.velocity.x, c.velocityX, 0.01f) << c.bounceFactor;
        EXPECT_NEAR(contact.velocity.y, c.velocityY, 0.01f) << c.bounceFactor;
        EXPECT_LT(position.x, 98.5f);
    }
}

TEST_F(SweepScene, FreePlaceIsTheWantedPointWhenFreeElseTheNearestClearProbe)
{
    CLineCollisionQuery query;
    SFloatPoint         point{200.0f, 200.0f};
    // The point is both the wish and the answer. A free wish comes back exactly as given, which is
    // why the comparison below has no tolerance.
    EXPECT_TRUE(map.FindPlaceForPart(*mover, query, point, 100.0f, 1.0f, false));
    EXPECT_EQ(point.x, 200.0f);
    EXPECT_EQ(point.y, 200.0f);

    // Candidates before and after the part itself: the place found is clear of both.
    Wall(198.0f, 198.0f);
    // Taking the mover out and adding it again puts it between the two walls in the order of
    // adding.
    map.RemoveLayerPart(mover);
    map.AddLayerPart(mover);
    Wall(205.0f, 190.0f);
    ASSERT_TRUE(map.FindPlaceForPart(*mover, query, point, 100.0f, 1.0f, false));
    EXPECT_NE(point.x, 200.0f);
    // The place found is tested again with a separate query for blocking parts, so the check does
    // not rest on the search's own word.
    EXPECT_EQ(map.FindBlockingPart(*mover, query, point, nullptr, kActive | kCollideable, kTemporarilyExcluded),
              nullptr);
    EXPECT_LT(std::hypot(point.x - 200.0f, point.y - 200.0f), 40.0f);
}

// A 40-pixel mover searching 40 pixels out probes 9 angles per ring: every ring starts towards
// the base angle and then turns to the minus side first, also after a ring of odd length.
TEST_F(SweepScene, FreePlaceRingsStartOnTheSameSideAfterAnOddRing)
{
    // The mover leaves the layer before its size and position change and is then filed again with
    // the new values.
    map.RemoveLayerPart(mover);
    mover->m_nWidth = mover->m_nHeight = 40;
    mover->SetPosition(200.0f, 200.0f);
    map.AddLayerPart(mover);
    SFloatPoint start;
    mover->GetMapPosition(start);
    // The mover's box is centred on its map position. Walled: everything that reaches above the
    // line 8 pixels above the start, and everything that reaches right of 16 pixels beside it.
    const auto wall = [&](float x, float y, std::int32_t width, std::int32_t height) {
        CTestSolidPart* part = Wall(start.x + x, start.y + y);
        map.RemoveLayerPart(part);  // filed again with its size
        part->m_nWidth = width;
        part->m_nHeight = height;
        map.AddLayerPart(part);
    };
    // Relative to the start, the first wall covers x from -100 to 16 and y from -100 to -8, the
    // second x from 16 to 116 and y from -100 to 200. Free room remains only below and to the
    // left.
    wall(-100.0f, -100.0f, 116, 92);
    wall(16.0f, -100.0f, 100, 300);

    const auto probe = [&](float angle) {
        // Angle 0 points towards larger y, and positive angles turn towards larger x.
        return SFloatPoint{start.x + std::sin(angle) * 20.0f, start.y + std::cos(angle) * 20.0f};
    };
    CLineCollisionQuery query;
    const auto blocked = [&](const SFloatPoint& at) {
        return map.FindBlockingPart(*mover, query, at, nullptr, kActive | kCollideable, kTemporarilyExcluded) != nullptr;
    };
    // These checks prove the layout before the search runs. At 0.375 the box's right edge lies
    // about 27 beside the start, past the limit of 16; at -0.375 it lies about 13 beside it. Since
    // -0.75 is free as well, a wrong turning order would give a different place, not a failure to
    // find one.
    ASSERT_TRUE(blocked(probe(0.0f)));
    ASSERT_TRUE(blocked(probe(0.375f))) << "the mirrored second probe of the second ring";
    ASSERT_FALSE(blocked(probe(-0.375f)));
    ASSERT_FALSE(blocked(probe(-0.75f))) << "where a mirrored ring would go next";

    // The place answered is the probe's, carried over to the part's position.
    SFloatPoint position;
    mover->GetPosition(position);
    SFloatPoint point = start;
    ASSERT_TRUE(map.FindPlaceForPart(*mover, query, point, 40.0f, 1.0f, false));
    EXPECT_NEAR(point.x, probe(-0.375f).x + position.x - start.x, 0.01f);
    EXPECT_NEAR(point.y, probe(-0.375f).y + position.y - start.y, 0.01f);
}

TEST_F(SweepScene, FreePlaceSearchThatCannotRunAnswersFalseWithThePointUnchanged)
{
    // The wanted point is blocked, so the call cannot succeed by simply returning it and depends
    // on the search, which these distances and scales do not allow.
    Wall(198.0f, 198.0f);
    CLineCollisionQuery query;
    const struct {
        float distance;
        float scale;
    } cases[] = {{2.0f, 1.0f}, {0.0f, 1.0f}, {NAN, 1.0f}, {-5.0f, 1.0f}, {100.0f, NAN}, {INFINITY, 1.0f}};
    for (const auto& c : cases) {
        SFloatPoint point{200.0f, 200.0f};
        EXPECT_FALSE(map.FindPlaceForPart(*mover, query, point, c.distance, c.scale, true)) << c.distance;
        EXPECT_EQ(point.x, 200.0f);
        EXPECT_EQ(point.y, 200.0f);
    }
}

TEST_F(SweepScene, BlockingPartSkipsPartsThatLetThePartThrough)
{
    CTestSolidPart* door = Wall(198.0f, 198.0f);
    CLineCollisionQuery query;
    const SFloatPoint   at{200.0f, 200.0f};
    // The first call shows that the door really blocks this place, so the null after its AI is
    // attached comes from the pass-through answer.
    EXPECT_EQ(map.FindBlockingPart(*mover, query, at, nullptr, kActive | kCollideable, 0), door);
    Answer(door)->m_bPassThrough = true;
    EXPECT_EQ(map.FindBlockingPart(*mover, query, at, nullptr, kActive | kCollideable, 0), nullptr);
    EXPECT_EQ(map.FindBlockingPartAtMapPosition(*mover, query, nullptr, kActive | kCollideable, 0), nullptr);
}
