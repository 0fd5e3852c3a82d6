// qurn_demo_generator <game folder>
// Writes the demo adventure into "<game folder>/Data": pictures, figures compiled for a 16-bit
// screen, the rules' text objects, the quest, sounds and the maps "Demo/Town" and "Demo/Crypt". The folder
// "Data" must not exist yet or be empty, so that what is there afterwards is exactly one
// generation; the same generation is the same bytes on every run. Exit code 0 when everything
// was written, 1 when something failed (each failure said on standard error), 2 for bad usage.

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path data = std::filesystem::path(argv[1]) / "Data";
    std::error_code error;
    if (std::filesystem::exists(data, error) && !std::filesystem::is_empty(data, error)) {
        std::fprintf(stderr, "%s: %s is not empty; remove it first\n", argv[0], data.c_str());
        return 2;
    }
    std::filesystem::create_directories(data, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make %s\n", argv[0], data.c_str());
        return 1;
    }
    SetScreenBitsPerPixel(demo::kBits);
    MountArchives(data.c_str(), true, true);
    WriteDemoRules();
    WriteDemoQuests();
    WriteDemoDialogs();
    WriteDemoTrade();
    WriteDemoReadyMadeCharacters();
    WriteDemoPictures();
    WriteDemoInteractionCursors();
    WriteDemoHud();
    WriteDemoSounds();
    WriteDemoFigures();
    WriteDemoMaps();
    WriteDemoHudPanels();
    WriteDemoMapWindows();
    WriteDemoSideWindowPictures();
    WriteDemoCanonicalForms(data);
    return DemoFilesFailed() ? 1 : 0;
}
