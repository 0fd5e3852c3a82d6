// The layouts of the save-game list, the main menu and the race options on the 640 x 480 screen
// the front end is made for: the lists and menus down the left under the icon row, which runs
// across the top; the turning car, its statistics and the large pictures on the right; text
// shadows that darken and smoke that lets its background through.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

constexpr const char* kFolder = "tune/ui/640x480/en/";

std::string Tune(const std::string& fields) { return "type: a\nui {\n" + fields + "}\n"; }

// The icon row centred across the top, under the perimeter's top bar.
std::string IconRow(const std::string& name) { return Tune(name + ".PosX 320\n" + name + ".PosY 70\n"); }

// The central menu's lines down the left, each line as high as its text at its size (the demo's
// largest menu font is 26 pixels), so that a larger line never runs into the smaller one below.
std::string MenuLines()
{
    // The cursor line's left and right arrows stand clear of its text, level with its letters.
    return Tune("PosX 60\nPosY 140\nVSpacing.Largest 32\nVSpacing.Large 29\nVSpacing.Medium 26\nVSpacing.Small 23\n"
                "ArrowLeftXOffset -14\nArrowLeftYOffset 6\nArrowRightXOffset 2\nArrowRightYOffset 6\n");
}

// Large pictures at the right, beside the menu.
std::string BigPictures() { return Tune("dt.Regular.PosX 360\ndt.Regular.PosY 150\ndt.Controller.PosX 360\ndt.Controller.PosY 150\n"); }

// The car's 280 x 280 picture at the right, turned to show its side and front, the camera far
// enough back for the whole car to turn inside it.
std::string TurningCar()
{
    return Tune("dt.Regular.PosX 330\ndt.Regular.PosY 120\ndt.Regular.Width 280\ndt.Regular.AngleY 0.7\n"
                "id." + std::string(kDemoCar) + ".ViewerHeight 3\n"
                "id." + std::string(kDemoCar) + ".LookAtHeight 0.5\n"
                "id." + std::string(kDemoCar) + ".ViewerDistance 7\n");
}

// The car statistics under the turning car, with the demo car's speed, handling, acceleration and
// nitros. A line of the largest menu font measures its 33-pixel cells, which leave room above and
// below the letters; the lines overlap by that room, 27 pixels apart, so that the four fit between
// the turning car and the help lines.
std::string CarStats()
{
    const std::string car = kDemoCar;
    return Tune("CentralCarStats.PosX 340\nCentralCarStats.PosY 330\nlineSpacing -6\n" + car + ".carSpeed 0.7\n" + car +
                ".carHandling 0.6\n" + car + ".carAcceleration 0.5\n" + car + ".carNitros 2\n");
}

// The menus' text shadows, dark and half transparent in every colour set (the colour table's
// default is opaque white), and the smoke laid partly see-through over its background picture.
// The cursor of the menus and lists stands out in amber, the lines around it fading from white to the
// pale blue of the rest, so that the player sees which line and which row the cursor is on. While a
// message is up (the name keyboard over the save list, a question), the lists' rows fade nearly
// away beneath it.
std::string Colours()
{
    struct Colour {
        const char* name;
        const char* value;
    };
    static constexpr Colour kColours[] = {
        {"central_menu_shadow", "0 0 0 0.5"},        {"message_text_shadow", "0 0 0 0.5"},
        {"message_box_text_shadow", "0 0 0 0.5"},    {"heading_text_shadow", "0 0 0 0.5"},
        {"smoke", "1 1 1 0.7"},                      {"central_menu_rest_of_text", "0.55 0.68 0.85 1"},
        {"central_menu_cursor", "1 0.8 0.25 1"},     {"central_menu_next_to_cursor", "0.9 0.93 1 1"},
        {"central_menu_second_next_to_cursor", "0.72 0.8 0.93 1"},
        {"list_menu_regular", "0.55 0.68 0.85 1"},   {"list_menu_cursor", "1 0.8 0.25 1"},
        {"list_menu_message_mode_multiplier", "0.6 0.6 0.6 0.2"},
    };
    std::string fields;
    for (const char* set : {"career", "careerHard", "arcade", "network", "raceEditor", "options"})
        for (const Colour& colour : kColours)
            fields += "Colors." + std::string(set) + ".Color." + colour.name + " " + colour.value + "\n";
    return Tune(fields);
}

// The on-screen keyboard in the middle of the window.
std::string Keyboard(const std::string& name) { return Tune(name + ".left 170\n" + name + ".top 150\n"); }

} // namespace

void vlAddDemoMenuLayouts(vlDemoFiles& files)
{
    const std::string folder = kFolder;
    files[folder + "Colors.ui"] = Colours();
    // The save games: one wide column of names in the middle, framed by the title's side bands,
    // which end above the button hints as the title's do.
    files[folder + "SavegameSelectList.ui"] =
        Tune("SavegameSelectList.PosX 100\nSavegameSelectList.PosY 110\nBoundingBoxHeight 280\nRowHeight 22\n"
             "Column_0.Width 440\nColumn_0.AlignmentH 1\n");
    files[folder + "SavegameSelect.ui"] = Tune("SavegameImageLeft.PosX 0\nSavegameImageLeft.PosY 0\n"
                                               "SavegameImageLeft.DisplayWidth 64\nSavegameImageLeft.DisplayHeight 448\n"
                                               "SavegameImageRight.PosX 576\nSavegameImageRight.PosY 0\n"
                                               "SavegameImageRight.DisplayWidth 64\nSavegameImageRight.DisplayHeight 448\n");
    files[folder + "SavegameSelectKeyboard.ui"] = Keyboard("SavegameSelectKeyboard");
    // The main menu.
    files[folder + "CentralIconMenu.ui"] = IconRow("CentralIconMenu");
    files[folder + "CentralMenu.ui"] = MenuLines();
    files[folder + "CentralBigIcons.ui"] = BigPictures();
    files[folder + "CentralVehicles.ui"] = TurningCar();
    files[folder + "CentralCarStats.ui"] = CarStats();
    files[folder + "mmKeyboard.ui"] = Keyboard("mmKeyboard");
    // The race options.
    files[folder + "RaceOptionsIconMenu.ui"] = IconRow("RaceOptionsIconMenu");
    files[folder + "RaceOptionsMenu.ui"] = MenuLines();
    files[folder + "RaceOptionsBigIcons.ui"] = BigPictures();
    files[folder + "RaceOptionsVehicles.ui"] = TurningCar();
    files[folder + "RaceOptionsKeyboard.ui"] = Keyboard("RaceOptionsKeyboard");
    // The internet screens: the listed matches (ping, padlock, host, city, race, players, cars) and
    // one match's details down the left under the heading.
    files[folder + "HostList.ui"] =
        Tune("HostList.PosX 20\nHostList.PosY 140\nBoundingBoxHeight 260\nRowHeight 22\nColumn_0.Width 20\n"
             "Column_1.Width 20\nColumn_2.Width 130\nColumn_3.Width 40\nColumn_4.Width 200\nColumn_5.Width 50\n"
             "Column_6.Width 140\n");
    files[folder + "QuickMatchList.ui"] =
        Tune("QuickMatchList.PosX 60\nQuickMatchList.PosY 140\nBoundingBoxHeight 290\nRowHeight 22\n"
             "Column_0.Width 200\nColumn_1.Width 320\n");
}
