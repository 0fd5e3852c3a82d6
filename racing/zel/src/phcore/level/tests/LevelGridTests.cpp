/*
 * Exercises how the level divides the world into rooms and files objects in them: the bounds and
 * numbering of the grid, the lookup of a room from a position, the overhang an object may have,
 * and the record lists each room keeps. GoogleTest builds a new fixture for each test, which
 * supplies the level and the console text that reports are searched in. Tests that need other
 * limits or a smaller grid call InitLevel before they add objects. Objects are added and deleted
 * by instance or level index, while the list checks walk the record indices behind them once
 * Update has sorted the lists.
 */
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include <algorithm>
#include <vector>

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/tests/FloorSupport.h"

namespace {

using LevelGridTest = LevelFixture;

TEST_F(LevelGridTest, TheDefaultGridCoversTwoKilometresInElevenRoomsEachWay)
{
    // The outer room numbers are the bounds divided by the 200 m room size: 1000 / 200 = 5. Room 5
    // starts at the upper bound itself, which is why ten spans of 200 m need eleven rooms.
    EXPECT_EQ(level->MinRoomX(), -5);
    EXPECT_EQ(level->MaxRoomX(), 5);
    EXPECT_EQ(level->MinRoomZ(), -5);
    EXPECT_EQ(level->MaxRoomZ(), 5);
    // 11 x 11 = 121 grid rooms, plus three special rooms that take the indices below the grid.
    EXPECT_EQ(level->NumRooms(), 124);
    EXPECT_FLOAT_EQ(level->WorldMin().x, -1000.0f);
    EXPECT_FLOAT_EQ(level->WorldMax().z, 1000.0f);
}

TEST_F(LevelGridTest, RoomsSnapToRoomBoundariesAndWarnOnAnUpsideDownHeight)
{
    // The lower bound rounds down and the upper bound up to a multiple of 50: x from -130 to -150
    // (room -3) and from 10 to 50, z from 20 to 0 and from 60 to 100 (room 2). The inverted height
    // is only reported, and the grid is still built.
    level->InitRooms(Vector3{-130.0f, 5.0f, 20.0f}, Vector3{10.0f, -5.0f, 60.0f}, 50.0f);
    EXPECT_EQ(level->MinRoomX(), -3);
    EXPECT_FLOAT_EQ(level->WorldMin().x, -150.0f);
    EXPECT_FLOAT_EQ(level->WorldMax().x, 50.0f);
    EXPECT_EQ(level->MinRoomZ(), 0);
    EXPECT_EQ(level->MaxRoomZ(), 2);
    EXPECT_NE(console.find("WorldMax.y < WorldMin.y.  No problem"), std::string::npos);
}

TEST_F(LevelGridTest, PointsOnTheUpperBoundAreInsideAndPointsBelowTheLowerAreRemoved)
{
    // Grid rooms start at index 3 and run in rows of 11. The upper corner is place 10 in row 10,
    // so 3 + 110 + 10 = 123, the last of the 124 rooms.
    EXPECT_EQ(level->CalcRoomIndex(level->WorldMax()), 3 + 11 * 10 + 10);
    EXPECT_EQ(level->CalcRoomIndex(Vector3{-1000.0f, 0.0f, -1000.0f}), 3);
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(level->CalcRoomIndex(Vector3{-1000.01f, 0.0f, 0.0f}), phLevelSimple::REMOVED_ROOM);
    EXPECT_NE(console.find("outside of world"), std::string::npos);
    // NaN compares false with both bounds, so a check for "below or above" alone would let it
    // through. It has to end in the removed room and not become an index.
    EXPECT_EQ(level->CalcRoomIndex(Vector3{std::nanf(""), 0.0f, 0.0f}), phLevelSimple::REMOVED_ROOM);
}

TEST_F(LevelGridTest, OverhangGrowsOnlyUpToHalfARoomAndReportsOnce)
{
    level->UpdateRoomOverhang(20.0f);
    level->UpdateRoomOverhang(20.0f);
    EXPECT_FLOAT_EQ(level->MaxRoomOverhang(), 20.0f);
    EXPECT_TRUE(console.empty());
    // 150 is over the limit of 100, half of a 200 m room, so the value is cut to 100 and reported.
    // The call with exactly 100 that follows must not add a second report.
    level->UpdateRoomOverhang(150.0f);
    EXPECT_FLOAT_EQ(level->MaxRoomOverhang(), 100.0f);
    level->UpdateRoomOverhang(100.0f);
    std::size_t reports = 0;
    for (std::size_t at = console.find("MaxRoomOverhang has exceeded"); at != std::string::npos;
         at = console.find("MaxRoomOverhang has exceeded", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);
}

TEST_F(LevelGridTest, APolygonBoundReachesOutOfItsRoomByItsFarthestVertexAndOthersByTheirExtents)
{
    // 50 m rooms; each object at (25, 0, 25), the middle of the room [0, 50] x [0, 50].
    InitLevel();
    const Vector3 middle{25.0f, 0.0f, 25.0f};
    // The right angle sits at the object's origin, so the other two vertices land at 25 + x and 25
    // + z in the world. With 40 that is 65, or 15 m past the room's edge at 50.
    const auto triangle = [&](float x, float z) {
        phBound* bound = phBoundFile::Load(TextInput(
            "version: 1.10\ntype: geometry\n" + MeshGeometryText({{0, 0, 0}, {x, 0, 0}, {0, 0, z}}, {{0, 2, 1}})));
        EXPECT_TRUE(bound);
        return Place(bound, middle);
    };
    const struct {
        phInst* instance;
        float   overhang;
        bool    outside;
    } cases[] = {
        // Corners 15 m out in x and in z: each vertex reaches 15 m, not the 21 m their extents
        // would combine to.
        {triangle(40, 40), 15.0f, false},
        // A vertex 35 m out is more than half a room.
        {triangle(60, 10), 35.0f, true},
        // A sphere has no vertices: its extents 5 m out in x and in z.
        {Sphere(middle + Vector3{20, 0, 20}, 10.0f), std::sqrt(50.0f), false},
    };
    const int room = level->CalcRoomIndex(middle);
    for (const auto& c : cases) {
        // Starting from -1 exposes a call that does not write the overhang. The limit is 25 m,
        // half a room: 15 and about 7.07 stay under it, 35 does not.
        float overhang = -1.0f;
        EXPECT_EQ(level->ReachesOutOfRoom(c.instance, room, overhang), c.outside) << c.overhang;
        EXPECT_NEAR(overhang, c.overhang, 1e-4f);
    }
}

TEST_F(LevelGridTest, LevelIndicesComeFromTheTopAndAReleasedIndexIsReusedFirst)
{
    InitLevel(4, 2, 4, 4);
    // The index pool is the sum of the four limits, 4 + 2 + 4 + 4 = 14, so the first index handed
    // out is 13.
    ASSERT_EQ(level->IndexCount(), 14);
    phInst* a = Sphere(Vector3{0.0f, 0.0f, 0.0f});
    phInst* b = Sphere(Vector3{10.0f, 0.0f, 0.0f});
    EXPECT_EQ(level->AddFixedObject(a), 13);
    EXPECT_EQ(level->AddFixedObject(b), 12);
    level->DeleteObject(std::uint16_t{13});
    EXPECT_EQ(a->levelIndex, phLevel::kNone);
    EXPECT_EQ(level->GetState(13), phLevel::STATE_NONEXISTANT);
    // Index 13 comes back before the untouched 11, and for an object of another kind, because all
    // kinds draw on one pool of level indices.
    EXPECT_EQ(level->AddStaticObject(a, true), 13);
    EXPECT_EQ(level->UsedIndices(), 2);
}

TEST_F(LevelGridTest, AfterUpdateEveryRoomListRunsInRecordOrder)
{
    InitLevel();
    // Objects come and go in a scrambled order so that the free lists and a room's lists are
    // out of order before the update.
    std::vector<phInst*> fixed;
    for (int i = 0; i < 12; ++i)
        fixed.push_back(Sphere(Vector3{1.0f + i, 0.0f, 1.0f}));
    for (phInst* inst : fixed)
        level->AddFixedObject(inst);
    for (int i : {3, 7, 1, 10})
        level->DeleteObject(fixed[static_cast<std::size_t>(i)]->levelIndex);
    for (int i : {7, 3})
        level->AddFixedObject(fixed[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        level->AddActiveObject(Sphere(Vector3{2.0f * i, 0.0f, 3.0f}), false);
    level->Update();
    // Starting at room 0 takes in the special rooms, so the free lists have to be in order as
    // well. The strict comparison also rules out a record linked twice.
    for (int room = 0; room < level->NumRooms(); ++room) {
        for (int list = 0; list < phLevelSimple::kListCount; ++list) {
            const auto l = static_cast<phLevelSimple::RoomList>(list);
            for (std::uint16_t r = level->ListHead(room, l); r != phLevel::kNone; r = level->NextInList(l, r)) {
                const std::uint16_t next = level->NextInList(l, r);
                if (next != phLevel::kNone) {
                    EXPECT_LT(r, next) << "room " << room << " list " << list;
                }
            }
        }
    }
}

TEST_F(LevelGridTest, AListSortedByUpdateKeepsEveryRecordAndItsLinksServeLaterRemovals)
{
    InitLevel(160, 8, 64, 64);
    // 150 fixed objects in one room, record indices over three words of 64, filed in a
    // scrambled order; the free list is scrambled too.
    const Vector3 spot{1.0f, 0.0f, 1.0f};
    std::vector<phInst*> fixed;
    for (int i = 0; i < 150; ++i)
        fixed.push_back(Sphere(spot));
    for (phInst* inst : fixed)
        level->AddFixedObject(inst);
    // This removes the 22 multiples of 7, and the next loop files the 11 multiples of 14 again
    // from the highest down. 139 objects stay filed and 21 records are free.
    for (int i = 0; i < 150; i += 7)
        level->DeleteObject(fixed[static_cast<std::size_t>(i)]->levelIndex);
    for (int i = 140; i >= 0; i -= 14)
        level->AddFixedObject(fixed[static_cast<std::size_t>(i)]);
    const int room = level->CalcRoomIndex(spot);
    const auto walk = [&](int r) {
        std::vector<std::uint16_t> records;
        for (std::uint16_t k = level->ListHead(r, phLevelSimple::kListFixed); k != phLevel::kNone;
             k = level->NextInList(phLevelSimple::kListFixed, k))
            records.push_back(k);
        return records;
    };
    // Builds the expected list from the objects and not from the links under test. A deleted
    // object's level index is kNone, so it is skipped before its record is looked up.
    const auto expected = [&] {
        std::vector<std::uint16_t> records;
        for (phInst* inst : fixed)
            if (inst->levelIndex != phLevel::kNone)
                records.push_back(level->GetRecordIndex(inst->levelIndex));
        std::sort(records.begin(), records.end());
        return records;
    };
    level->Update();
    EXPECT_EQ(walk(room), expected());
    // Free records are linked as lists of the free room, so the same walk can read them. The size
    // check shows whether the sort lost a record.
    const std::vector<std::uint16_t> free = walk(phLevelSimple::FREE_ROOM);
    EXPECT_EQ(free.size(), 160u - expected().size());
    EXPECT_TRUE(std::is_sorted(free.begin(), free.end()));
    // Removals at the head, inside and at the tail unlink through the back links the sort set.
    const std::vector<std::uint16_t> sorted = walk(room);
    // Records 70 and 71 are neighbours, so the second removal depends on a back link the first has
    // just rewritten. No Update follows, so unlinking must keep the order by itself.
    for (std::uint16_t record : {sorted.front(), sorted[70], sorted[71], sorted.back()}) {
        for (phInst* inst : fixed)
            if (inst->levelIndex != phLevel::kNone && level->GetRecordIndex(inst->levelIndex) == record)
                level->DeleteObject(inst->levelIndex);
    }
    EXPECT_EQ(walk(room), expected());
}

}   // namespace
