// ".bmp" files through their loader.
// Inputs up to 1 MiB: pictures whose rows are as wide as their header says.

#include "racing/zel/src/gfx/texture/fuzz/TextureFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzTextureFile(data, size, "bmp", gfxLoadBmp);
}
