/*
 * Fills the shared colour tables and holds the 5-5-5 packer, the 5-6-5 span blend and the byte
 * fill. Running BuildBlitScaleTables also switches the packers from shifts to table sums, and the
 * two paths can differ: a 5-bit channel of 4 packs to 1 by shifts but to 0 by table. Colours
 * packed before and after the build are therefore not always equal.
 */
#include "rpg/graphics2d/blits/BlitTables.h"

#include <algorithm>
#include <cstring>

const std::uint32_t Expand5To8[32] = {
    0,   8,   16,  25,  33,  41,  49,  58,  66,  74,  82,  91,  99,  107, 115, 123,
    132, 140, 148, 156, 165, 173, 181, 189, 197, 206, 214, 222, 230, 239, 247, 255,
};

// Entry i is i x 255 / 63 rounded to nearest: entry 11 is 44.52, hence 45.
const std::uint32_t Expand6To8[64] = {
    0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  45,  49,  53,  57,  61,
    65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
    130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
    194, 198, 202, 206, 210, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255,
};

std::uint32_t BlueScaleTable[256];
std::uint32_t Green555ScaleTable[256];
std::uint32_t Red555ScaleTable[256];
std::uint32_t Green565ScaleTable[256];
std::uint32_t Red565ScaleTable[256];
std::uint32_t BlendScaleTable[256][256];
std::uint32_t OpacityLevelTable[256];
// Row 255 maps each byte to itself once built; until then it reads as zeros.
const std::uint32_t* CurrentBlendRow = BlendScaleTable[255];

void BuildBlitScaleTables()
{
    // The factors are held in single precision and the products taken in double, so the
    // rounding points are those of the stored tables (c5(4) is 0, not 1).
    const double factor5 = static_cast<float>(31.0 / 255.0);
    const double factor6 = static_cast<float>(63.0 / 255.0);
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Adding 0.5 before the cut rounds to nearest: 128 gives 16.06, so 16.
        // AreBlitScaleTablesBuilt relies on that entry being nonzero.
        const auto c5 = static_cast<std::uint32_t>(i * factor5 + 0.5);
        const auto c6 = static_cast<std::uint32_t>(i * factor6 + 0.5);
        BlueScaleTable[i]     = c5;
        Green555ScaleTable[i] = c5 << 5;
        Red555ScaleTable[i]   = c5 << 10;
        Green565ScaleTable[i] = c6 << 5;
        Red565ScaleTable[i]   = c5 << 11;
    }
    for (std::uint32_t o = 0; o < 256; ++o)
        for (std::uint32_t a = 0; a < 256; ++a)
            BlendScaleTable[o][a] = a * o / 255;
    // Entry 128 becomes 5 - 768 / 256 = 2, so a zero there means the table is still unfilled.
    if (OpacityLevelTable[128] == 0)
        for (std::uint32_t o = 0; o < 256; ++o)
            OpacityLevelTable[o] = 5 - (6 * o) / 256;
}

std::uint16_t PackRGB555(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    // The masks keep the indices inside the tables, so a channel of 256 counts as 0 here, while
    // the shift path caps it at 31.
    if (AreBlitScaleTablesBuilt())
        return static_cast<std::uint16_t>(Red555ScaleTable[red & 0xFF] + Green555ScaleTable[green & 0xFF] +
                                          BlueScaleTable[blue & 0xFF]);
    // The cap is needed from 252 up, where (252 + 4) >> 3 is already 32 and would spill into the
    // next field.
    const std::uint32_t r = std::min<std::uint32_t>(31, (red + 4) >> 3);
    const std::uint32_t g = std::min<std::uint32_t>(31, (green + 4) >> 3);
    const std::uint32_t b = std::min<std::uint32_t>(31, (blue + 4) >> 3);
    return static_cast<std::uint16_t>((r * 32 + g) * 32 + b);
}

void BlendSpan565(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count, std::uint32_t alpha)
{
    // A size_t index keeps the addresses affine, which the vectoriser needs.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t d, s;
        std::memcpy(&d, dest + 2 * i, 2);
        std::memcpy(&s, source + 2 * i, 2);
        const std::uint16_t blended = BlendPixel565(d, s, alpha);
        std::memcpy(dest + 2 * i, &blended, 2);
    }
}

void FillBytesPattern(void* dest, std::uint32_t pattern, std::uint32_t count)
{
    const auto value = static_cast<std::uint8_t>(pattern);
    auto*      p     = static_cast<std::uint8_t*>(dest);
    // The count is tested first, so a short span may end before alignment is reached. Ten bytes
    // from an address one short of alignment go as 1 single, two patterns and 1 single.
    while (count > 0 && (reinterpret_cast<std::uintptr_t>(p) & 3) != 0) {
        *p++ = value;
        --count;
    }
    for (; count >= 4; count -= 4, p += 4)
        std::memcpy(p, &pattern, 4);
    while (count-- > 0)
        *p++ = value;
}
