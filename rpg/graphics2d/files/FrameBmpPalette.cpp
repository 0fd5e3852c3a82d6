// The colour table of 8-bit BMP files, which give the game its palette.

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t BitsPerPixelOffset = 28;  // in the info header after the 14-byte file header
constexpr std::uint32_t ColorTableOffset   = 54;
constexpr std::uint32_t ColorTableEntries  = 256;

}  // namespace

bool ReadBmpPalette(CFrame* frame, const std::uint8_t* image, std::uint32_t length)
{
    if (length < ColorTableOffset + 4 * ColorTableEntries)
        return false;
    if ((image[BitsPerPixelOffset] | image[BitsPerPixelOffset + 1] << 8) != 8)
        return false;
    CPalette& palette = frame->GetPaletteHolder()->GetPalette();
    palette.SetFormat(1);
    // Entries are blue, green, red, reserved.
    for (std::uint32_t i = 0; i < ColorTableEntries; ++i) {
        const std::uint8_t* entry = image + ColorTableOffset + 4 * i;
        palette.SetEntry(i, entry[2], entry[1], entry[0]);
    }
    return true;
}

bool CFrame::LoadBmpPalette(const char* path)
{
    CFileStream stream;
    if (!stream.Open(path, kOpenRead))
        return false;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(std::max(stream.GetSize(), 0)));
    const int                 read = stream.Read(image.data(), static_cast<int>(image.size()));
    stream.Close();
    DeletePalette();
    return ReadBmpPalette(this, image.data(), static_cast<std::uint32_t>(std::max(read, 0)));
}
