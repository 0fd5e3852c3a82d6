/*
 * Follows objects through the states the level gives them: fixed, static, inactive, active,
 * pending, removed and deleted. A level index names the object, while GetRecordIndex gives its
 * place among the records of its kind, which is what BreakStatic and DeactivateActive take. Adds
 * and deactivations made between BeginUpdate and EndUpdate take full effect when the pass ends,
 * and Update carries out deletions requested through an instance's flags. Most tests check the
 * counters as well as the state, so that a refused or undone step is seen to leave nothing behind.
 */
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

namespace {

using LevelStateTest = LevelFixture;

TEST_F(LevelStateTest, AFixedObjectOutsideTheWorldIsFiledAsRemovedWithBothReports)
{
    InitLevel();
    phInst* far = Sphere(Vector3{500.0f, 0.0f, 0.0f});
    const std::uint16_t index = level->AddFixedObject(far);
    // Lying outside the world does not refuse the object. It gets an index and the fixed state,
    // but is filed in the removed room and counted by RemovedCount instead of Count.
    ASSERT_NE(index, phLevel::kNone);
    EXPECT_EQ(level->GetState(index), phLevel::STATE_FIXED);
    EXPECT_TRUE(level->IsRemoved(index));
    EXPECT_EQ(level->RemovedCount(phLevel::kFixed), 1);
    EXPECT_EQ(level->Count(phLevel::kFixed), 0);
    EXPECT_NE(console.find("outside of world"), std::string::npos);
    EXPECT_NE(console.find("phLevelSimple:AttachFixed - removing"), std::string::npos);
}

TEST_F(LevelStateTest, ColliderLookUpsAnswerOnlyForActiveObjectsWithinTheLimits)
{
    InitLevel(8, 4, 8, 8);
    const std::uint16_t active = level->AddActiveObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}), false);
    const std::uint16_t fixed = level->AddFixedObject(Sphere(Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_NE(level->GetCollider(active), nullptr);
    EXPECT_EQ(level->GetCollider(fixed), nullptr);
    // Valid level indices run from 0 to IndexCount() - 1, so this call and the next try the first
    // value past each end.
    EXPECT_EQ(level->GetCollider(-1), nullptr);
    EXPECT_EQ(level->GetCollider(level->IndexCount()), nullptr);
    // Unlike GetCollider, this takes an active record. The limit of 4 makes records 0 to 3 valid.
    EXPECT_EQ(level->GetActiveCollider(4), nullptr);
    EXPECT_EQ(level->GetActiveCollider(-1), nullptr);
    ASSERT_TRUE(level->DeactivateObject(active));
    // The object keeps its level index when it goes to rest, and only the collider is no longer
    // found.
    EXPECT_EQ(level->GetState(active), phLevel::STATE_INACTIVE);
    EXPECT_EQ(level->GetCollider(active), nullptr);

    // Added during a pass: pending, yet its collider is already there.
    level->BeginUpdate();
    const std::uint16_t pending = level->AddActiveObject(Sphere(Vector3{1.0f, 0.0f, 1.0f}), false);
    EXPECT_EQ(level->GetState(pending), phLevel::STATE_ACTIVE_PENDING);
    EXPECT_NE(level->GetCollider(pending), nullptr);
    level->EndUpdate();
}

TEST_F(LevelStateTest, ObjectsAddedDuringAPassWaitUntilItEnds)
{
    InitLevel();
    const std::uint16_t first = level->AddActiveObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}), false);
    level->BeginUpdate();
    const std::uint16_t late = level->AddActiveObject(Sphere(Vector3{3.0f, 0.0f, 0.0f}), false);
    EXPECT_EQ(level->PendingCount(), 1);
    int visited = 0;
    // NextActiveObject takes no argument, so the level itself holds the position of the walk and
    // two walks cannot be nested. The pending object is not met here.
    for (std::uint16_t r = level->FirstActiveObject(); r != phLevel::kNone; r = level->NextActiveObject()) {
        EXPECT_EQ(level->GetActiveCollider(r)->levelIndex, first);
        ++visited;
    }
    EXPECT_EQ(visited, 1);
    level->EndUpdate();
    EXPECT_EQ(level->GetState(late), phLevel::STATE_ACTIVE);
    EXPECT_EQ(level->PendingCount(), 0);
    EXPECT_EQ(level->ActiveCount(), 2);
}

TEST_F(LevelStateTest, DeactivationDuringAPassIsCarriedOutAtItsEndUnlessTheObjectIsKeptActive)
{
    InitLevel();
    const std::uint16_t plain = level->AddActiveObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}), false);
    const std::uint16_t kept = level->AddActiveObject(Sphere(Vector3{4.0f, 0.0f, 0.0f}), true);
    level->BeginUpdate();
    // True means the request was accepted, not carried out: the state stays active until
    // EndUpdate. The object added with true is refused at once.
    EXPECT_TRUE(level->DeactivateActive(level->GetRecordIndex(plain)));
    EXPECT_FALSE(level->DeactivateActive(level->GetRecordIndex(kept)));
    EXPECT_EQ(level->GetState(plain), phLevel::STATE_ACTIVE);
    level->EndUpdate();
    EXPECT_EQ(level->GetState(plain), phLevel::STATE_INACTIVE);
    EXPECT_EQ(level->GetState(kept), phLevel::STATE_ACTIVE);
    EXPECT_EQ(level->Count(phLevel::kInactive), 1);
    EXPECT_EQ(level->ActiveCount(), 1);
}

