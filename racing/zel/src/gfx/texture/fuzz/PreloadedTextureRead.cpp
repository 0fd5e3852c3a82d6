// Preloaded texture resources read from their memory: the input's first byte chooses paletted
// textures and mip levels, the rest is the resource's bytes; every pixel of every level is then
// touched.
// Inputs up to 1 MiB: a texture file's bytes of any kind, or a record that is none.

#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/gfx/texture/fuzz/TextureFileFuzz.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The resource's own copy, as a loaded resource file holds it.
    std::vector<std::uint8_t> resource(data + 1, data + size);
    gfxForcePalettedTextures(data[0] & 1);
    FuzzTouchAndRelease(
        gfxReadPreloadedImage("t", resource.data(), std::uint32_t(resource.size()), (data[0] & 2) != 0, true));
    return 0;
}
