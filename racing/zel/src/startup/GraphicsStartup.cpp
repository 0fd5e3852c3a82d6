#include "racing/zel/src/startup/GraphicsStartup.h"

#include "racing/zel/src/core/Output.h"

gfxPipeline PIPE;

namespace {
gfxDisplaySettings g_display;
bool               g_startResult = true;
bool               g_windowOpen = false;
}

void gfxSetupDisplay(int width, int height, int colourDepth, int depthBufferDepth)
{
    g_display = {width, height, colourDepth, depthBufferDepth};
}

const gfxDisplaySettings& gfxGetDisplaySettings() { return g_display; }

bool gfxStartGraphics()
{
    g_windowOpen = g_startResult;
    return g_startResult;
}

void gfxCloseWindow() { g_windowOpen = false; }
bool gfxWindowOpen() { return g_windowOpen; }
void gfxSetStartGraphicsResult(bool result) { g_startResult = result; }

void gfxPipeline::End()
{
    if (!m_active) {
        coreErrorf("PIPE.End called without PIPE.Begin!");
        return;
    }
    m_active = false;
}
