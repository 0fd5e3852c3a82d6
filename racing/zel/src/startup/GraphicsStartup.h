#pragma once
// The least of the renderer's start-up and shut-down that the engine heap calls, standing in
// until the rendering subsystem exists: the display settings are kept, starting graphics opens
// the main window (a test can make it fail), and the pipeline remembers whether it was begun.
//
// The window is a plain top-level window of the Windows layer with the game's title. Its
// messages are pumped without ever blocking; closing it raises the quit request, and the
// application counts as active while the window is in the foreground and not minimised.
// Main thread only.

#include "platform/win32/Win32Types.h"

struct gfxDisplaySettings {
    int width = 0;
    int height = 0;
    int colourDepth = 0;
    int depthBufferDepth = 0;
};

void                      gfxSetupDisplay(int width, int height, int colourDepth, int depthBufferDepth);
const gfxDisplaySettings& gfxGetDisplaySettings();
bool                      gfxStartGraphics();
void                      gfxCloseWindow();
bool                      gfxWindowOpen();
HWND                      gfxGetWindow();
// The title (applied at once when the window exists) and the icon's resource number.
void                      gfxSetWindowTitle(const char* title);
const char*               gfxGetWindowTitle();
void                      gfxSetIconResource(int resource);
int                       gfxGetIconResource();
// Dispatches every queued message; never waits.
void                      gfxPumpMessages();
bool                      gfxIsAppActive();
bool                      gfxQuitRequested();
void                      gfxClearQuitRequest();
// Tests: the answer of the next gfxStartGraphics calls.
void                      gfxSetStartGraphicsResult(bool result);

class gfxPipeline {
public:
    void Begin() { m_active = true; }
    // Ends the pipeline; "PIPE.End called without PIPE.Begin!" when none is active.
    void End();
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

extern gfxPipeline PIPE;
