/*
 * Builds, edits and frees chains of mip levels in main memory. Create allocates the levels
 * recursively, largest first, and on the way back makes each level borrow the palette of the one
 * below, so the last level owns it; Destroy and HalveInPlace depend on that. Flipping and halving
 * reuse the pixel buffer, while Scale and Convert fill a new one and then swap it in.
 * GenerateMipmaps needs the first level filled, as it derives the others from it.
 */
#include "racing/zel/src/gfx/image/Image.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

#include <cstring>
#include <algorithm>

namespace {

// Gives 0 for the 4-bit formats (4 / 8), and HalveInPlace then moves no pixels.
int BytesPerPixel(int format) { return gfxImage::BitsPerPixel(format) / 8; }

int PaletteBytes(int format) { return format == gfxImage::kP8 ? 1024 : format == gfxImage::kP4 ? 64 : 0; }

// The block is zeroed. A request for 0 bytes becomes 1: a level one pixel wide at 4 bits has a
// stride of 1 * 4 / 8 = 0, and Create takes null pixels as a failure.
std::uint8_t* Allocate(std::size_t bytes, int line)
{
    auto* block = static_cast<std::uint8_t*>(memAllocate(bytes ? bytes : 1, "image.c", line));
    if (block)
        std::memset(block, 0, bytes ? bytes : 1);
    return block;
}

} // namespace

int gfxImage::BitsPerPixel(int format)
{
    static const int bits[17] = {0, 32, 24, 16, 16, 8, 4, 32, 24, 16, 4, 8, 8, 16, 8, 8, 8};
    return format >= 1 && format <= 16 ? bits[format] : 0;
}

