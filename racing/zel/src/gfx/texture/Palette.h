#pragma once
// gfxTexturePalette: a numbered device palette of 256 or 16 entries, shared by reference
// count. Numbers come from a pool of 2048; a palette that finds none free is not made.
// Main thread only.

#include <cstdint>

class Stream;
struct datResourceInfo;

struct gfxTexturePalette {
    static constexpr int kNumbers = 2048;

    std::uint16_t refCount = 1;     // 30000 for a preloaded palette
    std::uint16_t entryCount = 0;
    std::int32_t  number = -1;
    std::uint8_t  entries[256][4] = {};   // red, green, blue, alpha

    void Release();
    // The handler of "PAL0" resources: each is a palette file's bytes (below), which hold no
    // offsets; a damaged one is reported here and refused where it is read.
    static void RelocateResource(const datResourceInfo& resource);
};

// Null when all 2048 numbers are taken or the count is not 16 or 256.
gfxTexturePalette* gfxCreatePalette(int entryCount);
// Colour: red in the low byte, then green, blue, alpha.
void               gfxSetPaletteEntry(gfxTexturePalette* palette, int index, std::uint32_t colour);
void               gfxUploadPalette(const gfxTexturePalette* palette);
// Sets the first entry-count entries from the colours (4 bytes each, red first) and uploads.
void               gfxCopyPalette(gfxTexturePalette* palette, const std::uint8_t* colours);
// Numbers in use (tests).
int                gfxPaletteNumbersInUse();

// A RIFF "PAL " file as read: its version's high byte and its entries (red, green, blue, flags).
struct gfxPaletteFile {
    int          versionHigh = 0;
    int          count = 0;
    std::uint8_t entries[256][4] = {};
};
// Reports a file that is not a RIFF palette, is cut short or holds more than 256 entries.
bool gfxReadPaletteFile(Stream* stream, const char* name, gfxPaletteFile* out);
// The same from `size` bytes in memory (a "PAL0" resource), never reading past them.
bool gfxReadPaletteBytes(const void* bytes, std::uint32_t size, const char* name, gfxPaletteFile* out);
