// The race editor's race file, its screen layout and the zoom keys.

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"
#include "racing/vlrace/race/RaceManager.h"

#include <filesystem>
#include <set>

namespace {

using RaceEditorSave = RaceEditorTest;

// The race configuration of the editor's test race in the first city.
void ChooseTheEditorsRace()
{
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mCity = kCityLosAngeles;
    config.mRaceType = kRaceCpOrdered;
    config.SetRaceName("");
    // This is the value the editor itself sets when it starts its test race.
    config.mCustomRace = 1;
}

// Without opponents the last three numbers of PlayerPosDir, the direction, stay zero even though
// the race has a first step to face along. The file must also equal RaceFileText(), so text and
// disk cannot drift apart.
TEST_F(RaceEditorSave, ARaceWithoutOpponentsHasNoDirectionAndNoOpponentBlock)
{
    vlRaceEditor& e = Build(3, 2);
    e.RaceSettings().opponents = 0;
    Place({0, 1, 4});
    e.SaveRace();
    const std::string race = ReadUserFile("myRaceFile.rac");
    EXPECT_EQ(race, e.RaceFileText());
    EXPECT_NE(race.find("PlayerPosDir 0.00000\t0.0000\t0.00000\t0.00000\t0.0000\t0.00000\n"), std::string::npos) << race;
    EXPECT_NE(race.find("numOpponents 0\n\nNumTriggers 0\n"), std::string::npos) << race;
    EXPECT_EQ(race.find("Opponent\n"), std::string::npos);
    EXPECT_EQ(ReadUserFile("myRaceFile.rinf"), "City losangeles\nTime midnight\nWeather clear\nRaceType cp_ordered\n");
}

// The first three numbers are a position, the last three a direction. The race sets off along x,
// so all three cars share the direction (10, 0, 0), and the opponents stand at z 10 and 20 beside
// the player at z 0.
TEST_F(RaceEditorSave, OpponentsLineUpBesideTheStartAcrossTheFirstStep)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 2});
    e.SetOpponents(2, 1, 2);
    e.SaveRace();
    const std::string race = ReadUserFile("myRaceFile.rac");
    EXPECT_NE(race.find("PlayerPosDir 0.00000\t0.0000\t0.00000\t10.00000\t0.0000\t0.00000\n"), std::string::npos);
    EXPECT_NE(race.find("\tPosDir 0.00000\t0.0000\t10.00000\t10.00000\t0.0000\t0.00000\n"), std::string::npos) << race;
    EXPECT_NE(race.find("\tPosDir 0.00000\t0.0000\t20.00000\t10.00000\t0.0000\t0.00000\n"), std::string::npos);
    // Two checkpoints give three waypoints, so the opponent's path holds more points than the
    // checkpoints alone.
    EXPECT_NE(race.find("\t\tnumWaypoints 3 \n"), std::string::npos);
    EXPECT_NE(race.find("\t\tedge 1 2 1.000000 -1 \n"), std::string::npos);
}

// A round trip: what SaveRace writes has to be readable by the race manager, with the same four
// checkpoints.
TEST_F(RaceEditorSave, TheTestRaceReadsTheSavedRaceFile)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 1, 4, 3});
    e.SetOpponents(2, 1, 2);
    e.RaceSettings().laps = 2;
    e.SaveRace();
    ChooseTheEditorsRace();
    vlRaceManager* manager = vlRaceManager::Create();
    ASSERT_TRUE(manager->Load()) << console;
    EXPECT_EQ(manager->GetRace()->GetCheckpointCount(), 4);
    vlRaceManager::Destroy();
}

TEST_F(RaceEditorSave, TheTestRaceTakesTheRaceFileOnlyWithTheInformationWrittenWithIt)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 1, 4, 3});
    e.SaveRace();
    ChooseTheEditorsRace();
    // Each call creates a manager and destroys it again, so one attempt cannot lean on what an
    // earlier one had loaded.
    const auto loads = [] {
        vlRaceManager* manager = vlRaceManager::Create();
        const bool     loaded = manager->Load();
        vlRaceManager::Destroy();
        return loaded;
    };
    const char* const files[] = {vlRaceEditor::kRaceFile, vlRaceEditor::kRaceInfoFile, vlRaceEditor::kRacePairFile};
    std::string       saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = ReadUserFile(files[i]);
    // The untouched files must load first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(loads()) << console;
    // What a kill or a full disk between the writes leaves: one file of the pair newer than the rest.
    const struct {
        const char* what;
        int         changed;   // index into files; its text gets a line more
        bool        removed;
    } cases[] = {{"a new race beside the old information", 0, false},
                 {"new information beside the old pair file", 1, false},
                 {"no pair file", 2, true}};
    for (const auto& c : cases) {
        // The added line makes the text differ from what was saved. In the case that removes the
        // file it goes unused.
        const std::string changed = saved[c.changed] + "NumTriggers 0\n";
        if (c.removed)
            std::filesystem::remove(UserFile(files[c.changed]));
        else
            ASSERT_TRUE(vlWriteUserFile(files[c.changed], changed.data(), changed.size()));
        EXPECT_FALSE(loads()) << c.what;
        // Restoring the saved text gives the next case a matching set to start from, and the load
        // after it shows that the refusal came from this one file.
        ASSERT_TRUE(vlWriteUserFile(files[c.changed], saved[c.changed].data(), saved[c.changed].size()));
        EXPECT_TRUE(loads()) << c.what << " put back";
    }
}