gfxImage* gfxImage::Create(int width, int height, int format, int extraLevels)
{
    if (BitsPerPixel(format) == 0 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return nullptr;
    auto* image = new ("image.c", 40) gfxImage;
    if (!image)
        return nullptr;
    image->width = std::uint16_t(width);
    image->height = std::uint16_t(height);
    image->stride = std::uint32_t(width * BitsPerPixel(format) / 8);
    image->format = std::uint8_t(format);
    image->pixels = Allocate(std::size_t(image->stride) * height, 48);
    if (!image->pixels) {
        delete image;
        return nullptr;
    }
    if (const int paletteBytes = PaletteBytes(format))
        image->palette = Allocate(std::size_t(paletteBytes), 50);
    // A level with a side of 1 gets no successor: 256 x 64 runs down to 4 x 1. A negative count
    // never meets the zero test, so it too yields the longest chain.
    if (extraLevels != 0 && width >= 2 && height >= 2) {
        image->next = Create(width / 2, height / 2, format, extraLevels - 1);
        // The inner call has already settled on the smallest level's palette, so the pointer
        // passes up one level at a time. If the smaller level could not be made, this one keeps
        // its own palette and owns it.
        if (image->next && image->palette) {
            memFree(image->palette);
            image->palette = image->next->palette;
        }
    }
    return image;
}

void gfxImage::Release()
{
    if (--refCount > 0)
        return;
    Destroy();
    delete this;
}

void gfxImage::Destroy()
{
    memFree(pixels);
    pixels = nullptr;
    // A level with a next merely borrows the palette; the last one frees it.
    if (!next && palette)
        memFree(palette);
    palette = nullptr;
    if (next)
        next->Release();
    next = nullptr;
}

void gfxImage::SetOrientation(int value, bool wholeChain)
{
    for (gfxImage* level = this; level; level = wholeChain ? level->next : nullptr)
        level->orientation = std::uint8_t(value);
}

void gfxImage::FlipVertical()
{
    // With an odd height the middle row stays: of 5 rows, 0 and 4 swap, then 1 and 3. The
    // orientation field is left to the caller.
    for (int row = 0; row < height / 2; ++row)
        std::swap_ranges(pixels + std::size_t(row) * stride, pixels + std::size_t(row + 1) * stride,
                         pixels + std::size_t(height - 1 - row) * stride);
}

void gfxImage::HalveInPlace()
{
    for (gfxImage* level = this; level; level = level->next) {
        const int bytes = BytesPerPixel(level->format);
        // Saved before stride is overwritten, as the source rows still lie at the old spacing.
        const std::size_t oldStride = level->stride;
        level->width = std::uint16_t(level->width / 2);
        level->height = std::uint16_t(level->height / 2);
        level->stride = std::uint32_t(level->width * BitsPerPixel(level->format) / 8);
        // Keeps every second pixel of every second row: (1, 1) comes from (2, 2). The target lies
        // at or before its source, so going forward overwrites no pixel still to be read.
        if (bytes > 0)
            for (int y = 0; y < level->height; ++y)
                for (int x = 0; x < level->width; ++x)
                    std::memmove(level->pixels + std::size_t(y) * level->stride + std::size_t(x) * bytes,
                                 level->pixels + std::size_t(2 * y) * oldStride + std::size_t(2 * x) * bytes, bytes);
        gfxImage* after = level->next;
        // A side of 1 would halve to 0, so the next level is checked before its turn. Unlinking it
        // makes level the last, through which Destroy frees the palette.
        if (after && (after->width <= 1 || after->height <= 1)) {
            // The level that would vanish goes; its palette is the chain's and stays.
            memFree(after->pixels);
            after->pixels = nullptr;
            level->next = after->next;
            after->next = nullptr;
            after->palette = nullptr;
            delete after;
            break;
        }
    }
}

void gfxImage::GenerateMipmaps()
{
    if (format == kP8 || format == kP4) {
        coreErrorf("gfxImage::GenerateMipmaps - Can't autogenerate palettized texture mipmaps yet.");
        return;
    }
    if (format == kDXT1) {
        coreErrorf("gfxImage::GenerateMipmaps - Can't autogenerate comp texture mipmaps yet.");
        return;
    }
    const int bytes = BytesPerPixel(format);
    // Each level is averaged from the one above it, byte by byte over 2 x 2 pixels, dropping the
    // remainder: 10, 20, 30 and 41 give 101 >> 2 = 25. At a width of 5 the smaller level has 2
    // columns, and column 4 is not read.
    for (gfxImage* level = this; level->next; level = level->next) {
        gfxImage& small = *level->next;
        for (int y = 0; y < small.height; ++y) {
            const std::uint8_t* top = level->pixels + std::size_t(2 * y) * level->stride;
            const std::uint8_t* bottom = top + level->stride;
            // The smaller level's own stride: half this one's would overrun it for an odd width.
            std::uint8_t* out = small.pixels + std::size_t(y) * small.stride;
            for (int x = 0; x < small.width; ++x)
                for (int b = 0; b < bytes; ++b) {
                    const int left = 2 * x * bytes + b, right = left + bytes;
                    out[x * bytes + b] = std::uint8_t((top[left] + top[right] + bottom[left] + bottom[right]) >> 2);
                }
        }
    }
}

void gfxImage::Scale(int newWidth, int newHeight)
{
    if (format != kRGBA32 && format != kRGB24 && format != kD16) {
        coreErrorf("gfxImage::Scale - Only 24 bit and 32 bit images are handled.");
        return;
    }
    // Both sides need two samples to interpolate between, before and after.
    if (newWidth < 2 || newHeight < 2 || width < 2 || height < 2 || newWidth > 0xFFFF || newHeight > 0xFFFF) {
        coreErrorf("gfxImage::Scale - cannot scale %dx%d to %dx%d", width, height, newWidth, newHeight);
        return;
    }
    const int bytes = BytesPerPixel(format);
    // Positions are fixed point with 15 fraction bits. Taking 1 off the step keeps the last sample
    // short of the last column, so that it has a right neighbour: 4 to 2 pixels gives 3 * 32768 -
    // 1 = 98303, which is column 2 with fraction 32767, blending columns 2 and 3.
    const int stepX = ((width - 1) * 32768) / (newWidth - 1) - 1;
    const int stepY = ((height - 1) * 32768) / (newHeight - 1) - 1;
    const int newStride = newWidth * bytes;
    std::uint8_t* scaled = Allocate(std::size_t(newStride) * newHeight, 180);
    if (!scaled)
        return;
    for (int j = 0; j < newHeight; ++j) {
        const int y = j * stepY, fy = y & 32767;
        const std::uint8_t* row = pixels + std::size_t(y >> 15) * stride;
        for (int i = 0; i < newWidth; ++i) {
            const int x = i * stepX, fx = x & 32767;
            // The weights are rounded down, so the four add up to at most 32768 and the blend
            // cannot exceed its largest sample.
            const int w00 = int((std::int64_t(32768 - fx) * (32768 - fy)) >> 15);
            const int w10 = int((std::int64_t(fx) * (32768 - fy)) >> 15);
            const int w01 = int((std::int64_t(32768 - fx) * fy) >> 15);
            const int w11 = int((std::int64_t(fx) * fy) >> 15);
            const std::uint8_t* p00 = row + std::size_t(x >> 15) * bytes;
            const std::uint8_t* p01 = p00 + stride;
            std::uint8_t* out = scaled + std::size_t(j) * newStride + std::size_t(i) * bytes;
            // Depth is blended as whole 16-bit values; blending the two bytes apart would lose the
            // carry between them.
            if (format == kD16) {
                std::uint16_t v[4];
                std::memcpy(&v[0], p00, 2);
                std::memcpy(&v[1], p00 + 2, 2);
                std::memcpy(&v[2], p01, 2);
                std::memcpy(&v[3], p01 + 2, 2);
                const auto value = std::uint16_t((std::int64_t(v[0]) * w00 + std::int64_t(v[1]) * w10 +
                                                  std::int64_t(v[2]) * w01 + std::int64_t(v[3]) * w11) >> 15);
                std::memcpy(out, &value, 2);
                continue;
            }
            for (int b = 0; b < bytes; ++b)
                out[b] = std::uint8_t((std::int64_t(p00[b]) * w00 + std::int64_t(p00[b + bytes]) * w10 +
                                       std::int64_t(p01[b]) * w01 + std::int64_t(p01[b + bytes]) * w11) >> 15);
        }
    }
    // The old pixels go once the new ones are complete, so a failed allocation leaves the image as
    // it was.
    memFree(pixels);
    pixels = scaled;
    width = std::uint16_t(newWidth);
    height = std::uint16_t(newHeight);
    stride = std::uint32_t(newStride);
}

void gfxImage::Convert(int newFormat, bool multiplyByAlpha)
{
    if (format == newFormat || (newFormat != kRGB24 && newFormat != kRGBA32))
        return;
    // Kept apart because a converted level drops its pointer while later levels still look up
    // colours in the same block.
    std::uint8_t* sharedPalette = palette;
    bool first = true;
    for (gfxImage* level = this; level && level->format != newFormat; level = level->next) {
        if ((level->format != kP8 && level->format != kP4) || !sharedPalette)
            break;
        const int bytes = newFormat == kRGB24 ? 3 : 4;
        std::uint8_t* converted = Allocate(std::size_t(level->width) * level->height * bytes, 240);
        if (!converted)
            break;
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) {
                const std::uint8_t* row = level->pixels + std::size_t(y) * level->stride;
                // The low half of a 4-bit pair is the left pixel: 0x21 gives index 1, then 2.
                const int index = level->format == kP8 ? row[x] : (x & 1 ? row[x / 2] >> 4 : row[x / 2] & 15);
                const std::uint8_t* entry = sharedPalette + 4 * index;
                std::uint8_t* out = converted + (std::size_t(y) * level->width + x) * bytes;
                if (bytes == 4) {
                    std::memcpy(out, entry, 4);
                } else if (multiplyByAlpha && first) {
                    // Truncated: 200 at alpha 128 becomes 25600 / 255 = 100.
                    for (int c = 0; c < 3; ++c)
                        out[c] = std::uint8_t(entry[c] * entry[3] / 255);
                } else {
                    std::memcpy(out, entry, 3);
                }
            }
        memFree(level->pixels);
        level->pixels = converted;
        level->format = std::uint8_t(newFormat);
        level->stride = std::uint32_t(level->width * bytes);
        level->palette = nullptr;
        first = false;
    }
    if (palette == nullptr && sharedPalette)
        memFree(sharedPalette);
}
