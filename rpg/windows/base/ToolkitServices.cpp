// Hands the game object's base operations the window toolkit: the toolkit defaults and the
// root screen window's making, update, drawing and opening of windows.
#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"

namespace {

const bool g_registered = [] {
    SGameServices& services = GetGameServices();
    services.setToolkitDefaults = [](CTypedVirtualArray* icons, CTypedVirtualArray* skinFrames, CFont* font) {
        SetResourceLists(icons, skinFrames);
        GetToolkitState().defaultFont = font;
    };
    services.createScreenWindow = [](CFrame* frame, CFont* font) { return new CScreenWindow(frame, font); };
    services.deleteScreenWindow = [](CScreenWindow* window) { window->Destroy(); };
    services.updateScreenWindow = [](CScreenWindow* window, float seconds) { window->Update(seconds); };
    services.redrawScreenWindow = [](CScreenWindow* window) { window->DrawToScreen(); };
    services.openWindowOnTop = [](CScreenWindow* root, CJWindow* window, std::int32_t placement) {
        root->OpenWindowOnTop(window, placement);
    };
    return true;
}();

} // namespace
