// ".bmp" files through their loader.

#include "racing/zel/src/gfx/texture/fuzz/TextureFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzTextureFile(data, size, "bmp", gfxLoadBmp);
}