TEST_F(LevelStateTest, ABrokenStaticIsRestoredByResetAndDeletedWhole)
{
    InitLevel();
    auto* prop = Sphere<phInstBreakable>(Vector3{10.0f, 0.0f, 10.0f});
    const std::uint16_t staticIndex = level->AddStaticObject(prop, false);
    // Breaking gives the object a second level index for its active body and parks the static
    // record as removed under the first. The instance then holds both, in levelIndex and
    // staticIndex.
    phCollider* collider = level->BreakStatic(level->GetRecordIndex(staticIndex));
    ASSERT_NE(collider, nullptr);
    const std::uint16_t brokenIndex = prop->levelIndex;
    EXPECT_NE(brokenIndex, staticIndex);
    EXPECT_EQ(prop->staticIndex, staticIndex);
    EXPECT_EQ(level->GetState(brokenIndex), phLevel::STATE_ACTIVE);
    EXPECT_TRUE(level->IsRemoved(staticIndex));

    // The active index goes first and the static one second. The active body is dropped and the
    // parked record returns to its room, so the instance is known by its static index again.
    level->Reset(brokenIndex, staticIndex);
    EXPECT_EQ(prop->levelIndex, staticIndex);
    EXPECT_EQ(level->GetState(brokenIndex), phLevel::STATE_NONEXISTANT);
    EXPECT_FALSE(level->IsRemoved(staticIndex));
    EXPECT_EQ(level->Count(phLevel::kStatic), 1);
    EXPECT_EQ(level->ActiveCount(), 0);

    level->BreakStatic(level->GetRecordIndex(staticIndex));
    // Deleting by instance takes away the active body and the parked static together, which is why
    // no index stays in use. Deleting by level index would remove only the one it names.
    level->DeleteObject(static_cast<phInst*>(prop));
    EXPECT_EQ(level->UsedIndices(), 0);
    EXPECT_EQ(prop->levelIndex, phLevel::kNone);
    EXPECT_EQ(level->Count(phLevel::kStatic) + level->RemovedCount(phLevel::kStatic) + level->ActiveCount(), 0);

    level->DeleteObject(staticIndex);   // already gone: nothing happens
    EXPECT_EQ(level->UsedIndices(), 0);
}

TEST_F(LevelStateTest, AParkedStaticWhoseBrokenObjectWasDeletedAloneIsLeftParkedWithAReport)
{
    InitLevel();
    auto* prop = Sphere<phInstBreakable>(Vector3{10.0f, 0.0f, 10.0f});
    const std::uint16_t staticIndex = level->AddStaticObject(prop, false);
    level->BreakStatic(level->GetRecordIndex(staticIndex));
    // Only the active half goes. The instance's staticIndex is cleared with it, so the parked
    // record can no longer be matched to its object.
    level->DeleteObject(prop->levelIndex);
    ASSERT_EQ(prop->staticIndex, phLevel::kNone);
    level->Update();   // asks the parked static to restore itself under no index
    // The 65535 in the report is kNone, the largest 16-bit value, printed as a number.
    EXPECT_NE(console.find("phLevelSimple:Reset() - 65535 is not a static"), std::string::npos);
    EXPECT_TRUE(level->IsRemoved(staticIndex));
}

TEST_F(LevelStateTest, ActivateAllWakesWhatThePoolHoldsAndLeavesTheRestAtRest)
{
    InitLevel(8, 3, 16, 8);
    // Each object is put to rest before the next is added, so four can pass through a pool of
    // three active records.
    for (int i = 0; i < 4; ++i)
        level->DeactivateObject(level->AddActiveObject(Sphere(Vector3{2.0f * i, 0.0f, 0.0f}), false));
    ASSERT_EQ(level->Count(phLevel::kInactive), 4);
    level->AddActiveObject(Sphere(Vector3{20.0f, 0.0f, 0.0f}), false);
    // One of the three active records is already taken, so two of the four resting objects wake
    // and two stay inactive. The call still returns true.
    EXPECT_TRUE(level->ActivateAll());
    EXPECT_EQ(level->ActiveCount(), 3);
    EXPECT_EQ(level->Count(phLevel::kInactive), 2);
    // The pool is empty now: a further add fails with a report.
    EXPECT_EQ(level->AddActiveObject(Sphere(Vector3{30.0f, 0.0f, 0.0f}), false), phLevel::kNone);
    EXPECT_NE(console.find("AddActiveObject(phInst) - ran out of active objects"), std::string::npos);
}

