#pragma once
// BlitTables: the colour tables that every blit type, fill and line shares, and the pixel packers.
//
// Pixel formats: 16-bit pixels are R5 G6 B5 (red in bits 11-15); 24-bit pixels are the bytes
// blue, green, red; 32-bit pixels blue, green, red, alpha (255 opaque).
//
// The expansion tables are constant. The channel scale tables, the opacity scale table and the
// opacity level table are filled once at start-up by BuildBlitScaleTables, before anything is
// drawn; until then the packers use their shift formulas. CurrentBlendRow is one process-wide
// pointer that a drawing routine with an opacity below 1.0 sets before its first blend; it is
// main-thread state, not re-entrant.

#include <algorithm>
#include <cstdint>
#include <cstring>

// 5- and 6-bit channels widened to 8 bits (entry i = round(i x 255 / 31), except entry 11 = 91).
extern const std::uint32_t Expand5To8[32];
extern const std::uint32_t Expand6To8[64];

// Unaligned 16-bit pixels in a byte buffer (only the low 16 bits of v are stored).
inline std::uint32_t LoadPixel16(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void StorePixel16(std::uint8_t* p, std::uint32_t v)
{
    const auto value = static_cast<std::uint16_t>(v);
    std::memcpy(p, &value, 2);
}
// Writes the 8-bit expansion of a 5-6-5 pixel as blue, green, red.
inline void ExpandPixel565(std::uint32_t p, std::uint8_t* out)
{
    out[0] = static_cast<std::uint8_t>(Expand5To8[p & 31]);
    out[1] = static_cast<std::uint8_t>(Expand6To8[(p >> 5) & 63]);
    out[2] = static_cast<std::uint8_t>(Expand5To8[(p >> 11) & 31]);
}

// Channel scale tables: a byte channel to its field in a packed pixel.
extern std::uint32_t BlueScaleTable[256];     // c5(i)
extern std::uint32_t Green555ScaleTable[256]; // c5(i) << 5
extern std::uint32_t Red555ScaleTable[256];   // c5(i) << 10
extern std::uint32_t Green565ScaleTable[256]; // c6(i) << 5
extern std::uint32_t Red565ScaleTable[256];   // c5(i) << 11

// Row o, entry a = floor(a x o / 255): the weight of a byte a under the opacity byte o.
extern std::uint32_t BlendScaleTable[256][256];
// Opacity byte -> level 0 (opaque) .. 5 (invisible): 5 - floor(6 x o / 256).
extern std::uint32_t OpacityLevelTable[256];
// The BlendScaleTable row of the opacity byte of the blit in progress.
extern const std::uint32_t* CurrentBlendRow;

// Fills the channel scale tables, the opacity scale table and (once) the opacity level table.
void BuildBlitScaleTables();
// True once BuildBlitScaleTables has run (the packers then sum table entries).
inline bool AreBlitScaleTablesBuilt()
{
    return BlueScaleTable[128] != 0;
}

// The 16-bit 5-6-5 pixel of a colour: table sums once the scale tables exist, else each channel
// rounded to its nearest level ((c + 4) >> 3, (g + 2) >> 2), capped. Inline: image conversion
// packs every pixel.
inline std::uint16_t PackRGB565(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    if (AreBlitScaleTablesBuilt())
        return static_cast<std::uint16_t>(Red565ScaleTable[red & 0xFF] + Green565ScaleTable[green & 0xFF] +
                                          BlueScaleTable[blue & 0xFF]);
    const std::uint32_t r = std::min<std::uint32_t>(31, (red + 4) >> 3);
    const std::uint32_t g = std::min<std::uint32_t>(63, (green + 2) >> 2);
    const std::uint32_t b = std::min<std::uint32_t>(31, (blue + 4) >> 3);
    return static_cast<std::uint16_t>((r * 64 + g) * 32 + b);
}
// The 15-bit 5-5-5 value of a colour (index into the 15-bit inverse colour table).
std::uint16_t PackRGB555(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// The 5-6-5 cross-fade of d towards s with weight alpha (0..255): each 5-bit field moves by
// floor((s - d) x (alpha >> 3) / 32), green by floor((s - d) x (alpha >> 2) / 64).
// At 255 this is not a copy (0 towards 31 gives 30). Only the low 16 bits of dest and source
// count.
//
// Every step fits 16 bits (|s - d| x weight is at most 63 x 63), so the sums are done in 16-bit
// lanes; inline, a loop over pixels then vectorises eight pixels to a 128-bit register.
inline std::uint16_t BlendPixel565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha)
{
    using Lane    = std::int16_t;
    const auto d  = static_cast<std::uint16_t>(dest);
    const auto s  = static_cast<std::uint16_t>(source);
    const auto w5 = static_cast<Lane>(alpha >> 3);
    const auto w6 = static_cast<Lane>(alpha >> 2);
    const auto dr = static_cast<Lane>(d >> 11), dg = static_cast<Lane>((d >> 5) & 63), db = static_cast<Lane>(d & 31);
    const auto sr = static_cast<Lane>(s >> 11), sg = static_cast<Lane>((s >> 5) & 63), sb = static_cast<Lane>(s & 31);
    // Arithmetic shifts round towards minus infinity, as the fade requires.
    const auto r = static_cast<Lane>(dr + (static_cast<Lane>((sr - dr) * w5) >> 5));
    const auto g = static_cast<Lane>(dg + (static_cast<Lane>((sg - dg) * w6) >> 6));
    const auto b = static_cast<Lane>(db + (static_cast<Lane>((sb - db) * w5) >> 5));
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}
// BlendPixel565 over count pixels: dest[i] = BlendPixel565(dest[i], source[i], alpha), in order,
// so overlapping spans give the same pixels as one at a time. Pixels need no alignment.
void BlendSpan565(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count, std::uint32_t alpha);

// Writes count bytes: the pattern's low byte singly up to 4-byte alignment, then whole 32-bit
// patterns, then the low byte for the last 0 to 3 bytes. Callers repeat one byte four times
// (BytePattern).
void FillBytesPattern(void* dest, std::uint32_t pattern, std::uint32_t count);
constexpr std::uint32_t BytePattern(std::uint8_t value) { return value * 0x01010101u; }
