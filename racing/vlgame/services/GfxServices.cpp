#include "racing/vlgame/services/GfxServices.h"

namespace {
bool g_textures = false;
bool g_effects = false;
}

void        gfxStartTextures() { g_textures = true; }
void        gfxStopTextures() { g_textures = false; }
bool        gfxTexturesStarted() { return g_textures; }
void        gfxCreateFullScreenEffects() { g_effects = true; }
void        gfxReleaseFullScreenEffects() { g_effects = false; }
bool        gfxFullScreenEffectsCreated() { return g_effects; }
