// The engine's ".tex" files: a 14-byte header (width, height, pixel type, stored level count,
// two unused bytes, the flag word in two halves), a palette for the paletted types (blue,
// green, red, alpha entries) and the levels, largest first, bottom row first.

#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"

#include <cstring>
#include <vector>

namespace {

struct TexType {
    int storedBits;      // per pixel in the file
    int paletteEntries;  // read from the file
    int palettedFormat;  // with 8-bit paletted textures
    int plainFormat;     // without them
};

// Pixel types 0 to 26; a zero stored size marks an unsupported type.
const TexType kTypes[27] = {
    {}, {8, 256, gfxImage::kP8, gfxImage::kRGB24}, {}, {}, {}, {},
    {16, 0, gfxImage::kARGB1555, gfxImage::kARGB1555}, {},
    {8, 0, gfxImage::kP8, gfxImage::kRGB24}, {8, 0, gfxImage::kP8, gfxImage::kRGBA32},
    {16, 0, gfxImage::kRGBA32, gfxImage::kRGBA32}, {8, 0, gfxImage::kP8, gfxImage::kRGBA32}, {}, {},
    {8, 256, gfxImage::kP8, gfxImage::kRGBA32}, {4, 16, gfxImage::kP8, gfxImage::kRGB24},
    {4, 16, gfxImage::kP8, gfxImage::kRGBA32}, {24, 0, gfxImage::kRGB24, gfxImage::kRGB24},
    {32, 0, gfxImage::kRGBA32, gfxImage::kRGBA32}, {16, 0, gfxImage::kD16, gfxImage::kD16},
    {24, 0, gfxImage::kD24X8, gfxImage::kD24X8}, {32, 0, gfxImage::kD32, gfxImage::kD32},
    {4, 0, gfxImage::kDXT1, gfxImage::kDXT1}, {}, {8, 0, gfxImage::kDXT3, gfxImage::kDXT3}, {},
    {8, 0, gfxImage::kDXT5, gfxImage::kDXT5},
};

// The palette every index of a type goes through: the file's (with 240 opaque black entries
// after the 16 of a 4-bit type) or the type's own.
void FillPalette(int type, std::uint8_t (*palette)[4])
{
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* e = palette[i];
        switch (type) {
        case 8: e[0] = e[1] = e[2] = std::uint8_t(i); e[3] = 255; break;
        case 9: e[0] = e[1] = e[2] = std::uint8_t((i & 15) * 17); e[3] = std::uint8_t((i >> 4) * 17); break;
        case 11: e[0] = e[1] = e[2] = 255; e[3] = std::uint8_t(i); break;
        case 15:
        case 16:
            if (i >= 16) {
                e[0] = e[1] = e[2] = 0;
                e[3] = 255;
            }
            break;
        default: break;
        }
    }
}

// One level: the stored pixels turned into the image level's format.
void ConvertLevel(int type, const std::uint8_t* in, gfxImage* level, const std::uint8_t (*palette)[4])
{
    const int pixels = level->width * level->height;
    std::uint8_t* out = level->pixels;
    const TexType& t = kTypes[type];
    if (t.paletteEntries == 0 && type != 8 && type != 9 && type != 11 && type != 10 && type != 6) {
        std::memcpy(out, in, std::size_t(level->stride) * level->height);
        return;
    }
    const int outBytes = gfxImage::BitsPerPixel(level->format) / 8;
    for (int p = 0; p < pixels; ++p, out += outBytes) {
        if (type == 6) {
            const int v = coreLoadU16(in + 2 * p);
            coreStoreU16(out, std::uint16_t((v & 0x83E0) | (v & 0x1F) << 10 | (v >> 10 & 0x1F)));
            continue;
        }
        if (type == 10) {
            out[0] = out[1] = out[2] = in[2 * p + 1];
            out[3] = in[2 * p];
            continue;
        }
        const int index = t.storedBits == 4 ? (p & 1 ? in[p / 2] >> 4 : in[p / 2] & 15) : in[p];
        if (level->format == gfxImage::kP8)
            out[0] = std::uint8_t(index);
        else
            std::memcpy(out, palette[index], std::size_t(outBytes));
    }
}

} // namespace

gfxImage* gfxLoadTex(const char* name, bool wantMipmaps)
{
    gfxTextureFile file(name, "tex");
    if (!file)
        return nullptr;
    coreLittleEndianReader in(file.stream());
    const int width = in.U16(), height = in.U16(), type = in.U16(), storedLevels = in.U16();
    in.Skip(2);
    const std::uint32_t flags = in.U32();
    if (in.Failed()) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    if (type > 26 || kTypes[type].storedBits == 0) {
        coreErrorf("'%s' uses an unsupported .tex type: %d", name, type);
        return nullptr;
    }
    const TexType& t = kTypes[type];
    std::uint8_t palette[256][4] = {};
    for (int i = 0; i < t.paletteEntries; ++i) {
        std::uint8_t bgra[4];
        in.Bytes(bgra, 4);
        palette[i][0] = bgra[2];
        palette[i][1] = bgra[1];
        palette[i][2] = bgra[0];
        palette[i][3] = bgra[3];
    }
    FillPalette(type, palette);
    // The top level is always stored: a count of 0 must not let a huge image through the size
    // check below with nothing read into it.
    const int levels = wantMipmaps && storedLevels > 1 ? storedLevels : 1;
    // The levels must lie in the file before anything is made for them.
    std::int64_t needed = 0;
    for (int i = 0, w = width, h = height; i < levels && w > 0 && h > 0; ++i, w /= 2, h /= 2) {
        needed += (std::int64_t(w) * h * t.storedBits + 7) / 8;
        if (w < 2 || h < 2)
            break;
    }
    if (!in.Holds(needed)) {
        coreErrorf("'%s' is cut short", name);
        return nullptr;
    }
    const int format = gfxPalettedTextures() ? t.palettedFormat : t.plainFormat;
    gfxImage* image = gfxImage::Create(width, height, format, levels - 1);
    if (!image)
        return nullptr;
    if (image->palette)
        std::memcpy(image->palette, palette, sizeof palette);
    std::vector<std::uint8_t> stored;
    int level = 0;
    for (gfxImage* l = image; l && level < levels; l = l->next, ++level) {
        stored.resize(std::size_t((std::int64_t(l->width) * l->height * t.storedBits + 7) / 8));
        if (!in.Bytes(stored.data(), int(stored.size()))) {
            coreErrorf("'%s' is cut short", name);
            image->Release();
            return nullptr;
        }
        ConvertLevel(type, stored.data(), l, palette);
    }
    for (gfxImage* l = image; l; l = l->next)
        l->textureFlags = flags;
    return image;
}
