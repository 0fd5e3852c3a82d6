#pragma once
// Preloaded textures: a "TEX0" resource holds the bytes of a texture file of any kind the
// texture readers take (".tex", Targa, bitmap, sprite), so it carries no offsets or pointers
// to fix up. Its picture is read from the resource's memory through the same checked readers
// as a loose file: bytes that are cut short or out of range give no image. The resource's
// memory is only read, and stays the caller's. Main thread only.

#include <cstdint>

class gfxImage;

// The image stored in a preloaded resource of `size` bytes at `bytes`; null (reported unless
// quiet) when no reader takes them. The caller owns the image's reference.
gfxImage* gfxReadPreloadedImage(const char* name, void* bytes, std::uint32_t size, bool wantMipmaps, bool quiet);

// Makes resource files with "TEX0", "MIP0" and "PAL0" entries loadable (at start-up, beside the
// other kinds).
void gfxRegisterTextureResources();
