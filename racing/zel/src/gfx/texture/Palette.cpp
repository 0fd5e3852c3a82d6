/*
 * Manages device palettes and reads RIFF palette files. Creating a palette takes a number from a
 * shared bitmap, and the last Release gives it back. Entries live in the palette object and reach
 * the device only when gfxUploadPalette runs, which gfxCopyPalette does itself but
 * gfxSetPaletteEntry does not. The file half fills a gfxPaletteFile, and a block in memory is
 * wrapped in a stream to go through the same checks.
 */
#include "racing/zel/src/gfx/texture/Palette.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One bit for each number, set while a palette holds it.
std::uint32_t g_used[gfxTexturePalette::kNumbers / 32];

int TakeNumber()
{
    for (int word = 0; word < gfxTexturePalette::kNumbers / 32; ++word) {
        if (g_used[word] == 0xFFFFFFFFu)
            continue;
        // The lowest clear bit is the lowest free number: with word 1 holding 0x7 and word 0 full,
        // bit 3 gives 35. Full words must be skipped first, since __builtin_ctz is undefined for
        // 0.
        const int bit = __builtin_ctz(~g_used[word]);
        g_used[word] |= 1u << bit;
        return word * 32 + bit;
    }
    return -1;
}

void GiveNumber(int number)
{
    if (number >= 0 && number < gfxTexturePalette::kNumbers)
        g_used[number / 32] &= ~(1u << (number % 32));
}

} // namespace

gfxTexturePalette* gfxCreatePalette(int entryCount)
{
    if (entryCount != 16 && entryCount != 256)
        return nullptr;
    // The number is taken before the object is made, so a failed allocation has to hand it back.
    const int number = TakeNumber();
    if (number < 0) {
        coreErrorf("gfxCreatePalette - all %d palette numbers are in use", gfxTexturePalette::kNumbers);
        return nullptr;
    }
    auto* palette = new ("texpal.c", 70) gfxTexturePalette;
    if (!palette) {
        GiveNumber(number);
        return nullptr;
    }
    palette->entryCount = std::uint16_t(entryCount);
    palette->number = number;
    return palette;
}

void gfxTexturePalette::Release()
{
    if (--refCount > 0)
        return;
    GiveNumber(number);
    delete this;
}

void gfxTexturePalette::RelocateResource(const datResourceInfo& resource)
{
    // The result is dropped: the resource is read here only so that damage is reported as it
    // loads.
    gfxPaletteFile read;
    gfxReadPaletteBytes(resource.address, resource.size, "PAL0 resource", &read);
}

void gfxSetPaletteEntry(gfxTexturePalette* palette, int index, std::uint32_t colour)
{
    // The limit is the size of the table, not entryCount, so a 16-entry palette also accepts
    // indices from 16 up.
    if (index >= 0 && index < 256)
        std::memcpy(palette->entries[index], &colour, 4);
}

void gfxUploadPalette(const gfxTexturePalette* palette)
{
    if (IDirect3DDevice9* device = PIPE.Device()) {
        PALETTEENTRY entries[256];
        // SetPaletteEntries takes 256 entries whatever the palette's count; for a 16-entry palette
        // the rest are normally the zeros it began with.
        std::memcpy(entries, palette->entries, sizeof entries);
        device->SetPaletteEntries(UINT(palette->number), entries);
    }
}

void gfxCopyPalette(gfxTexturePalette* palette, const std::uint8_t* colours)
{
    std::memcpy(palette->entries, colours, std::size_t(palette->entryCount) * 4);
    gfxUploadPalette(palette);
}

int gfxPaletteNumbersInUse()
{
    int count = 0;
    for (std::uint32_t word : g_used)
        count += __builtin_popcount(word);
    return count;
}

bool gfxReadPaletteFile(Stream* stream, const char* name, gfxPaletteFile* out)
{
    coreLittleEndianReader in(stream);
    char riff[4], form[4], data[4];
    in.Bytes(riff, 4);
    in.U32();
    in.Bytes(form, 4);
    in.Bytes(data, 4);
    in.U32();
    in.U8();
    // The output is written before the checks, so it means something only when the function
    // returns true.
    out->versionHigh = in.U8();
    out->count = in.U16();
    if (in.Failed() || std::memcmp(riff, "RIFF", 4) != 0) {
        coreErrorf("%s - not a RIFF PAL file", name);
        return false;
    }
    if (std::memcmp(form, "PAL ", 4) != 0) {
        coreErrorf("%s - not a PAL file (form not PAL)", name);
        return false;
    }
    if (std::memcmp(data, "data", 4) != 0) {
        coreErrorf("%s - not a PAL file (no data chunk)", name);
        return false;
    }
    // Must come before the entries are read, as they go straight into a table of 256.
    if (out->count > 256) {
        coreErrorf("%s - a palette holds at most 256 entries, not %d", name, out->count);
        return false;
    }
    if (!in.Bytes(out->entries, 4 * out->count)) {
        coreErrorf("%s - cut short", name);
        return false;
    }
    return true;
}

bool gfxReadPaletteBytes(const void* bytes, std::uint32_t size, const char* name, gfxPaletteFile* out)
{
    // The stream only reads: it never writes to or frees the block.
    const int length = int(std::min<std::uint32_t>(size, INT32_MAX));
    // Null bytes give false without a report, unlike a block that is read and found bad.
    Stream* stream = bytes ? Stream::OpenMemory(const_cast<void*>(bytes), length, false) : nullptr;
    if (!stream)
        return false;
    const bool ok = gfxReadPaletteFile(stream, name, out);
    stream->Close();
    return ok;
}
