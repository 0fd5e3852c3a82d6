#include "rpg/session/GameCreation.h"

#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/models/ModelList.h"
#include "rpg/screens/frontend/PictureShow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/menus/NetworkCommandLine.h"

namespace {

// The intro: one movie, whose picture stands in while no movie can be played.
const char* const kIntroMovies[] = {"Intro", nullptr};
CPictureShow      g_IntroPictureShow;
// The menu comes out of the black the intro picture faded to.
constexpr float   kMenuFadeInSeconds = 0.5f;

const bool g_registered = [] {
    GetGameServices().createGame = CreateGameSession;
    return true;
}();

} // namespace

bool g_LimitedDataSet = false;

void CreateGameSession()
{
    // The session registers itself as the global game; the window procedure deletes it.
    auto* session = new CQURNLayerHolder(&g_IntroPictureShow, kIntroMovies);
    LogBeginSection("Load Game Data");
    session->LoadResources(&g_IntroPictureShow);
    session->OnResourcesLoaded();
    LogEndSection();
    session->ShowMainMenu();
    g_LimitedDataSet = GetModelList().FindIndexByName("Dragon_Chaos", kNoIndex) == kNoIndex;
    char folder[4096];
    if (!g_LimitedDataSet && GetProgramFolder(folder, sizeof folder))
        RegWriteString("SOFTWARE\\Marrick\\Varnhold", "InstallPath", folder);
    HandleNetworkCommandLine();
    CScreenFrame::GetInstance().FadeIn(kMenuFadeInSeconds, 0);
}
