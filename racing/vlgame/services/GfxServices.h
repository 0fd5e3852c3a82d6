#pragma once
// The least of the renderer that the configuration calls, standing in until the rendering
// subsystem exists: the texture system's start and stop, and the full-screen effects' creation
// and release. Each keeps only whether it is active. (The texture folder and the model
// extension are the renderer's own.) Main thread only.

void        gfxStartTextures();
void        gfxStopTextures();
bool        gfxTexturesStarted();

void gfxCreateFullScreenEffects();
void gfxReleaseFullScreenEffects();
bool gfxFullScreenEffectsCreated();
