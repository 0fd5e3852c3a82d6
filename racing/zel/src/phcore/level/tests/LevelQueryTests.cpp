/*
 * Checks the queries that find objects in the level: culls that collect results by kind, tests
 * that report a single hit, batches of probes, and a walk over the objects near a point. Each test
 * places objects, runs a query and compares what it left behind, either in the caller's
 * phIntersection or in result and room lists kept by the level code. Those lists describe the
 * latest query, so they are read before the next one runs. The last test compares culls inside and
 * outside an update, because objects can move, wake or be reset between BeginUpdate and EndUpdate.
 */
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include <random>

namespace {

using LevelQueryTest = LevelFixture;

// Searches again from one character past each match until nothing is found, so overlapping matches
// count too and a text without a match gives 0.
std::size_t Occurrences(const std::string& text, const char* what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(LevelQueryTest, ACullDropsResultsBeyondTheListWithOneReport)
{
    InitLevel(200, 4, 8, 4);
    // The spheres run from x = 0 to 12.9, all within the 20 m cull around x = 6, so the matches
    // outnumber the result capacity. The limit of 200 fixed objects leaves space for them all.
    for (int i = 0; i < 130; ++i)
        level->AddFixedObject(Sphere(Vector3{0.1f * i, 0.0f, 1.0f}, 0.2f));
    EXPECT_TRUE(level->CullSphere(Vector3{6.0f, 0.0f, 1.0f}, 20.0f, 0x1F));
    EXPECT_EQ(level->ResultCount(phLevel::kFixed), phLevel::kResultCapacity);
    EXPECT_EQ(level->ResultTotal(), phLevel::kResultCapacity);
    // The report comes once for the cull, not once for each dropped result.
    EXPECT_EQ(Occurrences(console, "results of one kind - dropped"), 1u);
}

TEST_F(LevelQueryTest, RoomSelectionsStopAtSeventyFiveRoomsWithAWarning)
{
    // 1 m rooms: a sphere of radius r at a room centre spans 2r + 1 rooms each way.
    level->SetLimits(8, 4, 8, 8);
    level->InitRooms(Vector3{-50.0f, 0.0f, -50.0f}, Vector3{50.0f, 0.0f, 50.0f}, 1.0f);
    level->Init();
    struct Case {
        float       radius;
        int         rooms;
        bool        warned;
    };
    // Radius 3 around 0.5 touches rooms -3 to 3, so 49 grid rooms and the everywhere room make 50.
    // Radius 4 would need 9 x 9 + 1 = 82 and is cut to 75.
    const Case cases[] = {{3.0f, 1 + 7 * 7, false}, {4.0f, 75, true}};
    for (const Case& c : cases) {
        // Console text accumulates, so it is cleared to keep one case's warning from being found
        // in the next.
        console.clear();
        level->CullRoomsSphere(Vector3{0.5f, 0.0f, 0.5f}, c.radius);
        EXPECT_EQ(phLevelSimple::RoomListCount(), c.rooms) << c.radius;
        EXPECT_EQ(console.find("CullRoomsSphere - max 75 rooms exceeded") != std::string::npos, c.warned);
    }
    // The everywhere room is entered first, so cutting the list short cannot lose it.
    EXPECT_EQ(phLevelSimple::RoomListEntry(0), phLevelSimple::EVERYWHERE_ROOM);
    // Exactly 74 grid rooms (37 x 2) fill the list and still warn.
    console.clear();
    // x from 0.5 to 36.5 touches rooms 0 to 36 and z from 0.2 to 1.2 touches rooms 0 and 1. The
    // selection takes that whole rectangle, not just the rooms the line passes through.
    level->CullRoomsSegment(Vector3{0.5f, 0.0f, 0.2f}, Vector3{36.5f, 0.0f, 1.2f});
    EXPECT_EQ(phLevelSimple::RoomListCount(), 75);
    EXPECT_NE(console.find("CullRoomsSegment - max 75 rooms exceeded"), std::string::npos);
    // Outside the grid only the everywhere room is left.
    level->CullRoomsSegment(Vector3{500.0f, 0.0f, 500.0f}, Vector3{600.0f, 0.0f, 600.0f});
    EXPECT_EQ(phLevelSimple::RoomListCount(), 1);
}

TEST_F(LevelQueryTest, AProbeDownFromAboveHitsTheTopOfTheNearestSphere)
{
    InitLevel();
    phInst* low = Sphere(Vector3{5.0f, 0.0f, 5.0f}, 1.0f);
    phInst* high = Sphere(Vector3{5.0f, 4.0f, 5.0f}, 1.0f);
    level->AddFixedObject(low);
    level->AddStaticObject(high, false);
    phProbe probe;
    probe.start.Set(5.0f, 10.0f, 5.0f);
    probe.end.Set(5.0f, -10.0f, 5.0f);
    phIntersection hit;
    ASSERT_TRUE(level->TestProbe(probe, hit, nullptr, 0x1F));
    // Both spheres lie on the probe's line. The upper one is met first, at 4 + 1 = 5, although it
    // was added last.
    EXPECT_EQ(hit.instance, high);
    EXPECT_NEAR(hit.position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The third argument names an instance to leave out, so the probe passes through the upper
    // sphere and stops on the lower one at 0 + 1 = 1.
    ASSERT_TRUE(level->TestProbe(probe, hit, high, 0x1F));
    EXPECT_EQ(hit.instance, low);
    EXPECT_NEAR(hit.position.y, 1.0f, 1e-4f);
    // A probe whose x changes by less than 1e-5 runs straight down.
    probe.end.x = 5.0f + 1e-6f;
    ASSERT_TRUE(level->TestProbe(probe, hit, nullptr, 0x1F));
    // Compared without a tolerance: the hit must carry exactly the start's x, which shows that the
    // tiny slant was dropped.
    EXPECT_EQ(hit.position.x, 5.0f);
}

TEST_F(LevelQueryTest, PointSphereAndCapsuleTestsFindTheObjectsTheyTouch)
{
    InitLevel();
    phInst* ball = Sphere(Vector3{-20.0f, 0.0f, 0.0f}, 1.0f);
    level->AddFixedObject(ball);
    phIntersection hit;
    EXPECT_TRUE(level->TestPoint(Vector3{-20.0f, 0.5f, 0.0f}, hit, nullptr, 0x1F));
    EXPECT_EQ(hit.instance, ball);
    EXPECT_NEAR(hit.depth, 0.5f, 1e-5f);
    EXPECT_FALSE(level->TestPoint(Vector3{-20.0f, 1.5f, 0.0f}, hit, nullptr, 0x1F));
    // A miss clears the instance and sets the depth to the largest float, so nothing of the hit
    // before it lingers in the reused phIntersection.
    EXPECT_EQ(hit.instance, nullptr);
    EXPECT_EQ(hit.depth, 3.4028235e38f);

    EXPECT_TRUE(level->TestSphere(Vector3{-20.0f, 1.5f, 0.0f}, 1.0f, hit, nullptr, 0x1F));
    // Depth is the sum of the radii less the distance between the centres: 1 + 1 - 1.5 = 0.5. At a
    // height of 3 the distance exceeds that sum and the test misses.
    EXPECT_NEAR(hit.depth, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_FALSE(level->TestSphere(Vector3{-20.0f, 3.0f, 0.0f}, 1.0f, hit, nullptr, 0x1F));

    // Both ends are 5 m to the side of the ball, so only the middle of the capsule can touch it.
    // The axis passes 1.5 m above the centre, which gives the sphere's depth of 0.5 again.
    EXPECT_TRUE(level->TestHotdog(Vector3{-25.0f, 1.5f, 0.0f}, Vector3{-15.0f, 1.5f, 0.0f}, 1.0f, hit, nullptr, 0x1F));
    EXPECT_EQ(hit.instance, ball);
    EXPECT_NEAR(hit.depth, 0.5f, 1e-4f);
    EXPECT_FALSE(level->TestHotdog(Vector3{-25.0f, 1.5f, 0.0f}, Vector3{-15.0f, 1.5f, 0.0f}, 1.0f, hit, ball, 0x1F));
}

TEST_F(LevelQueryTest, ACircleCullIgnoresHeightAndCullsSkipObjectsThatRefuseActivePartners)
{
    InitLevel();
    phInst* aloft = Sphere(Vector3{0.0f, 80.0f, 0.0f}, 1.0f);
    level->AddFixedObject(aloft);
    EXPECT_FALSE(level->CullSphere(Vector3{0.0f, 0.0f, 0.0f}, 2.0f, 0x1F));
    EXPECT_TRUE(level->CullCircle(Vector3{0.0f, 0.0f, 0.0f}, 2.0f, 0x1F));
    EXPECT_EQ(level->GetCulledFixedInst(0), aloft);

    // With this bit cleared, culls and sphere tests pass the object over, even a sphere placed at
    // its very centre, while probes still hit it.
    aloft->GetArchetype()->SetIncludeFlag(phLevel::kActiveBit, false);
    EXPECT_FALSE(level->CullCircle(Vector3{0.0f, 0.0f, 0.0f}, 2.0f, 0x1F));
    phIntersection hit;
    EXPECT_FALSE(level->TestSphere(Vector3{0.0f, 80.0f, 0.0f}, 0.5f, hit, nullptr, 0x1F));
    phProbe probe;
    probe.start.Set(0.0f, 100.0f, 0.0f);
    probe.end.Set(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(level->TestProbe(probe, hit, nullptr, 0x1F));
    // A kind mask without the archetype's type bits finds nothing.
    EXPECT_FALSE(level->TestProbe(probe, hit, nullptr, 0x01));
}

TEST_F(LevelQueryTest, ABatchOfProbesReportsEachProbeOnItsOwn)
{
    InitLevel();
    phInst* ball = Sphere(Vector3{10.0f, 0.0f, 10.0f}, 1.0f);
    level->AddFixedObject(ball);
    phProbe miss, through;
    miss.start.Set(13.0f, 5.0f, 10.0f);
    miss.end.Set(13.0f, -5.0f, 10.0f);
    through.start.Set(10.0f, 5.0f, 10.0f);
    through.end.Set(10.0f, -5.0f, 10.0f);
    const phProbe* probes[] = {&miss, &through};
    // A negative radius must give the same answers as a sphere that encloses both probes. The
    // farthest end, (13, 5, 10), is about 5.4 m from the centre, well within 8.
    for (float radius : {-1.0f, 8.0f}) {
        phIntersection first, second;
        phIntersection* hits[] = {&first, &second};
        Matrix34 identity;
        identity.Identity();
        // The return value is true although one probe misses, so the outcome of each probe has to
        // be read from its own phIntersection.
        EXPECT_TRUE(level->TestProbes(2, probes, Vector3{11.0f, 0.0f, 10.0f}, radius, identity, hits, nullptr, 0x1F));
        EXPECT_EQ(first.instance, nullptr) << radius;
        EXPECT_EQ(second.instance, ball) << radius;
        EXPECT_NEAR(second.position.y, 1.0f, 1e-4f) << radius;
    }
}

TEST_F(LevelQueryTest, AHitOnABoundWithoutMaterialGivesTheDefaultMaterial)
{
    InitLevel();
    phInst* ball = Sphere(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    ball->GetArchetype()->GetBound()->SetMaterial(nullptr);
    level->AddFixedObject(ball);
    phProbe probe;
    probe.start.Set(0.0f, 5.0f, 0.0f);
    probe.end.Set(0.0f, -5.0f, 0.0f);
    phIntersection hit;
    // A hit without a material gives the default one, which keeps null free to mean that nothing
    // was hit.
    EXPECT_EQ(level->TestProbeMaterial(probe, hit, nullptr, 0x1F), phMaterialMgr::GetDefaultMaterial());
    probe.start.x = probe.end.x = 30.0f;
    EXPECT_EQ(level->TestProbeMaterial(probe, hit, nullptr, 0x1F), nullptr);
}

TEST_F(LevelQueryTest, TheBoxWalkVisitsEveryObjectOnceEvenWhenItDeletesTheCurrentOne)
{
    InitLevel();
    std::vector<phInst*> inside;
    for (int i = 0; i < 6; ++i) {
        phInst* inst = Sphere(Vector3{1.0f + 2.0f * i, 0.0f, 1.0f});
        inside.push_back(inst);
        // Alternating the kind puts the objects in two sets of record lists, and the walk has to
        // cover both.
        if (i % 2)
            level->AddFixedObject(inst);
        else
            level->AddActiveObject(inst, false);
    }
    level->AddFixedObject(Sphere(Vector3{-90.0f, 0.0f, -90.0f}));
    // BeginBoxIteration takes no arguments and works from these two fields, so they must be set
    // first. The box spans x from -5 to 15, which holds the six objects at 1 to 11 but not the one
    // at -90.
    level->queryCentre.Set(5.0f, 0.0f, 1.0f);
    level->queryRadius = 10.0f;
    std::vector<phInst*> seen;
    for (phInst* inst = level->BeginBoxIteration(); inst; inst = level->NextObjectInBox()) {
        seen.push_back(inst);
        // Deleting the object just returned unlinks its record, so the walk must not depend on
        // that record to find the next one.
        if (seen.size() == 2)
            level->DeleteObject(inst->levelIndex);
    }
    // The order of the visits is not part of the check. Comparing sorted lists still catches an
    // object that was missed or seen twice.
    std::sort(seen.begin(), seen.end());
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(seen, inside);
}

// The instances of the active records the last cull found, in order.
std::vector<const phInst*> CulledActive(const phLevel& level)
{
    std::vector<const phInst*> found;
    for (int k = 0; k < level.ResultCount(phLevel::kActive); ++k)
        found.push_back(level.GetCulledActiveCollider(k)->GetInstance());
    return found;
}

TEST_F(LevelQueryTest, CullsInsideAnUpdateSeeActiveObjectsWhereTheyAreNow)
{
    InitLevel(8, 40, 40, 8);
    // The single-instance results expected below hold only while no random body lies near those
    // spots. Check them again after changing the seed, the ranges or the number of bodies.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f), size(0.3f, 2.0f);
    std::vector<phInst*> bodies = {Sphere(Vector3{10.0f, 0.0f, 10.0f}, 1.0f), Sphere(Vector3{20.0f, 0.0f, 20.0f}, 1.0f)};
    while (bodies.size() < 32)
        bodies.push_back(Sphere(Vector3{across(rng), 0.1f * across(rng), across(rng)}, size(rng)));
    for (phInst* body : bodies)
        level->AddActiveObject(body, false);
    const auto cull = [&](const Vector3& at, float radius, bool circle) {
        if (circle)
            level->CullCircle(at, radius, 0x1F);
        else
            level->CullSphere(at, radius, 0x1F);
        return CulledActive(*level);
    };
    const auto cullAround = [&] {
        std::vector<std::vector<const phInst*>> found;
        // 32 bodies with two shapes each give 64 culls, centred on the instances' matrices.
        for (phInst* body : bodies)
            for (bool circle : {false, true})
                found.push_back(cull(body->GetMatrix()->d, 3.0f, circle));
        return found;
    };
    // An update's first cull sees the moves made before it, in every update; its results are the
    // ones found outside the update.
    for (int round = 0; round < 2; ++round) {
        // Each round moves a different body, so the second one fails if positions noted during the
        // first update are still in use.
        phCollider* collider = level->GetCollider(bodies[round]->levelIndex);
        const Vector3 from = collider->GetCurrentMatrix()->d;
        const Vector3 to = from + Vector3{5.0f, 0.0f, 0.0f};
        level->BeginUpdate();
        // This moves only the rigid body. The matrix is then copied to the instance, because
        // cullAround takes its centres from there.
        collider->GetRigidBody()->SetPosition(to);
        *bodies[round]->GetMatrix() = *collider->GetCurrentMatrix();
        EXPECT_EQ(cull(to, 0.5f, false), std::vector<const phInst*>{bodies[round]}) << round;
        EXPECT_TRUE(cull(from, 0.5f, false).empty()) << round;
        const auto inside = cullAround();
        level->EndUpdate();
        // The same culls run again after EndUpdate and must give the same instances in the same
        // order.
        EXPECT_EQ(inside, cullAround()) << round;
    }

    // Objects woken or reset during an update are found where they are, not where their
    // records' former objects were.
    phInst* sleeper = Sphere(Vector3{-20.0f, 0.0f, -20.0f}, 1.0f);
    level->DeactivateObject(level->AddActiveObject(sleeper, false));
    level->DeactivateObject(bodies[2]->levelIndex);   // its record is the next one taken
    const Vector3 resetFrom = level->GetCollider(bodies[3]->levelIndex)->GetCurrentMatrix()->d;
    Matrix34 resetTo;
    resetTo.Identity();
    resetTo.d.Set(-30.0f, 0.0f, 30.0f);
    level->BeginUpdate();
    // The result is not needed, but the cull must come before the wake and the reset, so that both
    // happen after the update's first cull.
    cull(resetFrom, 0.5f, false);
    // The sleeper takes over the active record that bodies[2] gave up. A cull that still used that
    // record's old position would not find the sleeper at (-20, 0, -20).
    level->ActivateObject(sleeper->levelIndex);
    level->ResetActiveObject(bodies[3]->levelIndex, resetTo);
    EXPECT_EQ(cull(Vector3{-20.0f, 0.0f, -20.0f}, 0.5f, false), std::vector<const phInst*>{sleeper});
    EXPECT_EQ(cull(resetTo.d, 0.5f, false), std::vector<const phInst*>{bodies[3]});
    EXPECT_TRUE(cull(resetFrom, 0.5f, false).empty());
    level->EndUpdate();
}

}   // namespace