TEST_F(LevelStateTest, RunningOutOfInactiveRecordsRefusesTheActiveObjectWithAReport)
{
    // Every active object holds an inactive record; two inactive records cover two objects.
    InitLevel(4, 8, 2, 4);
    EXPECT_NE(level->AddActiveObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}), false), phLevel::kNone);
    EXPECT_NE(level->AddActiveObject(Sphere(Vector3{2.0f, 0.0f, 0.0f}), false), phLevel::kNone);
    phInst* third = Sphere(Vector3{4.0f, 0.0f, 0.0f});
    // Six of the eight active records are free, yet the add fails because the second pool is used
    // up. The instance must be left without a level index, as if it had never been offered.
    EXPECT_EQ(level->AddActiveObject(third, false), phLevel::kNone);
    EXPECT_EQ(third->levelIndex, phLevel::kNone);
    EXPECT_NE(console.find("ran out of inactive objects"), std::string::npos);
    auto* prop = Sphere<phInstBreakable>(Vector3{6.0f, 0.0f, 0.0f});
    const std::uint16_t staticIndex = level->AddStaticObject(prop, false);
    // Breaking needs an inactive record too. When there is none, the static stays in its room
    // under its own index and is not parked.
    EXPECT_EQ(level->BreakStatic(level->GetRecordIndex(staticIndex)), nullptr);
    EXPECT_EQ(level->GetState(staticIndex), phLevel::STATE_STATIC);
    EXPECT_FALSE(level->IsRemoved(staticIndex));
    EXPECT_EQ(level->ActiveCount(), 2);
    // Two active objects and one static. The refused add and the refused break must not hold on to
    // an index.
    EXPECT_EQ(level->UsedIndices(), 3);
}

TEST_F(LevelStateTest, UpdateDeletesFlaggedObjectsAndRefilesMovedActiveOnes)
{
    InitLevel();
    phInst* doomed = Sphere(Vector3{0.0f, 0.0f, 0.0f});
    const std::uint16_t doomedIndex = level->AddFixedObject(doomed);
    phInst* mover = Sphere(Vector3{10.0f, 0.0f, 10.0f});
    const std::uint16_t moverIndex = level->AddActiveObject(mover, false);
    const int roomBefore = level->RoomOf(moverIndex);
    // Setting the flag only makes the request, and the object stays in the level until the next
    // Update.
    doomed->flags = 1;
    // Only the rigid body moves here, and the object is filed in its new room by Update. With 50 m
    // rooms, x = 10 lies in room 0 and x = -60 in room -2.
    level->GetCollider(moverIndex)->GetRigidBody()->SetPosition(Vector3{-60.0f, 0.0f, 10.0f});
    level->Update();
    EXPECT_EQ(level->GetState(doomedIndex), phLevel::STATE_NONEXISTANT);
    EXPECT_NE(level->RoomOf(moverIndex), roomBefore);
    EXPECT_EQ(level->RoomOf(moverIndex), level->CalcRoomIndex(Vector3{-60.0f, 0.0f, 10.0f}));
}

TEST_F(LevelStateTest, UpdateDeletesFlaggedObjectsOfEveryKindAndLeavesTheOthers)
{
    InitLevel();
    struct Case {
        const char* name;
        phInst*     flagged;
        phInst*     kept;
    };
    const auto fixedAt = [&](const Vector3& p) {
        phInst* inst = Sphere(p);
        level->AddFixedObject(inst);
        return inst;
    };
    const auto staticAt = [&](const Vector3& p) {
        phInst* inst = Sphere(p);
        level->AddStaticObject(inst, false);
        return inst;
    };
    const auto activeAt = [&](const Vector3& p) {
        phInst* inst = Sphere(p);
        level->AddActiveObject(inst, false);
        return inst;
    };
    // Adds the object as active and then puts it to rest, so by the time it is flagged it has left
    // the active records.
    const auto inactiveAt = [&](const Vector3& p) {
        phInst* inst = activeAt(p);
        level->DeactivateObject(inst->levelIndex);
        return inst;
    };
    // The two objects of a pair lie 1 m apart and share a room, the removed room in the last case.
    // Taking out the flagged one must therefore leave its neighbour in the same list alone.
    const Case cases[] = {
        {"fixed", fixedAt({10, 0, 10}), fixedAt({11, 0, 10})},
        {"static", staticAt({-60, 0, 10}), staticAt({-61, 0, 10})},
        {"inactive", inactiveAt({10, 0, -60}), inactiveAt({11, 0, -60})},
        {"active", activeAt({60, 0, 60}), activeAt({61, 0, 60})},
        {"outside the world", fixedAt({500, 0, 0}), fixedAt({501, 0, 0})},
    };
    // One request at a time, so that each kind alone has to be found.
    for (const Case& c : cases) {
        c.flagged->flags = 1;
        level->Update();
        EXPECT_EQ(c.flagged->levelIndex, phLevel::kNone) << c.name;
        EXPECT_NE(c.kept->levelIndex, phLevel::kNone) << c.name;
    }
    // One object of each of the five pairs is gone, so five of the ten indices remain in use.
    EXPECT_EQ(level->UsedIndices(), 5);
}

}   // namespace
