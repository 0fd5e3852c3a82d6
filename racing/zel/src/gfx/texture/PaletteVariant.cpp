#include "racing/zel/src/gfx/texture/PaletteVariant.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/Image.h"
#include "racing/zel/src/gfx/MipChain.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"
#include "racing/zel/src/memory/New.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The position of the variant suffix's "-", or -1.
int SuffixStart(const char* name)
{
    const int length = int(std::strlen(name));
    if (length >= 2 && name[length - 2] == '-')
        return length - 2;
    if (length >= 5 && name[length - 5] == '-' && name[length - 1] != '1') {
        for (int i = length - 4; i < length; ++i)
            if (!std::isdigit(static_cast<unsigned char>(name[i])))
                return -1;
        return length - 5;
    }
    return -1;
}

// The variant's palette with one reference for the caller, or null.
gfxTexturePalette* ReadPalette(const char* name, int entryCount)
{
    gfxTextureFile file(name, "pal");
    gfxPaletteFile read;
    if (!file || !gfxReadPaletteFile(file.stream(), name, &read))
        return nullptr;
    gfxTexturePalette* palette = gfxCreatePalette(entryCount);
    if (!palette)
        return nullptr;
    for (int i = 0; i < read.count && i < entryCount; ++i) {
        std::uint8_t* e = read.entries[i];
        const bool clear = read.versionHigh == 3 && i == 0 && e[0] == 0 && e[1] == 0 && e[2] == 0;
        const std::uint8_t alpha = read.versionHigh == 3 ? (clear ? 0 : 255) : e[3];
        gfxSetPaletteEntry(palette, i, (coreLoadU32(e) & 0xFFFFFFu) | std::uint32_t(alpha) << 24);
    }
    gfxUploadPalette(palette);
    return palette;
}

bool PaletteExists(const char* name)
{
    if (datResourceIndex::Find(name, datFourCC('P', 'A', 'L', '0')))
        return true;
    return bool(gfxTextureFile(name, "pal"));
}

} // namespace

gfxTexture* gfxGetPaletteVariant(const char* name, bool wantMipmaps)
{
    if (!PaletteExists(name))
        return nullptr;
    const int cut = SuffixStart(name);
    if (cut < 0) {
        // Looking the whole name up again would come straight back here.
        coreErrorf("Improper palette filename - %s", name);
        return nullptr;
    }
    char base[256];
    std::snprintf(base, sizeof base, "%.*s", cut, name);
    gfxTexture* texture = gfxGetTexture(base, wantMipmaps, true);
    if (!texture)
        return nullptr;
    if (!texture->palette) {
        ++texture->refCount;   // held by the variant name's table entry
        return texture;
    }
    auto* preloaded = static_cast<gfxTexturePalette*>(datResourceIndex::Find(name, datFourCC('P', 'A', 'L', '0')));
    gfxTexturePalette* palette = preloaded;
    if (preloaded) {
        ++preloaded->refCount;
        gfxUploadPalette(preloaded);
    } else {
        palette = ReadPalette(name, texture->palette->entryCount);
    }
    gfxTexture* variant = nullptr;
    if (palette) {
        variant = new ("wintexture.c", 150) gfxTexture;
    }
    if (variant) {
        gfxMipChain* chain = texture->image;
        ++chain->refCount;
        variant->image = chain;
        variant->width = chain->width;
        variant->height = chain->height;
        const int f = chain->format;
        const bool alpha = f == gfxImage::kRGBA32 || f == gfxImage::kARGB1555 || f == gfxImage::kP8 || f == gfxImage::kP4;
        variant->flags = std::uint32_t{gfxTexture::kLinear} | (alpha ? std::uint32_t{gfxTexture::kAlpha} : 0u) |
                         (chain->extraLevels ? std::uint32_t{gfxTexture::kMipmapped} : 0u);
        variant->palette = palette;
        ++palette->refCount;
        const std::size_t length = std::strlen(name) + 1;
        variant->name = static_cast<char*>(memAllocate(length, "wintexture.c", 257));
        if (variant->name)
            std::memcpy(variant->name, name, length);
        gfxLinkTexture(variant);
    }
    if (palette)
        palette->Release();
    gfxReleaseTexture(texture);
    return variant;
}
