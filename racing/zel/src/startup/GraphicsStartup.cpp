/*
 * Keeps the display settings, the main window and the quit flag in file-level variables shared by
 * the functions here. Starting graphics opens a window from the stored settings and title, or
 * accepts the one already open. Input then flows from gfxPumpMessages to MainWindowProc, which
 * does no more than raise the quit flag on a close request, so the caller has to poll that flag
 * after pumping.
 */
#include "racing/zel/src/startup/GraphicsStartup.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include "platform/win32/system/Module.h"
#include "platform/win32/ui/Window.h"

gfxPipeline PIPE;

namespace {

constexpr const char* kWindowClass = "zelMainWindow";

gfxDisplaySettings g_display;
bool               g_startResult = true;
HWND               g_window = nullptr;
// Stays set until gfxClearQuitRequest, however often it is read.
bool               g_quitRequested = false;
char               g_title[128] = "";
int                g_iconResource = 0;

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Default handling of WM_CLOSE would destroy the window and leave g_window pointing at
    // nothing; the window goes only through gfxCloseWindow.
    if (message == WM_CLOSE) {
        g_quitRequested = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool OpenWindow()
{
    // A window class is registered once per process, so this outlives the window. After a failed
    // registration it stays false and the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = MainWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        registered = RegisterClassA(&windowClass) != 0;
    }
    // Each dimension falls back by itself: 800 by 0 opens as 800 by 480. The size includes the
    // frame and title bar.
    const int width = g_display.width > 0 ? g_display.width : 640;
    const int height = g_display.height > 0 ? g_display.height : 480;
    g_window = CreateWindowExA(0, kWindowClass, g_title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                               CW_USEDEFAULT, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return g_window != nullptr;
}

} // namespace

void gfxSetupDisplay(int width, int height, int colourDepth, int depthBufferDepth)
{
    g_display = {width, height, colourDepth, depthBufferDepth};
}

const gfxDisplaySettings& gfxGetDisplaySettings() { return g_display; }

bool gfxStartGraphics()
{
    if (!g_startResult)
        return false;
    return g_window || OpenWindow();
}

void gfxCloseWindow()
{
    if (g_window)
        DestroyWindow(g_window);
    g_window = nullptr;
}

bool gfxWindowOpen() { return g_window != nullptr; }
HWND gfxGetWindow() { return g_window; }

void gfxSetWindowTitle(const char* title)
{
    // Stored even without a window, because OpenWindow passes g_title to the one it creates.
    coreStrCopy(g_title, title, sizeof g_title);
    if (g_window)
        SetWindowTextA(g_window, g_title);
}

const char* gfxGetWindowTitle() { return g_title; }
void        gfxSetIconResource(int resource) { g_iconResource = resource; }
int         gfxGetIconResource() { return g_iconResource; }

void gfxPumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT belongs to no window, so dispatching it would reach no window procedure; it is
        // turned into the flag here.
        if (message.message == WM_QUIT) {
            g_quitRequested = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool gfxIsAppActive() { return g_window && GetForegroundWindow() == g_window && !IsIconic(g_window); }
bool gfxQuitRequested() { return g_quitRequested; }
void gfxClearQuitRequest() { g_quitRequested = false; }
void gfxSetStartGraphicsResult(bool result) { g_startResult = result; }

void gfxPipeline::End()
{
    if (!m_active) {
        coreErrorf("PIPE.End called without PIPE.Begin!");
        return;
    }
    m_active = false;
}
