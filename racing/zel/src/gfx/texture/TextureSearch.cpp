/*
 * Tries the texture readers in turn for a name and returns the first image that one yields. It
 * also keeps the settings around that search: the folder, the loader hook and the paletted-texture
 * choice.
 */
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

gfxImageLoader gfxLoadImage = gfxLoadTexture;

namespace {
const char* g_folder = "texture";
int         g_paletted = -1;
} // namespace

const char* gfxSetTextureFolder(const char* folder)
{
    const char* previous = g_folder;
    g_folder = folder;
    return previous;
}

const char* gfxTextureFolderName() { return g_folder; }

bool gfxPalettedTextures() { return g_paletted < 0 ? PIPE.PalettedTexturesSupported() : g_paletted != 0; }
void gfxForcePalettedTextures(int answer) { g_paletted = answer; }

gfxImage* gfxLoadTexture(const char* name, bool wantMipmaps, bool quiet)
{
    const char* dot = std::strrchr(name, '.');
    const bool  none = dot == nullptr;
    auto is = [&](const char* extension) { return dot && strcasecmp(dot, extension) == 0; };
    gfxImage* image = nullptr;
    // Later readers run only while image is null, so for a name without extension a ".tex" that
    // gives no image still leaves the ".tga" to be tried.
    if (none || is(".tex"))
        image = gfxLoadTex(name, wantMipmaps);
    if (!image && (none || is(".tga")))
        image = gfxLoadTga(name, wantMipmaps);
    if (!image && is(".ipu")) {
        char targa[256];
        // Copies the part before the dot: "sky.ipu" has dot - name = 3 and becomes "sky.tga".
        std::snprintf(targa, sizeof targa, "%.*s.tga", int(dot - name), name);
        image = gfxLoadTga(targa, wantMipmaps);
    }
    if (!image && (none || is(".bmp")))
        image = gfxLoadBmp(name, wantMipmaps);
    if (!image && (none || is(".spr")))
        image = gfxLoadSpr(name, wantMipmaps);
    if (!image && !quiet)
        coreWarningf("Texture '%s' not found.", name);
    return image;
}