// A single checkpoint is too few for a race file, but the slot's record is still written, at its
// full 222 bytes.
TEST_F(RaceEditorSave, ARaceOfOneCheckpointWritesNoRaceFile)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0});
    e.SaveRace();
    EXPECT_TRUE(ReadUserFile("myRaceFile.rac").empty());
    EXPECT_EQ(ReadUserFile("LA0.red").size(), 222u);
}

// The two larger screens do not fill up: on 1920 by 1080 a 4:3 area could be 1440 by 1080, but
// four fifths of that, 1152 by 864, is expected. It is centred across, (1920 - 1152) / 2 = 384,
// while its top is 140, 32 below the centred 108. At 640 by 480 and 800 by 400 the area takes the
// full height, and the odd half pixel of 133.5 is dropped.
TEST(RaceEditorLayout, TheAreaIsTheLargestFourByThreeRectangleCentred)
{
    struct Case {
        int w, h, x, y, width, height;
    };
    for (const Case c : {Case{640, 480, 0, 0, 640, 480}, Case{1280, 1024, 128, 160, 1024, 768},
                         Case{1920, 1080, 384, 140, 1152, 864}, Case{800, 400, 133, 0, 533, 400}}) {
        const vlRaceEditor::Layout l = vlRaceEditor::ComputeLayout(c.w, c.h);
        EXPECT_EQ(l.x, c.x) << c.w;
        EXPECT_EQ(l.y, c.y) << c.w;
        EXPECT_EQ(l.width, c.width) << c.w;
        EXPECT_EQ(l.height, c.height) << c.w;
    }
}

TEST_F(RaceEditorSave, HoldingTheZoomKeysStepsWithinItsRange)
{
    vlRaceEditor& e = Build(3, 2);
    HeldKeys      keys;
    keys.held = {37};   // K
    int steps = 0;
    // Counts the updates that changed the zoom: the loop ends at the first one that leaves it
    // exactly as it was, which is the end of the range. HeldKeys reports no key as held before, so
    // each update sees a new press. The cap of 100 stops a zoom that never settles.
    for (float last = e.Zoom(); steps < 100; ++steps, last = e.Zoom()) {
        e.Update(keys);
        if (e.Zoom() == last)
            break;
    }
    EXPECT_EQ(steps, 11);
    keys.held = {38};   // L
    steps = 0;
    for (float last = e.Zoom(); steps < 100; ++steps, last = e.Zoom()) {
        e.Update(keys);
        if (e.Zoom() == last)
            break;
    }
    // Holding L from the far end has to run to its own limit, near 1.45; the tolerance allows for
    // rounding over the steps.
    EXPECT_NEAR(e.Zoom(), 1.45f, 0.01f);
}

} // namespace

namespace {

// Init is tried twice with the same roads file. Without the bounds file it must fail and print
// why; with bounds from -50 to 250 around the grid it opens with nine nodes. Each try uses a new
// editor of its own, not the fixture's.
TEST_F(RaceEditorSave, TheEditorOpensOnlyWithTheCitysMapBounds)
{
    VLCONFIG.mRaceConfig.mCity = kCityLosAngeles;
    Write("city/losangeles/losangeles.roads", vlGridCity().Text());
    EXPECT_FALSE(vlRaceEditor().Init());
    EXPECT_TRUE(Printed("'losangeles_dim' gives no usable map of losangeles"));
    Write("tune/raceed/losangeles_dim.dim", "cityMinX: -50 cityMinZ: -50 cityMaxX: 250 cityMaxZ: 250\n");
    vlRaceEditor editor;
    EXPECT_TRUE(editor.Init());
    EXPECT_EQ(editor.Nodes().size(), 9u);
}

} // namespace
