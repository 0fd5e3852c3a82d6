// What the way from the title through the save games to a race and back to the main menu reads:
// the base of the name a new save is offered under, and the picture shown while the front end
// loads again after a race.

#include "racing/vlgame/demo/DemoContent.h"

void vlAddDemoSaveStrings(std::vector<std::pair<std::string, std::string>>& entries)
{
    entries.emplace_back("default_save_name", "Driver");
}

void vlAddDemoFrontEndLoadPicture(vlDemoFiles& files)
{
    // The front end's backdrop colour with a lighter band across the middle.
    files["texture_x/ui_loadfrontend.tga"] = vlDemoTarga(64, 48, [](int, int y) {
        return y >= 20 && y < 28 ? 0xFF304880u : 0xFF102040u;
    });
}
