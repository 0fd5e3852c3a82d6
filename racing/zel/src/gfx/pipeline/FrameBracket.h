#pragma once
// The frame bracket that the main loop calls around updating and drawing: it pumps the
// messages, checks the heap when asked, begins and ends the pipeline's frame, clears, and
// measures each half of the frame (milliseconds); when the statistics display is on, the last
// frame's figures are drawn at the top right before presenting. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

struct gfxFrameStatistics {
    float update = 0.0f;
    float draw = 0.0f;
    float sceneStart = 0.0f;
    float present = 0.0f;
    float wholeFrame = 0.0f;
    int   memoryCheckMode = 1;   // 0 off, 1 once at the first frame, 2 at the start and end of every frame
    char  line[96] = "";         // the statistics line of the last frame, when the display is on
};
gfxFrameStatistics& gfxGetFrameStatistics();

// How the game wants its frames: presented at once (0), every refresh (1) or every second
// refresh (2); the colour gfxBeginDraw clears to; whether the screen is split between local
// players (for the drawing that depends on it).
struct gfxPresentSettings {
    int      interval = 1;
    D3DCOLOR clearColour = 0xFF0A0A1Eu;
    bool     splitScreen = false;
};
gfxPresentSettings& gfxPresentation();

void gfxBeginUpdate();
void gfxEndUpdate();
// Clears to the clear colour (255, 10, 10, 30 unless the game chose another), depth 1 and
// stencil 0 when asked.
void gfxBeginDraw(bool clear);
// Selects blend preset 0, draws the statistics line when it is shown, and presents.
void gfxEndDraw();
void gfxStartFrame(bool clear);   // gfxBeginDraw then gfxBeginUpdate
void gfxFinishFrame();            // gfxEndUpdate then gfxEndDraw
