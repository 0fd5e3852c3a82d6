#include "rpg/ai/paths/WayPointBuild.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/tests/PathTestMap.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::int64_t SquaredDistance(const CPathWayPoint& a, const CPathWayPoint& b)
{
    const std::int64_t dx = a.GetX() - b.GetX();
    const std::int64_t dy = a.GetY() - b.GetY();
    return dx * dx + dy * dy;
}

// Every structural claim of a built graph: spacing, symmetric segment lists, segments joining
// exactly the pairs within the connect distance, untested, with their length and direction.
void ExpectSoundGraph(const CWayPointMap& graph)
{
    const std::uint32_t n = graph.GetWayPointCount();
    std::uint32_t       pairs = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = i + 1; j < n; ++j) {
            const std::int64_t q = SquaredDistance(*graph.GetWayPoint(i), *graph.GetWayPoint(j));
            ASSERT_GE(q, 20 * 20) << i << " " << j;
            if (q <= 39 * 39) ++pairs;
        }
    EXPECT_EQ(graph.GetSegmentCount(), pairs);
    for (std::uint32_t s = 0; s < graph.GetSegmentCount(); ++s) {
        const CPathLineSegment& segment = *graph.GetSegment(s);
        ASSERT_NE(segment.GetAIndex(), segment.GetBIndex());
        const CPathWayPoint& a = *graph.GetWayPoint(static_cast<std::uint32_t>(segment.GetAIndex()));
        const CPathWayPoint& b = *graph.GetWayPoint(static_cast<std::uint32_t>(segment.GetBIndex()));
        EXPECT_EQ(segment.GetState(), CPathLineSegment::kUntested);
        EXPECT_FLOAT_EQ(segment.GetLength(), std::sqrt(static_cast<float>(SquaredDistance(a, b))));
        EXPECT_GE(segment.GetAngleAToB(), 0.0f);
        EXPECT_LT(segment.GetAngleAToB(), 6.2831855f);
        const float angle = std::atan2(static_cast<float>(b.GetY() - a.GetY()), static_cast<float>(b.GetX() - a.GetX()));
        EXPECT_NEAR(std::remainder(segment.GetAngleAToB() - angle, 6.2831855f), 0.0f, 0.08f);  // the table's precision
        for (const CPathWayPoint* end : {&a, &b}) {
            const auto& list = end->GetSegments();
            EXPECT_EQ(std::count(list.begin(), list.end(), s), 1);
        }
    }
}

std::string Written(const CWayPointMap& graph)
{
    return WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { graph.WriteBinary(stream); });
}

bool ReadInto(CWayPointMap& graph, const std::string& bytes)
{
    return ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& stream) { return graph.ReadBinary(stream); });
}

}  // namespace

TEST(WayPointGraph, AnOpenMapGetsAJitteredGridJoinedWithinTheConnectDistance)
{
    CPathTestMap scene;
    scene.Build();
    const CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
    EXPECT_EQ(graph.GetMinDistBetweenWayPoints(), 20);
    EXPECT_EQ(graph.GetMaxDistToConnect(), 39);
    // 22 columns (0 ... 627.9) by 17 rows (0 ... 478.4); the jitter of 1 keeps them 27 apart.
    EXPECT_EQ(graph.GetWayPointCount(), 22u * 17u);
    ExpectSoundGraph(graph);
    // Row and column neighbours are joined.
    const CPathWayPoint& first = *graph.GetWayPoint(0);
    EXPECT_GE(first.GetSegments().size(), 2u);
    for (std::uint32_t i = 0; i < graph.GetWayPointCount(); ++i) {
        const CPathWayPoint& point = *graph.GetWayPoint(i);
        EXPECT_EQ(graph.FindWayPointIndexAt(point.GetPosition()), i);
    }
    EXPECT_EQ(graph.FindWayPointIndexAt({-50, -50}), CWayPointMap::kNoIndex);
}

