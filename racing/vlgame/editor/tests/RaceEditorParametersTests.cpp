// The race editor's layout tunables: the "Parameters" file of the UI folder, its values checked
// where they are read, and the editor taking them at start.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include "racing/vlgame/config/Config.h"

#include <cstring>
#include <functional>

namespace {

using RaceEditorParameters = RaceEditorTest;

constexpr const char* kFile = "tune/ui/640x480/en/Parameters.vlRaceEditor";

// The closing brace follows the fields directly, so the caller ends the last field with its own
// line break.
std::string File(const std::string& fields) { return "type: a\nvlRaceEditor {\n" + fields + "}\n"; }

TEST_F(RaceEditorParameters, TheFileSetsTheLayoutUnderNamesWithoutBlanks)
{
    Write(kFile, File("ZoomWndLeft 300\nZoomWndWidth/Height 100\nZoomWndZoom 2.5\nEditorMenuScale 1.2\n"
                      "HelpMenuTop 90\nCommandText 1 0 0 1\nCheckpointColor 0.1 0.2 0.3 0.4\nLAMapOffset 10 30\n"));
    vlRaceEditorParameters p;
    EXPECT_TRUE(p.Load());
    EXPECT_EQ(p.zoomLeft, 300);
    EXPECT_EQ(p.zoomSide, 100);
    EXPECT_FLOAT_EQ(p.zoom, 2.5f);
    EXPECT_FLOAT_EQ(p.menuScale, 1.2f);
    EXPECT_EQ(p.helpTop, 90);
    EXPECT_FLOAT_EQ(p.commandText[0], 1.0f);
    EXPECT_FLOAT_EQ(p.checkpointColour[3], 0.4f);
    EXPECT_FLOAT_EQ(p.losAngelesOffset.x, 10.0f);
    EXPECT_FLOAT_EQ(p.losAngelesOffset.y, 30.0f);
    EXPECT_EQ(p.menuTop, 65);   // not in the file: the default
}

TEST_F(RaceEditorParameters, ValuesOutsideTheLayoutAreHeldOrTakeTheirDefaults)
{
    struct Case {
        const char* field;
        std::function<bool(const vlRaceEditorParameters&)> holds;
    };
    // Whole numbers are held at the nearest limit, as 99999 becomes 639 and -5 becomes 1, while
    // the zoom and the scales fall back to their defaults. Colours and offsets are replaced as a
    // whole: the 2 in SecondText also discards the valid 0.5 before it.
    const Case cases[] = {
        {"ZoomWndLeft 99999", [](const auto& p) { return p.zoomLeft == 639; }},
        {"ZoomWndWidth/Height -5", [](const auto& p) { return p.zoomSide == 1; }},
        {"EditorMenuHeight 0", [](const auto& p) { return p.menuHeight == 1; }},
        {"ZoomWndZoom 40", [](const auto& p) { return p.zoom == 3.0f; }},
        {"ZoomSelIconScale -1", [](const auto& p) { return p.zoomSelectScale == 0.5f; }},
        {"EditorMenuScale 0", [](const auto& p) { return p.menuScale == 0.9f; }},
        {"SecondText 0.5 2 0 1", [](const auto& p) { return p.secondText[0] == 0.22f && p.secondText[1] == 0.44f; }},
        {"LAMapOffset 1e30 0", [](const auto& p) { return p.losAngelesOffset.x == 0.0f && p.losAngelesOffset.y == 20.0f; }},
        {"TokyoMapOffset 5 -3", [](const auto& p) { return p.tokyoOffset.x == 20.0f && p.tokyoOffset.y == 36.0f; }},
    };
    for (const Case& c : cases) {
        Write(kFile, File(std::string(c.field) + "\n"));
        vlRaceEditorParameters p;
        p.Load();
        EXPECT_TRUE(c.holds(p)) << c.field;
        // The name is the part before the first blank, so each case needs a value after its field.
        const std::string name(c.field, std::strchr(c.field, ' '));
        // A replaced value must also be reported under its field's name. The names differ from
        // case to case, so an earlier message cannot satisfy a later one.
        EXPECT_TRUE(Printed("vlRaceEditor: " + name)) << c.field << "\n" << console;
    }
}

TEST_F(RaceEditorParameters, TheEditorStartsWithTheFilesZoomAndMapOffset)
{
    VLCONFIG.mRaceConfig.mCity = kCityLosAngeles;
    Write("city/losangeles/losangeles.roads", vlGridCity().Text());
    // The bounds make a square of 300 m; both editors read the same city, which leaves the
    // parameters as the one difference between them.
    Write("tune/raceed/losangeles_dim.dim", "cityMinX: -50 cityMinZ: -50 cityMaxX: 250 cityMaxZ: 250\n");
    // This editor has to start before the parameters file is written below, so that it shows the
    // defaults: a zoom of 3 and an offset of (0, 20).
    vlRaceEditor plain;
    ASSERT_TRUE(plain.Init());
    Write(kFile, File("ZoomWndZoom 2\nLAMapOffset 10 30\n"));
    vlRaceEditor tuned;
    ASSERT_TRUE(tuned.Init());
    EXPECT_FLOAT_EQ(plain.Zoom(), 3.0f);
    EXPECT_FLOAT_EQ(tuned.Zoom(), 2.0f);
    EXPECT_FLOAT_EQ(tuned.Nodes()[0].mapX, plain.Nodes()[0].mapX + 10.0f);
    // The offset moves from 20 to 30 in y, so the node shifts by 10, not by the 30 in the file.
    EXPECT_FLOAT_EQ(tuned.Nodes()[0].mapY, plain.Nodes()[0].mapY + 10.0f);
}

} // namespace
