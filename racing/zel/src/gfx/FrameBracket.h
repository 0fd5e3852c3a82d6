#pragma once
// The frame bracket that the main loop calls around updating and drawing: it pumps the
// messages, checks the heap when asked, begins and ends the pipeline's frame, clears, and
// measures each half of the frame (milliseconds). Main thread only.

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

void gfxBeginUpdate();
void gfxEndUpdate();
// Clears to (255, 10, 10, 30), depth 1 and stencil 0 when asked.
void gfxBeginDraw(bool clear);
// Selects blend preset 0, formats the statistics line when it is shown, and presents.
void gfxEndDraw();
void gfxStartFrame(bool clear);   // gfxBeginDraw then gfxBeginUpdate
void gfxFinishFrame();            // gfxEndUpdate then gfxEndDraw
