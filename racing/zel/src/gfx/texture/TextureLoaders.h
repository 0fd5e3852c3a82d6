#pragma once
// Texture files to images: the engine's ".tex" files in their many pixel types, Targa, Windows
// bitmaps and the engine's paletted sprites, all read from the texture folder through the
// current asset manager, and the search that tries them in a fixed order. Images come back
// bottom-up. Every read is checked: a file that is cut short, claims more than it holds or has
// a field out of range is reported and gives no image. Main thread only.

class gfxImage;

using gfxImageLoader = gfxImage* (*)(const char* name, bool wantMipmaps, bool quiet);

// The image-loader hook that texture look-ups call; gfxLoadTexture unless a loader that serves
// further kinds has put itself in front.
extern gfxImageLoader gfxLoadImage;

// ".tex", then ".tga", ".bmp" and ".spr" for a name without extension; only the kind that an
// extension names otherwise (".ipu" names a Targa file). Warns when nothing is found, unless quiet.
gfxImage* gfxLoadTexture(const char* name, bool wantMipmaps, bool quiet);

// Answers the previous folder; the folder text must outlive its use.
const char* gfxSetTextureFolder(const char* folder);

gfxImage* gfxLoadTex(const char* name, bool wantMipmaps);
gfxImage* gfxLoadTga(const char* name, bool wantMipmaps);
gfxImage* gfxLoadBmp(const char* name, bool wantMipmaps);
gfxImage* gfxLoadSpr(const char* name, bool wantMipmaps);

// Whether images may be paletted (the device takes 8-bit paletted textures); the pipeline's
// answer unless a test chose.
bool gfxPalettedTextures();
void gfxForcePalettedTextures(int answer);   // -1: ask the pipeline again
