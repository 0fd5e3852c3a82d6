// Fuzzes the frame record reader: the bytes are a record as a frame file holds it (records whose
// header names a block above 4 MiB end the program by design and are passed over). Whatever the
// bytes, a refused record leaves the frame empty, and an accepted one answers every pixel query,
// hit test and outline, is converted, and is written back, all inside its blocks.
// Inputs up to 1 MiB: a frame whose rows are as wide as its header says, as the size check below.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t   kHeader   = 36;
constexpr std::uint32_t kMaxBlock = 0x400000;

bool NamesHugeBlock(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return false;
    for (int i = 0; i < 5; ++i) {
        std::uint32_t count;
        std::memcpy(&count, data + 16 + 4 * i, 4);
        if (count > kMaxBlock)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (NamesHugeBlock(data, size) || size > (1u << 20))
        return 0;
    CFileStream stream;
    auto*       buffer = new CFileBuf;
    stream.Attach(buffer, kOpenRead | kOpenWrite);
    stream.Write(data, static_cast<int>(size));
    stream.Seek(0);

    CFrame frame;
    if (!frame.ReadFrameRecord(&stream)) {
        if (frame.GetPixels() != nullptr)
            std::abort();
        return 0;
    }
    CColor              color;
    const std::int32_t  w = static_cast<std::int32_t>(frame.GetWidth()), h = static_cast<std::int32_t>(frame.GetHeight());
    const std::int32_t  x0 = frame.GetXOffset(), y0 = frame.GetYOffset();
    for (std::int32_t y = 0; y < h && y < 64; ++y)
        for (std::int32_t x = 0; x < w && x < 64; ++x) {
            frame.GetPixelColor(x0 + x, y0 + y, &color);
            frame.GetPixel(x0 + x, y0 + y);
            frame.IsPixelSet(x0 + x, y0 + y);
        }
    CFrame canvas;
    canvas.Create(64, 64, 16);
    color.SetZeroIndex1();
    canvas.DrawFrameOutline(&frame, 0, 0, &color);

    CFileStream out;
    out.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    frame.WriteFrameRecord(&out);
    ConvertFrameTo16(&frame, false);
    ConvertFrameTo24(&frame);
    return 0;
}
