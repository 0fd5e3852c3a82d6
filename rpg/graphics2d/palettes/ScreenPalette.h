#pragma once
// The program-wide tables of the 8-bit screen palette: the palette itself, its inverse colour
// tables, the two mix tables, the palette packed to 16-bit pixels, its darkened indices and its
// channel bytes. They hold no data until the 8-bit set-up (or a screen palette change) fills them;
// users of a table that may be empty check its data first. Main thread only.

#include "rpg/graphics2d/palettes/Palette.h"

#include <cstdint>

// The screen palette (format 1); null data when no 8-bit palette is set.
CPalette* GetScreenPalette();

extern CPalette ScreenInverseColorTable;    // format 5: 15-bit colour -> screen palette index
extern CPalette ScreenInverseColorTable16;  // format 7: 16-bit 5-6-5 colour -> screen palette index
extern CPalette Blend20Table;               // format 4: 20 % of the first index over the second
extern CPalette Blend40Table;               // format 4: 40 % of the first index over the second

// The screen palette packed to pixels (low 16 bits used); entry 0 is 0, and a black entry packs
// as blue 8 so that only index 0 is the transparent pixel 0.
extern std::uint32_t Palette555Pixels[256];
extern std::uint32_t Palette565Pixels[256];
void BuildPalettePixelTables(const CPalette& palette);

// Per palette index: the index of its colour darkened to 80, 60, 40 and 20 %, shifted left by 8.
extern std::uint32_t DarkenedIndexTables[4][256];
// Per palette index: its red, green and blue bytes.
extern std::uint32_t PaletteRedTable[256];
extern std::uint32_t PaletteGreenTable[256];
extern std::uint32_t PaletteBlueTable[256];
// Fills the darkened-index tables (through the 15-bit inverse table) and the channel tables.
void BuildPaletteIndexTables(const CPalette& palette);

// The 8-bit set-up of the screen tables from the game palette's colours (format 1), with their
// cache files "Cache/<folder>-<name>.pal" (the palette) and "Cache/<folder>" + a suffix for each
// derived table ("-InvColorTable15.pal", "-InvColorTable16.pal", "-Alpha20_80.pal",
// "-Alpha40_60.pal"; files hold the table's bytes without a header). When the cached palette is
// missing or differs from imagePalette, every derived file (the effect blit types' ones too) is
// deleted and the palette cached again; then the screen palette is set and each derived table is
// read from its file, or built and written when the file does not open.
void InitPaletteTables(const char* folder, const char* name, const CPalette& imagePalette);

// The start-up step that fills the shared tables before anything is drawn. With a configured
// screen depth ("Screen Bit Depth", default 16) of 8 it reads the game palette's colours from the
// 8-bit BMP folder + name + ".bmp" (the two joined as they stand) and runs InitPaletteTables; a
// palette image that cannot be read is fatal (error box, exit code -1). In every mode it then
// builds the channel scale and opacity tables (BuildBlitScaleTables).
void InitBlitColorTables(const char* folder, const char* name);