TEST(WayPointGraph, MapsOfEverySizeGetAConnectedGridCoveringThem)
{
    const struct {
        std::int32_t width, height;
    } cases[] = {
        {6000, 6000},
        {CSortList2D::kMaxMapSize, 64},  // long and narrow
        {64, CSortList2D::kMaxMapSize},
    };
    for (const auto& c : cases) {
        CPathTestMap scene;
        scene.map.SetSize(c.width, c.height);
        scene.Build();
        CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
        ASSERT_GT(graph.GetWayPointCount(), 0u) << c.width << "x" << c.height;
        // Every way point is reached from the first along segments.
        std::vector<bool>          reached(graph.GetWayPointCount(), false);
        std::vector<std::uint32_t> pending{0};
        reached[0] = true;
        std::uint32_t count = 1;
        while (!pending.empty()) {
            const CPathWayPoint& point = *graph.GetWayPoint(pending.back());
            pending.pop_back();
            for (std::uint32_t s : point.GetSegments()) {
                const CPathLineSegment& segment = *graph.GetSegment(s);
                for (const std::int32_t end : {segment.GetAIndex(), segment.GetBIndex()})
                    if (!reached[static_cast<std::size_t>(end)]) {
                        reached[static_cast<std::size_t>(end)] = true;
                        pending.push_back(static_cast<std::uint32_t>(end));
                        ++count;
                    }
            }
        }
        EXPECT_EQ(count, graph.GetWayPointCount()) << c.width << "x" << c.height;
        // Every place of the map, its far corner included, has a way point within the connect
        // distance.
        CLineCollisionQuery query;
        for (std::int32_t y = 0; y < c.height; y += std::max(c.height / 16, 1))
            for (std::int32_t x = 0; x < c.width; x += std::max(c.width / 16, 1))
                EXPECT_TRUE(graph.FindNearestWayPoint({x, y}, 39, query, nullptr, nullptr, false)) << x << "," << y;
        EXPECT_TRUE(graph.FindNearestWayPoint({c.width - 1, c.height - 1}, 39, query, nullptr, nullptr, false))
            << c.width << "x" << c.height;
    }
}

TEST(WayPointGraph, AGridOfMorePlacesThanAllowedIsLeftOut)
{
    CPathTestMap scene;
    scene.AddWayPointPolygon({{50, 50}, {150, 50}, {150, 60}, {50, 50}}, CWayPointsPolygon::kSecondary, false);
    CLineCollisionQuery query;
    query.SetPathTest();
    CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
    // 22 x 17 places: allowed exactly, or one fewer allowed.
    graph.Build(scene.map, 20.0f, 20.0f * 1.99f, query, 22u * 17u);
    const std::uint32_t withGrid = graph.GetWayPointCount();
    graph.Build(scene.map, 20.0f, 20.0f * 1.99f, query, 22u * 17u - 1u);
    const std::uint32_t outline = graph.GetWayPointCount();
    EXPECT_GT(outline, 0u);
    EXPECT_GT(withGrid, outline + 22u * 17u - 10u);  // the grid gives way only around the outline
    for (std::uint32_t i = 0; i < outline; ++i) EXPECT_LE(graph.GetWayPoint(i)->GetY(), 60);
}

// Way points along one straight edge chain up in the position tree, so that each further one
// walks the whole chain: an edge tens of thousands of places long stops once the queries have
// done their share of work, instead of taking minutes.
TEST(WayPointGraph, AnOutlineAlongAnEndlessEdgeStopsOnceItsTreeWorkIsSpent)
{
    CPathTestMap scene;
    scene.AddWayPointPolygon({{140, 170}, {-1.3e6f, 170}, {-1.3e6f, 180}, {140, 170}}, CWayPointsPolygon::kSecondary,
                             false);
    CLineCollisionQuery query;
    query.SetPathTest();
    CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
    graph.Build(scene.map, 20.0f, 20.0f * 1.99f, query, 0);
    EXPECT_GT(graph.GetWayPointCount(), 500u);
    EXPECT_LT(graph.GetWayPointCount(), 10000u);  // the edge alone has some 37,000 places
    EXPECT_LT(graph.GetTreeNodesVisited(), 2100000u);
}

