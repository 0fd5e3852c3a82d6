#include "racing/zel/src/gfx/texture/PaletteVariant.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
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

constexpr std::uint32_t kPaletteResource = datFourCC('P', 'A', 'L', '0');

// Reads the palette of the name: its "PAL0" resource (a palette file's bytes) when a name index
// lists one, else its ".pal" file in the texture folder. False, silently, when there is neither;
// false with a report when the one there does not read as a palette.
bool ReadPaletteOf(const char* name, gfxPaletteFile* read)
{
    std::uint32_t size = 0;
    if (const void* bytes = datResourceIndex::Find(name, kPaletteResource, &size))
        return gfxReadPaletteBytes(bytes, size, name, read);
    gfxTextureFile file(name, "pal");
    return file && gfxReadPaletteFile(file.stream(), name, read);
}

// The palette as read, made with the base palette's entry count; one reference for the caller.
gfxTexturePalette* MakePalette(const gfxPaletteFile& read, int entryCount)
{
    gfxTexturePalette* palette = gfxCreatePalette(entryCount);
    if (!palette)
        return nullptr;
    for (int i = 0; i < read.count && i < entryCount; ++i) {
        const std::uint8_t* e = read.entries[i];
        const bool clear = read.versionHigh == 3 && i == 0 && e[0] == 0 && e[1] == 0 && e[2] == 0;
        const std::uint8_t alpha = read.versionHigh == 3 ? (clear ? 0 : 255) : e[3];
        gfxSetPaletteEntry(palette, i, (coreLoadU32(e) & 0xFFFFFFu) | std::uint32_t(alpha) << 24);
    }
    gfxUploadPalette(palette);
    return palette;
}

} // namespace

gfxTexture* gfxGetPaletteVariant(const char* name, bool wantMipmaps)
{
    // The palette is read, and so checked, before anything else: a name whose palette does not
    // read is no variant, whatever its base texture.
    gfxPaletteFile read;
    if (!ReadPaletteOf(name, &read))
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
        // The base texture itself, with the look-up's reference for the caller. The variant
        // name's table entry holds none of its own: a reference there would outlive every
        // caller and keep the texture (and the layer heap it lives in) past its owners. The
        // texture's destruction removes every name that leads to it.
        return texture;
    }
    gfxTexturePalette* palette = MakePalette(read, texture->palette->entryCount);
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
