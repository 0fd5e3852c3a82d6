// The screen frame's entries in the services that the application shell and the game object's
// frame loop call.

#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

namespace {

const bool g_registered = [] {
    SGameServices& services = GetGameServices();
    services.isScreenModeSet = [] { return CScreenFrame::GetInstance().HasSurfaces(); };
    services.screenExists = [] { return CScreenFrame::IsActive(); };
    services.isScreenFullScreen = [] { return CScreenFrame::IsFullScreen(); };
    services.updateScreenFade = [](float seconds) { CScreenFrame::GetInstance().UpdateFade(seconds); };
    services.flipScreen = [] { return CScreenFrame::GetInstance().Flip(); };
    services.getScreenWidth = [] { return static_cast<std::int32_t>(CScreenFrame::GetInstance().GetWidth()); };
    services.getScreenHeight = [] { return static_cast<std::int32_t>(CScreenFrame::GetInstance().GetHeight()); };
    return true;
}();

}  // namespace
