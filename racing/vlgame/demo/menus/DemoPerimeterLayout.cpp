// The demo's perimeter tune file: the title's layout shows the flare, and the nine button labels
// stand apart along the bottom of the 640 x 480 screen: confirming hints at the right, going
// back and the others at the left, the active save game's name at the top left.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

struct ButtonPlace {
    const char* button;
    int         x, y;
    bool        rightAligned;
};

constexpr ButtonPlace kButtonPlaces[] = {
    {"ok_button", 625, 448, true},    {"back_button", 15, 448, false},  {"car_color", 15, 424, false},
    {"help_button", 625, 424, true},  {"savegame", 15, 8, false},        {"chat_keybrd", 15, 400, false},
    {"team_select", 625, 400, true},  {"cheat_1", 15, 376, false},       {"cheat_2", 625, 376, true},
};

} // namespace

void vlAddDemoPerimeterLayout(vlDemoFiles& files)
{
    std::string tune = "type: a\nui {\nPerimeter.Layout.TitleScreen.HasFlare 1\n";
    for (const ButtonPlace& place : kButtonPlaces) {
        const std::string prefix = std::string("Perimeter.Button.") + place.button;
        tune += prefix + ".XPos " + std::to_string(place.x) + "\n";
        tune += prefix + ".YPos " + std::to_string(place.y) + "\n";
        tune += prefix + ".RightAligned " + (place.rightAligned ? "1" : "0") + "\n";
    }
    files["tune/ui/640x480/en/Perimeter.ui"] = tune + "}\n";
}
