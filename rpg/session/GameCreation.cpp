#include "rpg/session/GameCreation.h"

#include "rpg/core/AppShell.h"
#include "rpg/core/GameServices.h"
#include "rpg/core/GameBase.h"
#include "rpg/core/HostServices.h"
#include "rpg/core/OsFileServices.h"

namespace {

const bool g_registered = [] {
    GetGameServices().createGame = CreateGame;
    return true;
}();

} // namespace

void CreateGame()
{
    // The game object registers itself as the global game; the window procedure deletes it.
    CGameBase* game = new CGameBase(1.0f / 90.0f, 1.0f / 30.0f, 1.0f / 6.0f);
    LogBeginSection("Load Game Data");
    game->LoadGameData(nullptr);
    LogEndSection();
    char folder[4096];
    if (GetProgramFolder(folder, sizeof folder))
        RegWriteString("SOFTWARE\\Marrick\\Varnhold", "InstallPath", folder);
}