TEST(WayPointGraph, ObstaclesAndOutlinesShapeTheGrid)
{
    CPathTestMap scene;
    scene.AddWall(300.0f, 100.0f, 320.0f, 400.0f);
    scene.AddWayPointPolygon({{50, 50}, {150, 50}, {150, 60}, {50, 50}}, CWayPointsPolygon::kSecondary, false);
    scene.AddWayPointPolygon({{400, 200}, {500, 200}, {500, 300}, {400, 300}, {400, 200}},
                             CWayPointsPolygon::kPrimary, true);
    scene.AddMover(100.0f, 300.0f);  // creatures are no obstacles
    scene.Build();
    const CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
    ExpectSoundGraph(graph);

    // The primary outline comes first: its corners (the polygon's points from the second on)
    // at 35.1-pixel steps, all around, the closing edge included.
    EXPECT_EQ(graph.GetWayPoint(0)->GetPosition(), (SIntPair{500, 200}));
    EXPECT_EQ(graph.GetWayPoint(3)->GetPosition(), (SIntPair{500, 300}));
    std::uint32_t outline = 0;
    while (outline < graph.GetWayPointCount()) {
        const CPathWayPoint& p = *graph.GetWayPoint(outline);
        const bool onSquare = (p.GetX() == 400 || p.GetX() == 500 || p.GetY() == 200 || p.GetY() == 300) &&
                              p.GetX() >= 400 && p.GetX() <= 500 && p.GetY() >= 200 && p.GetY() <= 300;
        if (!onSquare) break;
        ++outline;
    }
    EXPECT_EQ(outline, 12u);
    // The secondary outline (open: its closing edge left out) follows.
    EXPECT_EQ(graph.GetWayPoint(outline)->GetPosition(), (SIntPair{150, 50}));

    // Nothing stands within the clearance of the wall, and the mover's place is not avoided.
    for (std::uint32_t i = 0; i < graph.GetWayPointCount(); ++i) {
        const CPathWayPoint& p = *graph.GetWayPoint(i);
        const float dx = std::max({300.0f - static_cast<float>(p.GetX()), 0.0f, static_cast<float>(p.GetX()) - 320.0f});
        const float dy = std::max({100.0f - static_cast<float>(p.GetY()), 0.0f, static_cast<float>(p.GetY()) - 400.0f});
        EXPECT_GT(std::hypot(dx, dy), 14.8f - 1.0f) << p.GetX() << "," << p.GetY();  // rounding moves it up to 0.7
    }
    EXPECT_TRUE(IsWayPointSpotBlocked(scene.map, 290.0f, 200.0f, 14.8f));
    EXPECT_FALSE(IsWayPointSpotBlocked(scene.map, 280.0f, 200.0f, 14.8f));
    EXPECT_FALSE(IsWayPointSpotBlocked(scene.map, 100.0f, 300.0f, 14.8f));
}

TEST(WayPointGraph, AddingAndRemovingWayPointsKeepsTheListsAndTreeExact)
{
    BuildMathTables();
    CWayPointMap graph;
    graph.ResetToDefaults();
    CLineCollisionQuery query;
    EXPECT_FALSE(graph.FindNearestWayPoint({0, 0}, 100, query, nullptr, nullptr, false));
    const std::uint32_t a = graph.AddWayPoint({100, 100});
    EXPECT_TRUE(graph.RemoveWayPoint({101, 100}, query));  // within 1
    EXPECT_EQ(graph.GetWayPointCount(), 0u);
    EXPECT_EQ(graph.FindWayPointIndexAt({100, 100}), CWayPointMap::kNoIndex);
    EXPECT_EQ(graph.AddWayPoint({100, 100}), a);  // a new root

    graph.AddWayPoint({130, 100});
    graph.AddWayPoint({100, 170});  // beyond the default 59 from both: not joined
    EXPECT_EQ(graph.GetSegmentCount(), 1u);
    EXPECT_FALSE(graph.GetWayPoint(0)->ConnectTo(graph, 0, 1));  // already joined
    EXPECT_EQ(graph.GetSegmentCount(), 1u);
    const CPathLineSegment& segment = *graph.GetSegment(0);
    EXPECT_EQ(segment.GetAIndex(), 1);  // A is the way point being connected
    EXPECT_EQ(segment.GetBIndex(), 0);
    EXPECT_FLOAT_EQ(segment.GetAngleAToB(), 3.1415927f);

    std::uint32_t nearest = 99;
    EXPECT_TRUE(graph.FindNearestWayPoint({128, 120}, 30, query, &nearest, nullptr, false));
    EXPECT_EQ(nearest, 1u);
    EXPECT_FALSE(graph.RemoveWayPoint({130, 100}, query));  // not the last one: its node has children
    EXPECT_TRUE(graph.RemoveWayPoint({100, 170}, query));
    graph.RemoveSegmentsFrom(1);
    EXPECT_EQ(graph.GetWayPoint(1)->GetSegments(), (std::vector<std::uint32_t>{0}));
}

