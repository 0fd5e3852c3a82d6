#pragma once
// The demo adventure for the benchmarks: the committed demo (QURN_DEMO_DATA, which the end-to-end
// tests keep equal to what the generator writes) copied once per process into a temporary game
// folder, with the run command's fonts (QURN_DEMO_FONTS), on the headless back end with the
// game's window made; the current folder is that game folder from then on. The back end runs on
// its virtual clock, so that a flip's wait for the display's refresh costs no real time and a
// benchmark times the frame's own work.
// Answers false (and says why) when the folder cannot be prepared.

#include "rpg/core/shell/AppShell.h"

#include "platform/win32/Backend.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Removes the game folder at process exit.
struct SDemoBenchFolder {
    std::filesystem::path path;
    ~SDemoBenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline bool EnterDemoBenchGame()
{
    static SDemoBenchFolder folder{std::filesystem::temp_directory_path() /
                                   ("qurn-demo-bench-" + std::to_string(::getpid()))};
    static const bool ready = [] {
        SelectBackend("headless");
        LoadHeadlessScript("", nullptr);
        namespace fs = std::filesystem;
        const fs::path& game = folder.path;
        std::error_code error;
        fs::remove_all(game, error);
        fs::create_directories(game, error);
        fs::copy(QURN_DEMO_DATA, game / "Data", fs::copy_options::recursive, error);
        const std::string fonts = std::string("'") + QURN_DEMO_FONTS + "' '" + (game / "Data").string() + "'";
        if (error || std::system(fonts.c_str()) != 0) {
            std::fprintf(stderr, "the demo could not be copied to %s\n", game.c_str());
            return false;
        }
        fs::current_path(game);
        if (!IsWindow(GetMainWindow())) CreateMainWindow(nullptr);
        return true;
    }();
    return ready;
}
