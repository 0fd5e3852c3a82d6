// The race editor's information panel: what it says about the selected node and the race.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

namespace {

using RaceEditorPanel = RaceEditorTest;

// The panel's lines as "key|text", label and value lines alike.
std::vector<std::string> Lines(const vlRaceEditor& editor)
{
    std::vector<std::string> lines;
    // A line may have a key alone, as in "RE_StartLine|", or a text alone, as in "|1"; the bar
    // keeps the two apart when compared.
    for (const vlRaceEditorLine& line : editor.InformationLines())
        lines.push_back(line.key + "|" + line.text);
    return lines;
}

TEST_F(RaceEditorPanel, ThePanelNamesTheSelectedCheckpointsPlaceAndItsTime)
{
    struct Case {
        int         selected;
        int         raceType;
        const char* place;
        const char* time;
    };
    // Nodes 0, 1 and 2 are the checkpoints, so node 3 shows dashes for both place and time. The
    // same node 1 shows its time under types 8 and 5 but not under 7 and 4.
    const Case cases[] = {
        {0, 8, "RE_StartLine|", "RE_TimeColon|15"}, {1, 8, "|1", "RE_TimeColon|15"},
        {2, 9, "RE_FinishLine|", "RE_TimeColon|15"}, {3, 8, "|--", "|--"},
        // The untimed races show no time.
        {1, 7, "|1", "|--"}, {1, 4, "|1", "|--"}, {1, 5, "|1", "RE_TimeColon|15"},
    };
    for (const Case& c : cases) {
        vlRaceEditor& e = Build(3, 2);
        Place({0, 1, 2});
        e.RaceSettings().raceType = c.raceType;
        e.Select(c.selected);
        const std::vector<std::string> lines = Lines(e);
        // The size is a fatal check because the lines are indexed up to 6 below.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], "RE_RaceName|");
        EXPECT_EQ(lines[1], "|LA 1");
        EXPECT_EQ(lines[2], "HS_short_Checkpoint|");
        EXPECT_EQ(lines[3], c.place) << c.selected << " type " << c.raceType;
        EXPECT_EQ(lines[4], c.time) << c.selected << " type " << c.raceType;
        EXPECT_EQ(lines[5], "RE_Ai|");
        EXPECT_EQ(lines[6], "RE_Enabled|");
    }
}

TEST_F(RaceEditorPanel, ACheckpointOnAPlayerOnlyPointTurnsTheOpponentsOff)
{
    vlRaceEditor& e = Build(3, 2, "numCheckpoints 1 checkpoint 50 0 50 12 15 1 0");
    // Node 6 is the player-only point. With checkpoints on intersections alone, the test above
    // finds the same line enabled.
    Place({0, 6});
    EXPECT_EQ(Lines(e)[6], "RE_Disabled|");
}

} // namespace