TEST(WayPointGraph, ReadingBackGivesTheSameGraphAndRefusesDamagedOnes)
{
    CPathTestMap scene;
    scene.AddWall(300.0f, 100.0f, 320.0f, 400.0f);
    scene.Build();
    CWayPointMap& built = *scene.map.GetSaveData().GetPathData();
    built.GetSegment(3)->SetState(CPathLineSegment::kFree);
    const std::string bytes = Written(built);

    CWayPointMap read;
    read.ResetToDefaults();
    ASSERT_TRUE(ReadInto(read, bytes));
    ASSERT_EQ(read.GetWayPointCount(), built.GetWayPointCount());
    ASSERT_EQ(read.GetSegmentCount(), built.GetSegmentCount());
    EXPECT_EQ(Written(read), bytes);
    EXPECT_EQ(read.GetSegment(3)->GetState(), CPathLineSegment::kFree);
    for (std::uint32_t i = 0; i < read.GetWayPointCount(); ++i)
        EXPECT_EQ(read.FindWayPointIndexAt(read.GetWayPoint(i)->GetPosition()), i);

    // Damage, each made on a copy of the built graph's bytes through a graph edited to match.
    struct {
        const char* what;
        void (*damage)(CWayPointMap&);
    } const cases[] = {
        {"a segment list naming a missing segment", [](CWayPointMap& g) { g.GetWayPoint(2)->AddSegment(1u << 20); }},
        {"a segment ending at a missing way point",
         [](CWayPointMap& g) { g.AddSegment(g.NewSegment()); }},
        {"an unknown state", [](CWayPointMap& g) { g.GetSegment(0)->SetState(6); }},
    };
    for (const auto& c : cases) {
        CWayPointMap damaged;
        damaged.ResetToDefaults();
        ASSERT_TRUE(ReadInto(damaged, bytes));
        c.damage(damaged);
        EXPECT_FALSE(ReadInto(read, Written(damaged))) << c.what;
        EXPECT_EQ(read.GetWayPointCount(), 0u) << c.what;
    }
    // A count larger than the bytes could hold, and a cut-off file.
    // The way point count follows the tag, the version, the object's own word and the distances.
    std::string huge = bytes;
    huge.replace(20, 4, "\xFF\xFF\xFF\x0F");
    EXPECT_FALSE(ReadInto(read, huge));
    EXPECT_FALSE(ReadInto(read, bytes.substr(0, bytes.size() / 2)));
    // A distance past the bound fails the read, and the graph takes its default distances again.
    for (const std::size_t at : {12u, 16u}) {
        std::string far = bytes;
        far.replace(at, 4, std::string("\x00\x00\x00\x40", 4));
        EXPECT_FALSE(ReadInto(read, far)) << at;
        EXPECT_EQ(read.GetMinDistBetweenWayPoints(), 30) << at;
        EXPECT_EQ(read.GetMaxDistToConnect(), 59) << at;
    }
}

TEST(WayPointGraph, TheDistancesABuildIsGivenSaturate)
{
    CPathTestMap        scene;
    CLineCollisionQuery query;
    query.SetPathTest();
    CWayPointMap& graph = *scene.map.GetSaveData().GetPathData();
    const struct {
        float        connect;
        std::int32_t kept;
    } cases[] = {{39.8f, 39}, {-5.0f, 0}, {std::nanf(""), 0}, {1e30f, std::int32_t{CWayPointMap::kMaxDistance}}};
    for (const auto& c : cases) {
        graph.Build(scene.map, 20.0f, c.connect, query, 4);
        EXPECT_EQ(graph.GetMaxDistToConnect(), c.kept) << c.connect;
    }
}
