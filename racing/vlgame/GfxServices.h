#pragma once
// The least of the renderer that the configuration calls, standing in until the rendering
// subsystem exists: the texture system's start and stop with its folder names, and the
// full-screen effects' creation and release. Each keeps only whether it is active.
// Main thread only.

void        gfxSetTextureFolders(const char* textures, const char* models);
const char* gfxGetTextureFolder();
const char* gfxGetModelFolder();
void        gfxStartTextures();
void        gfxStopTextures();
bool        gfxTexturesStarted();

void gfxCreateFullScreenEffects();
void gfxReleaseFullScreenEffects();
bool gfxFullScreenEffectsCreated();
