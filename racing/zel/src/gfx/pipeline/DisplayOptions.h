#pragma once
// The display settings read from the command line before the device exists, and the display
// frame rate (50 frames a second in PAL mode, else 60). Main thread only.

struct gfxDisplayOptions {
    int   width = 640;
    int   height = 480;
    int   colourDepth = 32;
    int   depthBits = 32;
    bool  windowed = false;
    bool  maximise = false;
    bool  caption = true;        // a top-level window has a caption
    int   verticalBlank = 1;
    bool  lowDetail = false;     // "ref", "blade", "bladed", "swage" or "sw"
    float invWidth = 1.0f / 640.0f;
    float invHeight = 1.0f / 480.0f;
    int   x = 0, y = 0;          // the window's position
};
gfxDisplayOptions& gfxGetDisplayOptions();

// Reads the display options ("novblank", "window", "fs"/"fullscreen", "width", "height",
// "cdepth", "zdepth" and the low-detail ones) and stores the settings.
void gfxSetDisplayOptions(int width, int height, int colourDepth, int depthBits);

struct gfxFrameRate {
    int   framesPerSecond = 60;
    float period = 1.0f / 60.0f;
    bool  pal = false;
};
const gfxFrameRate& gfxGetFrameRate();
// Switches PAL mode on when the "pal" parameter is set, then sets the rate.
void gfxSetFrameRate();
