// The engine's paletted sprites: "SPR", 2 unused bytes, width and height, 2 unused bytes, a
// palette of 256 red, green, blue entries and the indices, bottom row first.

#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include <cstring>

// A missing file or a wrong signature returns null without a report; a file too short for its
// pixels is reported.
gfxImage* gfxLoadSpr(const char* name, bool wantMipmaps)
{
    gfxTextureFile file(name, "spr");
    if (!file)
        return nullptr;
    coreLittleEndianReader in(file.stream());
    char signature[3];
    in.Bytes(signature, 3);
    if (in.Failed() || std::memcmp(signature, "SPR", 3) != 0)
        return nullptr;
    in.Skip(2);
    const int width = in.U16(), height = in.U16();
    in.Skip(2);
    std::uint8_t rgb[256][3];
    in.Bytes(rgb, sizeof rgb);
    // Widened before multiplying, because two 16-bit sizes can overflow an int.
    if (!in.Holds(std::int64_t(width) * height)) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    gfxImage* image = gfxImage::Create(width, height, gfxImage::kP8, 0);
    if (!image)
        return nullptr;
    for (int i = 0; i < 256; ++i) {
        std::memcpy(image->palette + 4 * i, rgb[i], 3);
        image->palette[4 * i + 3] = 255;
    }
    // Rows have no padding, so all the indices are read as one block.
    in.Bytes(image->pixels, width * height);
    // Without paletted textures the indices become colours before the mipmaps are made, so the
    // smaller levels are built from RGB pixels.
    if (!gfxPalettedTextures())
        image->Convert(gfxImage::kRGB24, false);
    if (wantMipmaps)
        image->GenerateMipmaps();
    return image;
}
