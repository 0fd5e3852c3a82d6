/*
 * Holds the display settings and the frame rate as two file-wide records. gfxSetDisplayOptions
 * takes the caller's values as a start, lets the command line replace them, sets the frame rate
 * and stores the result.
 */
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"

#include "racing/zel/src/dat/Args.h"

#include "platform/win32/ui/Window.h"

namespace {
gfxDisplayOptions g_display;
gfxFrameRate      g_rate;
} // namespace

gfxDisplayOptions& gfxGetDisplayOptions() { return g_display; }
const gfxFrameRate& gfxGetFrameRate() { return g_rate; }

void gfxSetFrameRate()
{
    // PAL is only switched on here, never off, so a later call keeps it.
    if (argPalParam().Value() != nullptr)
        g_rate.pal = true;
    g_rate.framesPerSecond = g_rate.pal ? 50 : 60;
    g_rate.period = g_rate.pal ? 0.02f : 1.0f / 60.0f;
}

void gfxSetDisplayOptions(int width, int height, int colourDepth, int depthBits)
{
    for (const char* name : {"ref", "blade", "bladed", "swage", "sw"})
        if (argIsSet(name)) {
            g_display.lowDetail = true;
            break;
        }
    if (argIsSet("novblank"))
        g_display.verticalBlank = 0;
    // "window" wins over "fs" and "fullscreen"; with none of them the flag keeps its earlier
    // value.
    if (argIsSet("window"))
        g_display.windowed = true;
    else if (argIsSet("fs") || argIsSet("fullscreen"))
        g_display.windowed = false;
    argGetInt("width", 0, &width);
    argGetInt("height", 0, &height);
    argGetInt("cdepth", 0, &colourDepth);
    argGetInt("zdepth", 0, &depthBits);
    gfxSetFrameRate();
    // A maximised window takes the screen (the Windows layer offers no separate full-screen
    // client size).
    if (g_display.maximise) {
        // Runs after the options are read, so the screen size overrides "width" and "height".
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
        g_display.x = g_display.y = 0;
    }
    g_display.colourDepth = colourDepth;
    g_display.depthBits = depthBits;
    g_display.width = width;
    g_display.height = height;
    // Must change together with the size: 800 wide gives 0.00125.
    g_display.invWidth = 1.0f / float(width);
    g_display.invHeight = 1.0f / float(height);
}
