// Fuzzes the palette files of the 8-bit screen mode: the first byte chooses the reader, the rest
// is the file, handed over as an in-memory device. An even choice reads it as the palette image
// (the colour table of an 8-bit BMP); an odd one loads it as a cached palette table of format 1,
// 5, 7 or 4 (bits 1 and 2). Whatever the bytes, a table holds exactly the file's first bytes and
// the identity bytes after them, a palette image is taken only when it is an 8-bit BMP with a
// whole colour table, and every lookup stays inside its table.
// Inputs up to 256 KiB: palette tables and an 8-bit picture, as the size check below.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/MemoryDevicePath.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/palettes/Palette.h"
#include "rpg/graphics2d/palettes/PaletteHolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::int32_t kCachedFormats[] = {1, 5, 7, 4};
constexpr std::size_t  kBmpColorTable   = 54;  // 14-byte file header, 40-byte info header
constexpr std::size_t  kBmpBitsPerPixel = 28;

// A pseudo path that names a memory device holding the bytes.
CStr PathOver(const std::uint8_t* data, std::size_t size)
{
    auto* file = new CFileBuf;
    file->Write(data, static_cast<int>(size));
    file->Seek(0);
    CStr path;
    MakeDevicePath(file, path, "Fuzz.pal");
    return path;
}

void CheckCachedTable(const std::uint8_t* data, std::size_t size, std::int32_t format)
{
    CPalette table;
    const CStr path = PathOver(data, size);
    if (!table.Load(path.GetCString(), format))
        std::abort();
    const std::size_t tableSize = CPalette::GetFormatSize(format);
    for (std::size_t i = 0; i < tableSize; ++i)
        if (table.GetData()[i] != (i < size ? data[i] : static_cast<std::uint8_t>(i)))
            std::abort();
    // A read of each corner of the colour cube (formats 1, 5 and 7 answer from the table).
    for (std::uint32_t corner = 0; corner < 8; ++corner)
        table.FindNearestIndex(corner & 1 ? 255 : 0, corner & 2 ? 255 : 0, corner & 4 ? 255 : 0, 0, 256);
}

void CheckPaletteImage(const std::uint8_t* data, std::size_t size)
{
    CFrame frame;
    const CStr path = PathOver(data, size);
    const bool taken = frame.LoadBmpPalette(path.GetCString());
    const bool whole = size >= kBmpColorTable + 4 * 256 && data[kBmpBitsPerPixel] == 8 && data[kBmpBitsPerPixel + 1] == 0;
    if (taken != whole)
        std::abort();
    if (!taken)
        return;
    const CPalette& palette = frame.GetPaletteHolder()->GetPalette();
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint8_t red, green, blue;
        palette.GetEntry(i, &red, &green, &blue);
        const std::uint8_t* entry = data + kBmpColorTable + 4 * i;  // blue, green, red, reserved
        if (red != entry[2] || green != entry[1] || blue != entry[0])
            std::abort();
    }
    palette.FindNearestIndex(128, 64, 32, 0, 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    const std::uint8_t choice = data[0];
    if (choice & 1)
        CheckCachedTable(data + 1, size - 1, kCachedFormats[(choice >> 1) & 3]);
    else
        CheckPaletteImage(data + 1, size - 1);
    return 0;
}
