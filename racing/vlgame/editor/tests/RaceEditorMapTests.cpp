// The race editor's map: checkpoints, their order and times, the random race, selection and the
// opponents' paths.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include <algorithm>
#include <set>

namespace {

using RaceEditorMap = RaceEditorTest;

TEST_F(RaceEditorMap, TheMapHoldsTheIntersectionsThenThePlayerOnlyPoints)
{
    vlRaceEditor& e = Build(3, 2, "junk numCheckpoints 2 checkpoint 50 0 50 12 15 1 0 Arrow 7 0 Type Different "
                                  "CHECKPOINT 150 0 50 9 8 2 0");
    ASSERT_EQ(e.Nodes().size(), 8u);
    EXPECT_EQ(e.Nodes()[5].identifier, 5u);
    // On the 3 by 2 grid the intersections take nodes 0 to 5 under their own index. The points
    // from the text follow from node 6, and their identifier has the road count added, so it
    // cannot equal a road's index.
    EXPECT_EQ(e.Nodes()[6].identifier, static_cast<std::uint32_t>(network.RoadCount() + 6));
    EXPECT_EQ(e.Nodes()[6].type, 1);
    EXPECT_FLOAT_EQ(e.Nodes()[6].arrow, 7.0f);
    EXPECT_EQ(e.Nodes()[7].type, 0);
    // The fourth number after the keyword lands in valueB. This entry spells its keyword in
    // capitals and has no Type, so it is still read and its type stays 0.
    EXPECT_FLOAT_EQ(e.Nodes()[7].valueB, 9.0f);
    // (0, 0) is 50 m inside a 300 m wide city: 50 / 300 * 512 * 0.69921875 units from the offset.
    EXPECT_NEAR(e.Nodes()[0].mapX, 50.0f / 300.0f * 512.0f * 0.69921875f, 1e-3f);
    // Two rows make the city 200 m deep and 512 * 0.69921875 is 358, so y is 20 + 50 / 200 * 358 =
    // 109.5.
    EXPECT_NEAR(e.Nodes()[0].mapY, 20.0f + 50.0f / 200.0f * 512.0f * 0.69921875f, 1e-3f);
}

TEST_F(RaceEditorMap, UnusableCityBoundsAreRefused)
{
    Build(3, 2);
    // Each text fails for its own reason: a width of 0, a maximum below the minimum, and a width
    // of 6e38, which overflows a float although both ends fit in one.
    for (const char* text : {"cityMinX: 0 cityMinZ: 0 cityMaxX: 0 cityMaxZ: 100",
                             "cityMinX: 10 cityMinZ: 0 cityMaxX: 5 cityMaxZ: 100",
                             "cityMinX: -3e38 cityMinZ: 0 cityMaxX: 3e38 cityMaxZ: 100"}) {
        TextTokenizer t(text);
        EXPECT_FALSE(editor->ReadCityBounds(t.Get())) << text;
    }
}

TEST_F(RaceEditorMap, CheckpointTimesGrowByFifteenAndWrapPastSixty)
{
    struct Case {
        int before, after;
    };
    // Sixty itself is allowed: 45 + 15 gives 60 and is kept, while 46 + 15 would give 61 and
    // starts again at 0.
    for (const Case c : {Case{0, 15}, Case{45, 60}, Case{46, 0}, Case{60, 0}}) {
        vlRaceEditor& e = Build(3, 2);
        e.Nodes()[2].time = c.before;
        Place({2});
        EXPECT_EQ(e.Nodes()[2].time, c.after) << c.before;
    }
    vlRaceEditor& e = Build(3, 2);
    // Three toggles of one node: on at 15, off, then on again at 30. The time outlives the
    // removal, and one checkpoint remains.
    Place({1, 1, 1});
    EXPECT_EQ(e.Nodes()[1].time, 30);
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 1);
}

TEST_F(RaceEditorMap, RemovingACheckpointMovesTheLaterOnesUp)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 1, 2, 3, 4});
    Place({2});
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 4);
    EXPECT_EQ(e.Nodes()[2].order, -1);
    EXPECT_EQ(e.Nodes()[3].order, 2);
    EXPECT_EQ(e.Nodes()[4].order, 3);
    EXPECT_EQ(e.CheckpointAt(2), 3);
    // Four checkpoints are left at positions 0 to 3, so position 4 answers -1.
    EXPECT_EQ(e.CheckpointAt(4), -1);
    // The first cannot move earlier nor the last later; a move swaps neighbours and marks both.
    e.Select(0);
    e.MoveCheckpoint(-1);
    e.Select(4);
    e.MoveCheckpoint(1);
    EXPECT_EQ(e.Nodes()[0].order, 0);
    EXPECT_EQ(e.Nodes()[4].order, 3);
    // Node 3 stands at position 2 after the removal, so moving it one later trades places with
    // node 4 at position 3.
    e.Select(3);
    e.MoveCheckpoint(1);
    EXPECT_EQ(e.Nodes()[3].order, 3);
    EXPECT_EQ(e.Nodes()[4].order, 2);
    EXPECT_FLOAT_EQ(e.Nodes()[4].highlightTimer, 4.0f);
}

TEST_F(RaceEditorMap, ASixtyFifthCheckpointOpensTheErrorAndChangesNothing)
{
    // A 9 by 8 grid has 72 intersections, enough to try one checkpoint more than the 64 allowed.
    vlRaceEditor& e = Build(9, 8);
    for (int i = 0; i < 64; ++i)
        Place({i});
    ASSERT_EQ(vlRaceEditor::GetNumCheckpoints(), 64);
    Place({64});
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 64);
    EXPECT_EQ(e.Nodes()[64].order, -1);
    // The refused node does not receive the usual 15 either, so a refusal leaves its time as it
    // was.
    EXPECT_EQ(e.Nodes()[64].time, 0);
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMessage);
    EXPECT_STREQ(e.MessageText(), "RE_MAX_CHECKPOINTS_ERROR");
    Place({10});   // an existing checkpoint still goes
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 63);
}

