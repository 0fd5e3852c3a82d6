#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/paths/StraightMove.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/ai/paths/tests/PathTestMap.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/parts/FreeRangePoly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A door: refuses to be calculated by probes always, by every test while open.
class CTestDoorAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CTestDoorAI)

public:
    ~CTestDoorAI() override { DestroyOwnFields(); }
    bool HandleMessage(CLayerPart*, CMessage* message) override
    {
        if (message->m_nTypeId != CCheckIfShouldCalculateCollision_Message::TypeId()) return false;
        auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        if (m_bOpen || check->IsProbe()) check->SetDoNotCalculate();
        return false;
    }
    bool m_bOpen = false;
};

IMPLEMENT_CLASS_INFO(CTestDoorAI, CLayerPartAI, 1.0f)
void CTestDoorAI::RegisterProperties(CClassInfo&) {}

struct SGraphShape {
    std::vector<SIntPair>                   points;
    std::vector<std::vector<std::uint32_t>> lists;
    std::vector<std::pair<int, int>>        ends;
    bool operator==(const SGraphShape&) const = default;
};

SGraphShape ShapeOf(const CWayPointMap& graph)
{
    SGraphShape shape;
    for (std::uint32_t i = 0; i < graph.GetWayPointCount(); ++i) {
        shape.points.push_back(graph.GetWayPoint(i)->GetPosition());
        shape.lists.push_back(graph.GetWayPoint(i)->GetSegments());
    }
    for (std::uint32_t i = 0; i < graph.GetSegmentCount(); ++i)
        shape.ends.emplace_back(graph.GetSegment(i)->GetAIndex(), graph.GetSegment(i)->GetBIndex());
    return shape;
}

struct PathScene : ::testing::Test {
    CWayPointMap&            Graph() { return *scene.map.GetSaveData().GetPathData(); }
    CPathPointListListCache& Cache() { return *scene.map.GetSaveData().GetActivePaths(); }

    bool Find(const SFloatPoint& from, const SFloatPoint& to, float radius = 0.0f, float scale = 1.0f)
    {
        mover->SetPosition(from.x, from.y);
        path.Init(from, to);
        CLineCollisionQuery query;
        query.SetPathTest();
        query.SetSecondValue(radius);
        query.SetThirdValue(scale);
        return Graph().FindPath(path, mover, Cache(), query);
    }
    std::vector<SIntPair> Points() const
    {
        std::vector<SIntPair> points;
        for (std::uint32_t i = 0; path.GetList() && i < path.GetList()->GetCount(); ++i)
            points.push_back(path.GetList()->GetAt(i));
        return points;
    }

    CPathTestMap    scene;
    CTestMoverPart* mover = scene.AddMover(200.0f, 250.0f);
    CWayPointPath   path;
};

}  // namespace

TEST_F(PathScene, WalksAroundTheLWallAndLeavesTheGraphAsItWas)
{
    scene.AddLWall();
    scene.Build();
    const SGraphShape before = ShapeOf(Graph());

    ASSERT_TRUE(Find({200.0f, 250.0f}, {420.0f, 250.0f}));
    EXPECT_EQ(ShapeOf(Graph()), before);
    const std::vector<SIntPair> points = Points();
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points[0], points[1]);  // the start way point stands twice
    EXPECT_EQ(points.back(), (SIntPair{420, 250}));  // a temporary way point on the end point
    for (std::size_t i = 1; i < points.size(); ++i) {
        CLineCollisionQuery normal;
        EXPECT_FALSE(TestStraightMove(points[i - 1], points[i], *mover, normal, nullptr)) << i;
    }
    // The segments the search crossed are tested for good; the rest stay untested.
    std::uint32_t tested = 0;
    for (std::uint32_t i = 0; i < Graph().GetSegmentCount(); ++i)
        if (Graph().GetSegment(i)->GetState() != CPathLineSegment::kUntested) ++tested;
    EXPECT_GT(tested, 0u);
    EXPECT_LT(tested, Graph().GetSegmentCount());

    // An arrival radius ends the search at the first way point within it of the goal.
    ASSERT_TRUE(Find({200.0f, 250.0f}, {420.0f, 250.0f}, 60.0f, 0.0f));  // scale 0 counts as 1
    const SIntPair last = Points().back();
    const float    dx = static_cast<float>(last.first - 420);
    const float    dy = static_cast<float>(last.second - 250);
    EXPECT_LT(dx * dx + dy * dy, 60.0f * 60.0f);
    EXPECT_NE(last, (SIntPair{420, 250}));
}

