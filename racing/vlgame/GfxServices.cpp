/*
 * Keeps two folder names and two on/off flags in file-level variables; a repeated start or stop
 * leaves its flag as it was.
 */
#include "racing/vlgame/GfxServices.h"

namespace {
const char* g_textureFolder = "texture";
const char* g_modelFolder   = "xmod";
bool        g_textures      = false;
bool        g_effects       = false;
}

void gfxSetTextureFolders(const char* textures, const char* models)
{
    // Stores the pointers without copying the text, so both strings must stay alive for as long as
    // the getters are used.
    g_textureFolder = textures;
    g_modelFolder   = models;
}

const char* gfxGetTextureFolder() { return g_textureFolder; }
const char* gfxGetModelFolder() { return g_modelFolder; }
void        gfxStartTextures() { g_textures = true; }
void        gfxStopTextures() { g_textures = false; }
bool        gfxTexturesStarted() { return g_textures; }
void        gfxCreateFullScreenEffects() { g_effects = true; }
void        gfxReleaseFullScreenEffects() { g_effects = false; }
bool        gfxFullScreenEffectsCreated() { return g_effects; }
