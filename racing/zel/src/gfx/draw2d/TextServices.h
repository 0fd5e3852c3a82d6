#pragma once
// The renderer's own table of the operations that texture fonts and subtitles call
// (racing/zel/src/text/GfxText.h): textures by name from the texture folder, the render-state
// cache, textured quads in screen pixels, points projected through the current viewport and the
// screen's size. The pipeline installs it when it starts and puts the recording table back when
// it shuts down. Main thread only.

void gfxInstallTextServices();
void gfxRemoveTextServices();
