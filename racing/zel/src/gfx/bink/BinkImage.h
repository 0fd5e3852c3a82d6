#pragma once
// Movie stills as textures: the image-loader hook in front of the texture files, so that a
// texture name without extension, or one ending ".bik", resolves to the first frame of the movie
// of that name in the texture folder. Names the movie loader does not serve, and movies it cannot
// read, go on to the loader that was the hook before. Main thread only.

class gfxImage;

// Puts gfxLoadImageWithBink in front of the current hook, once.
void      gfxInstallBinkLoader();
gfxImage* gfxLoadImageWithBink(const char* name, bool wantMipmaps, bool quiet);
// The first frame of "texture/<name>.bik" as a new bottom-up RGB24 image; null without a
// readable movie (an error names a file that is no movie).
gfxImage* gfxLoadBinkImage(const char* name);
