/*
 * Holds the shared screen palette and the lookup tables derived from a palette, so drawing code
 * can index by an 8-bit pixel instead of converting colours each time. The two build functions
 * fill separate tables and must run again when the palette changes.
 */
#include "rpg/graphics2d/ScreenPalette.h"

#include "rpg/graphics2d/BlitTables.h"

CPalette* GetScreenPalette()
{
    static CPalette screenPalette;
    return &screenPalette;
}

CPalette ScreenInverseColorTable;
CPalette ScreenInverseColorTable16;
CPalette Blend20Table;
CPalette Blend40Table;

std::uint32_t Palette555Pixels[256];
std::uint32_t Palette565Pixels[256];
std::uint32_t DarkenedIndexTables[4][256];
std::uint32_t PaletteRedTable[256];
std::uint32_t PaletteGreenTable[256];
std::uint32_t PaletteBlueTable[256];

void BuildPalettePixelTables(const CPalette& palette)
{
    // Index 0 is the transparent pixel whatever colour its entry holds, so the loop starts at 1.
    Palette555Pixels[0] = 0;
    Palette565Pixels[0] = 0;
    for (std::uint32_t i = 1; i < 256; ++i) {
        std::uint8_t r, g, b;
        palette.GetEntry(i, &r, &g, &b);
        if (r == 0 && g == 0 && b == 0)
            b = 8;  // black must not pack to the transparent pixel 0
        Palette555Pixels[i] = PackRGB555(r, g, b) & 0xFFFFu;
        Palette565Pixels[i] = PackRGB565(r, g, b) & 0xFFFFu;
    }
}

void BuildPaletteIndexTables(const CPalette& palette)
{
    static constexpr float factors[4] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint8_t r, g, b;
        palette.GetEntry(i, &r, &g, &b);
        for (int f = 0; f < 4; ++f) {
            const auto dr             = static_cast<std::uint32_t>(r * factors[f]);
            const auto dg             = static_cast<std::uint32_t>(g * factors[f]);
            const auto db             = static_cast<std::uint32_t>(b * factors[f]);
            // ScreenInverseColorTable must be ready before this search. A red of 200 is looked up
            // as 160, 120, 80 and 40 across the four tables; a found index 37 is stored as 0x2500,
            // leaving the low byte free.
            DarkenedIndexTables[f][i] = static_cast<std::uint32_t>(
                                            ScreenInverseColorTable.FindNearestIndex(dr, dg, db, 1, 256))
                                        << 8;
        }
        PaletteRedTable[i]   = r;
        PaletteGreenTable[i] = g;
        PaletteBlueTable[i]  = b;
    }
}
