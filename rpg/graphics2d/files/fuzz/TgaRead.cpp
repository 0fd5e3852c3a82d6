// Fuzzes the TGA reader: the first byte chooses the frame's depth and whether the frame already
// holds pixels (of an area some images share); the rest is the file.
// Inputs up to 1 MiB: pictures whose rows are as wide as their header says.

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 24))
        return 0;
    static const std::uint32_t depths[] = {8, 16, 24, 32};
    const std::uint8_t         choice   = data[0];
    CFrame                     frame;
    if (choice & 4)
        frame.Create(16, 16, depths[(choice >> 3) & 3]);
    const std::uint32_t width =
        TgaReadImage(&frame, data + 1, static_cast<std::uint32_t>(size - 1), nullptr, depths[choice & 3]);
    if (width != 0) {
        // Every pixel the frame claims must exist.
        const std::size_t   bytes = std::size_t{frame.GetPitch()} * frame.GetHeight() * frame.GetBytesPerPixel();
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            sum = static_cast<std::uint8_t>(sum + frame.GetPixels()[i]);
    }
    return 0;
}