TEST_F(PathScene, StraightLinesFarEndsAndSharedWayPoints)
{
    scene.Build();
    const SGraphShape before = ShapeOf(Graph());
    ASSERT_TRUE(Find({200.0f, 250.0f}, {420.0f, 260.0f}));
    EXPECT_EQ(Points(), (std::vector<SIntPair>{{200, 250}, {420, 260}}));
    EXPECT_FALSE(Find({0.0f, 0.0f}, {1700.0f, 0.0f}));
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(ShapeOf(Graph()), before);
    for (std::uint32_t i = 0; i < Graph().GetSegmentCount(); ++i)
        EXPECT_EQ(Graph().GetSegment(i)->GetState(), CPathLineSegment::kUntested);

    // A thin wall between two points beside the same way point: no path.
    const SIntPair at = Graph().GetWayPoint(100)->GetPosition();
    const float    x = static_cast<float>(at.first);
    const float    y = static_cast<float>(at.second);
    scene.AddWall(x - 0.5f, y - 20.0f, x + 0.5f, y + 20.0f);
    EXPECT_FALSE(Find({x - 3.5f, y}, {x + 3.5f, y}));
}

TEST_F(PathScene, ADoorThatLetsProbesThroughIsTestedAgainAtEverySearch)
{
    // A wall across the map with a doorway at y 200 to 260, the door in it.
    scene.AddWall(300.0f, 0.0f, 320.0f, 200.0f);
    scene.AddWall(300.0f, 260.0f, 320.0f, 480.0f);
    CFreeRangePoly* door = scene.AddWall(300.0f, 200.0f, 320.0f, 260.0f);
    auto*           doorAI = new CTestDoorAI;
    door->AddAI(doorAI);
    scene.Build();

    EXPECT_FALSE(Find({200.0f, 230.0f}, {420.0f, 230.0f}));
    std::uint32_t rechecked = 0;
    for (std::uint32_t i = 0; i < Graph().GetSegmentCount(); ++i)
        if (Graph().GetSegment(i)->GetState() == CPathLineSegment::kBlockedWhenTested) ++rechecked;
    EXPECT_GT(rechecked, 0u);

    doorAI->m_bOpen = true;
    EXPECT_TRUE(Find({200.0f, 230.0f}, {420.0f, 40.0f}));
}

TEST_F(PathScene, NextPointsSkipWhatTheMoverCanWalkPast)
{
    scene.AddLWall();
    Cache().AcquireList(path);
    for (SIntPair p : {SIntPair{200, 250}, SIntPair{200, 250}, SIntPair{230, 250}, SIntPair{260, 250},
                       SIntPair{280, 250}})
        path.GetList()->AddPoint(p);
    path.SetPosToMoveIndex(1);
    CLineCollisionQuery query;
    SFloatPoint         next;
    ASSERT_TRUE(path.GetNextPoint(next, *mover, query));
    EXPECT_EQ(next.x, 280.0f);
    EXPECT_EQ(Points(), (std::vector<SIntPair>{{200, 250}, {280, 250}}));

    // An index past the end answers no point; one of 0 (from a bad save) counts as 1.
    path.SetPosToMoveIndex(7);
    EXPECT_FALSE(path.GetNextPoint(next, *mover, query));
    path.SetPosToMoveIndex(0);
    EXPECT_TRUE(path.GetNextPoint(next, *mover, query));
    EXPECT_EQ(path.GetPosToMoveIndex(), 1u);

    // Advancing past the end and Init give the list back to the cache.
    CPointList* list = path.GetList();
    EXPECT_TRUE(path.Advance());
    EXPECT_FALSE(path.Advance());
    EXPECT_FALSE(path.HasPath());
    EXPECT_TRUE(list->m_bAvailable);
    Cache().AcquireList(path);
    EXPECT_EQ(path.GetList(), list);  // reused, emptied
    EXPECT_EQ(list->GetCount(), 0u);
    path.Init({0.0f, 0.0f}, {3.0f, 4.0f});
    EXPECT_TRUE(list->m_bAvailable);
    EXPECT_EQ(path.GetLength(), 5.0f);
}

// A walker keeps its path when it leaves the map whose cache holds the list (the party going down
// to another map): once that map is gone the path has no list, a save writes none, and giving
// the list back touches nothing.
TEST(WayPointPath, APathWhoseMapIsGoneHoldsNoListAndASaveWritesNone)
{
    auto cache = std::make_unique<CPathPointListListCache>();
    cache->ResetToDefaults();
    CWayPointPath path;
    path.ResetToDefaults();
    cache->AcquireList(path);
    ASSERT_TRUE(path.HasPath());
    path.GetList()->AddPoint({40, 50});
    EXPECT_NE(WriteText(path, StreamMode::SavedGame).find("(CPointList)"), std::string::npos) << "a held list is saved";

    cache.reset();
    EXPECT_FALSE(path.HasPath());
    EXPECT_EQ(path.GetList(), nullptr);
    const std::string saved = WriteText(path, StreamMode::SavedGame);  // ASan: the list's map is gone
    EXPECT_EQ(saved.find("(CPointList)"), std::string::npos) << saved;
    path.Release();
}
