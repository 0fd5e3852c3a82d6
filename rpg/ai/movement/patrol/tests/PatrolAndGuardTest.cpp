// The path patrol's orders and degenerate paths, and the guard's post radius, on the monster
// tests' map.

#include "rpg/ai/movement/patrol/GuardPosAI.h"
#include "rpg/ai/movement/patrol/PatrolPathAI.h"
#include "rpg/ai/skeleton/tests/MonsterScene.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/parts/FreeRangePoly.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exposes the step that picks the next point.
class CTestPathAI : public CPatrolPathAI {
public:
    using CPatrolPathAI::AdvanceToNextPoint;
};

struct PatrolScene : MonsterScene {
    // A path part named "Path" whose polygon has the points (relative to the origin 0, 0).
    void AddPath(std::initializer_list<Poly2DPoint> points)
    {
        auto* path = new CFreeRangePoly;
        path->ResetToDefaults();
        CPoly2D polygon;
        polygon.SetPoints(points.begin(), static_cast<std::uint32_t>(points.size()));
        path->SetBoundsPolygon(&polygon);
        path->SetFlags(LayerPartFlags::kActive);
        path->SetName("Path");
        scene.map.AddLayerPart(path);
    }
    CTestPathAI* AddWalkerOnPath(float x, float y, std::uint32_t order)
    {
        // The path name, order and action are set before AddAI because the AI picks its start
        // point while it is being added: the first test reads that point without running an
        // update. The counter is a static shared by all counting actions, so it is cleared last,
        // dropping anything counted during the setup.
        walker = AddWalker(x, y, 0.0f, 0);
        auto* ai = new CTestPathAI;
        ai->ResetToDefaults();
        ai->m_PathPoly = "Path";
        ai->m_nOrder = order;
        ai->m_pEndOfPathAction = new CCountingAction;
        walker->AddAI(ai);
        CCountingAction::s_nRuns = 0;
        return ai;
    }

    CEntityWalking* walker = nullptr;
};

// A closed square of 4 distinct points: n = 5, 4 points walked.
const std::initializer_list<Poly2DPoint> kSquare = {{400, 100}, {550, 100}, {550, 200}, {400, 200}, {400, 100}};

}  // namespace

TEST_F(PatrolScene, ForthAndBackTurnsAtTheEndAndLoopWraps)
{
    AddPath(kSquare);
    CTestPathAI* ai = AddWalkerOnPath(400.0f, 200.0f, PatrolOrder::kForthAndBack);
    EXPECT_EQ(ai->m_nTargetPoint, 3) << "the nearest point";
    // Point 3 is the last of the walked indices 0 to 3, so this step is an end reached: the order
    // flips, the target goes back to 2 and the action runs once.
    ai->AdvanceToNextPoint(walker, true);
    EXPECT_EQ(ai->m_nTargetPoint, 2);
    EXPECT_EQ(ai->m_nOrder, PatrolOrder::kBackAndForth);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);

    ai->m_nOrder = PatrolOrder::kLoop;
    ai->m_nTargetPoint = 0;
    std::vector<int> visited{0};
    for (int i = 0; i < 4; ++i) {
        ai->AdvanceToNextPoint(walker, true);
        visited.push_back(ai->m_nTargetPoint);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(CCountingAction::s_nRuns, 2) << "one more at the wrap";

    // The counter is not cleared between the three orders, so the 3 expected below is one run for
    // each end reached so far. A target of -1 marks a walk that is over.
    ai->m_nOrder = PatrolOrder::kGoToEnd;
    ai->m_nTargetPoint = 3;
    ai->AdvanceToNextPoint(walker, true);
    EXPECT_EQ(ai->m_nTargetPoint, -1);
    EXPECT_EQ(CCountingAction::s_nRuns, 3);
}

TEST_F(PatrolScene, ShortPathsAndPointsOutsideThePolygonActAsAMissingPath)
{
    AddPath({{400, 100}, {550, 100}});  // one walked point
    for (std::uint32_t order : {PatrolOrder::kBackAndForth, PatrolOrder::kRandom, PatrolOrder::kGoToEnd}) {
        CTestPathAI* ai = AddWalkerOnPath(400.0f, 100.0f, order);
        // Index 0 is the only walked point here, and setting it first makes any change visible.
        // Walkers from earlier rounds stay in the scene and share the counter, so a run by one of
        // them would fail the test too.
        ai->m_nTargetPoint = 0;
        ai->AdvanceToNextPoint(walker, true);
        Run(5);
        EXPECT_EQ(ai->m_nTargetPoint, 0) << order;
        EXPECT_EQ(CCountingAction::s_nRuns, 0) << order;
    }
}

TEST_F(PatrolScene, ATargetPointReadOutsideThePolygonWalksNowhere)
{
    AddPath(kSquare);
    CTestPathAI* ai = AddWalkerOnPath(400.0f, 200.0f, PatrolOrder::kLoop);
    Run(1);  // the map begins its new part
    CCountingAction::s_nRuns = 0;
    // One index lies past the last walked point, 3, and one below 0; -5 also differs from the -1
    // that a finished walk leaves.
    for (std::int32_t bad : {7, -5}) {
        ai->m_nTargetPoint = bad;
        // Stopping the walk makes the AI need a new order, so the updates really use the bad index
        // instead of carrying on to the earlier destination.
        ai->m_Walk.Stop();
        Run(5);
        EXPECT_EQ(ai->m_nTargetPoint, bad);
        EXPECT_EQ(CCountingAction::s_nRuns, 0);
    }
}

TEST_F(PatrolScene, AGuardFiveUnitsFromHomeIdlesAndOneFartherWalksHome)
{
    // At 5 units the squared distance is exactly 25, which still counts as being at the post. The
    // home position is set before AddAI because the going-home flag is read straight after it.
    const struct {
        float away;
        bool  goesHome;
    } cases[] = {{5.0f, false}, {100.0f, true}};
    for (const auto& c : cases) {
        CEntityWalking* guard = AddWalker(450.0f, 60.0f, 0.0f, 0);
        guard->SetHomePosition({450.0f - c.away, 60.0f});
        auto* ai = new CGuardPosAI;
        ai->ResetToDefaults();
        guard->AddAI(ai);
        EXPECT_EQ(ai->m_bGoingHome != 0, c.goesHome) << c.away;
        // The far guard gets 120 updates to cover its 100 units; the near one needs a single
        // update to show that it stays idle.
        Run(c.goesHome ? 120 : 1);
        EXPECT_FALSE(ai->m_bGoingHome) << c.away;
        EXPECT_LE(guard->GetDistanceSquaredFromHome(), 25.0f) << c.away;
    }
}