TEST_F(RaceEditorMap, ARandomRaceUsesDistinctNodesAndEndsOnSmallMaps)
{
    struct Case {
        int columns, rows;
    };
    for (const Case c : {Case{9, 8}, Case{3, 2}, Case{1, 1}}) {
        vlRaceEditor& e = Build(c.columns, c.rows);
        // The editor is kept across the 39 seeds, so each call has to replace the race before it;
        // adding to it would break the limit of 15.
        for (std::uint32_t seed = 1; seed < 40; ++seed) {
            e.GenerateRandomRace(seed);
            const int count = vlRaceEditor::GetNumCheckpoints();
            // The lower bound is 5 on the 72 and 6 node maps but 1 on the single intersection,
            // where asking for five distinct nodes could never be met.
            EXPECT_GE(count, std::min(5, c.columns * c.rows));
            EXPECT_LE(count, 15);
            // The set drops repeats, so its size falls below the count as soon as one node fills
            // two positions.
            std::set<int> nodes;
            for (int i = 0; i < count; ++i)
                nodes.insert(e.CheckpointAt(i));
            EXPECT_EQ(static_cast<int>(nodes.size()), count);
            EXPECT_EQ(e.Nodes()[static_cast<std::size_t>(e.SelectedNode())].order, 0);
        }
    }
}

TEST_F(RaceEditorMap, ARandomRaceWithOpponentsKeepsOffThePlayerOnlyPoints)
{
    vlRaceEditor& e = Build(3, 2, "numCheckpoints 3 checkpoint 50 0 50 12 15 1 0 checkpoint 150 0 50 12 15 1 0 "
                                  "checkpoint 50 0 60 12 15 1 0");
    e.RaceSettings().opponents = 2;
    // One draw could miss the three extra points, nodes 6 to 8, by chance; many seeds make a leak
    // likely to show.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        e.GenerateRandomRace(seed);
        for (int i = 0; i < vlRaceEditor::GetNumCheckpoints(); ++i)
            EXPECT_EQ(e.Nodes()[static_cast<std::size_t>(e.CheckpointAt(i))].shortcut, 0);
    }
}

TEST_F(RaceEditorMap, ArrowsChooseTheNearestNodeThatWay)
{
    vlRaceEditor& e = Build(3, 2);
    e.Select(0);
    // The nodes lie in rows, 0 1 2 above 3 4 5. The third move right and the second move down have
    // no node ahead, so the selection stays at 2 and at 5.
    const int expected[] = {1, 2, 2, 5, 5, 4};
    const int moves[] = {vlRaceEditor::kRight, vlRaceEditor::kRight, vlRaceEditor::kRight, vlRaceEditor::kDown,
                         vlRaceEditor::kDown, vlRaceEditor::kLeft};
    for (int i = 0; i < 6; ++i) {
        e.SelectInDirection(moves[i]);
        EXPECT_EQ(e.SelectedNode(), expected[i]) << i;
    }
    e.SelectNearest(e.Nodes()[3].mapX + 1.0f, e.Nodes()[3].mapY);
    EXPECT_EQ(e.SelectedNode(), 3);
}

TEST_F(RaceEditorMap, PathsFollowTheCheckpointsOnlyWithOpponents)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 2, 5});
    EXPECT_TRUE(e.Paths().empty());
    // The checkpoints were placed while there were no opponents, so this call has to build the
    // legs for them: 0 to 2 and 2 to 5.
    e.SetOpponents(1, 0, 0);
    ASSERT_EQ(e.Paths().size(), 2u);
    EXPECT_EQ(e.Paths()[0].front(), 0);
    EXPECT_EQ(e.Paths()[0].back(), 2);
    EXPECT_EQ(e.Paths()[1].back(), 5);
    const std::vector<vlRaceEditorWaypoint> route = e.BuildOpponentRoute();
    ASSERT_EQ(route.size(), 4u);   // intersections 0, 1, 2 and 5
    // Node 1 is merely passed on the way from 0 to 2, so its waypoint carries 0 where the
    // checkpoint at the start carries 1.
    EXPECT_EQ(route[0].checkpoint, 1);
    EXPECT_EQ(route[1].checkpoint, 0);
    EXPECT_EQ(route[3].road, 5);
    EXPECT_EQ(route[3].next, -1);
    // With laps the route closes on itself and a last leg returns to the start.
    e.RaceSettings().laps = 2;
    // The laps were written straight into the settings, which does not touch the legs, so they are
    // rebuilt here before the third one, 5 to 0, is expected.
    e.RebuildPaths();
    EXPECT_EQ(e.Paths().size(), 3u);
    EXPECT_EQ(e.BuildOpponentRoute().back().next, 0);
}

TEST_F(RaceEditorMap, AnUnreachableCheckpointLeavesItsLegEmpty)
{
    vlRaceEditor& e = Build(3, 2);
    for (aiRoad& road : network.Roads())
        road.neighbours.erase(std::remove(road.neighbours.begin(), road.neighbours.end(), 5), road.neighbours.end());
    // Node 5 is cut off in both directions, and the nodes are then built again so that the search
    // works on the changed network.
    network.GetRoad(5)->neighbours.clear();
    e.BuildNodes(network, 0);
    e.RaceSettings().opponents = 1;
    Place({0, 5});
    // The leg keeps its place in the list although no path was found, so the number of legs still
    // matches the checkpoint pairs.
    ASSERT_EQ(e.Paths().size(), 1u);
    EXPECT_TRUE(e.Paths()[0].empty());
}

} // namespace
