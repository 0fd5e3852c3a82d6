#include "rpg/session/GameCreation.h"

#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/HostServices.h"
#include "rpg/core/files/OsFileServices.h"
#include "rpg/screens/PictureShow.h"

namespace {

// The intro: one movie, whose picture stands in while no movie can be played.
const char* const kIntroMovies[] = {"Intro", nullptr};
CPictureWindow    g_IntroPictureWindow;

const bool g_registered = [] {
    GetGameServices().createGame = CreateGame;
    return true;
}();

} // namespace

void CreateGame()
{
    // The game object registers itself as the global game; the window procedure deletes it.
    CGameBase* game = new CGameBase(1.0f / 90.0f, 1.0f / 30.0f, 1.0f / 6.0f, &g_IntroPictureWindow, nullptr, kIntroMovies);
    LogBeginSection("Load Game Data");
    game->LoadGameData(nullptr);
    LogEndSection();
    char folder[4096];
    if (GetProgramFolder(folder, sizeof folder))
        RegWriteString("SOFTWARE\\Marrick\\Varnhold", "InstallPath", folder);
}
