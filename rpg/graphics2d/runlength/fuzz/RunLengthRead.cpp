// Fuzzes the readers of run-length frames: the bytes make a frame's main stream and planes 4
// and 3, as a frame file would hand them over with their size words checked. Byte 0 is the width
// (1..64), byte 1 the height (1..8), byte 2 the format (bit 0: alpha frame, bits 1-2: the depth
// 8, 16, 24 or 32), then one row offset byte per row of each stream, then the stream bytes, which
// all three streams share. Whatever the streams hold, every pixel query, hit test, the
// silhouette outline and a draw through "Normal" read only inside the block, and so does the
// conversion to 16 or 24 bits (bit 3) that rewrites the streams in place, after which the queries
// run again. The draw's source rectangle is the frame's, moved by bits 4-7 of the format less 8
// pixels both ways, so that it reaches over the frame's edges.
// Inputs up to 64 KiB: the streams of a frame of at most 64 by 8 pixels.

#include "rpg/core/arrays/RowOffsetTable.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kDepths[] = {8, 16, 24, 32};

RunLengthStream MakeStream(const std::uint8_t* rowBytes, std::uint32_t height, const std::uint8_t* data,
                           std::size_t size)
{
    RunLengthStream stream;
    const auto      total = static_cast<std::uint32_t>(size + 4);
    stream.m_pBlock = static_cast<std::uint8_t*>(std::malloc(total));
    std::memcpy(stream.m_pBlock, &total, 4);
    if (size > 0)
        std::memcpy(stream.m_pBlock + 4, data, size);
    stream.m_pRows = MakeRowOffsetTable(0, height);
    for (std::uint32_t y = 0; y < height; ++y)
        stream.m_pRows[y] = rowBytes[y];
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint32_t width  = 1 + data[0] % 64;
    const std::uint32_t height = 1 + data[1] % 8;
    const std::uint32_t format = data[2];
    if (size < 3 + 3 * std::size_t{height})
        return 0;
    const std::uint8_t* rows   = data + 3;
    const std::uint8_t* stream = rows + 3 * height;
    const std::size_t   length = size - 3 - 3 * std::size_t{height};

    CFrame frame;
    frame.Create(width, height, kDepths[(format >> 1) & 3]);
    frame.TakeRunLengthStream(MakeStream(rows, height, stream, length),
                              (format & 1) ? FrameAlphaRunLength : FrameBandedRunLength);
    frame.TakeExtraPlane(4, MakeStream(rows + height, height, stream, length));
    frame.TakeExtraPlane(3, MakeStream(rows + 2 * height, height, stream, length));

    const auto shift = static_cast<LONG>(format >> 4) - 8;
    auto query = [&frame, width, height, shift] {
        CColor color;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(height); ++y)
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(width); ++x) {
                frame.GetPixelColor(x, y, &color);
                frame.GetPixel(x, y);
                frame.IsPixelSet(x, y);
            }
        CFrame canvas;
        canvas.Create(80, 16, 8);
        color.SetZeroIndex1();
        canvas.DrawFrameOutline(&frame, 4, 2, &color);
        CFrame screen;
        screen.Create(80, 24, 16);
        const LONG w = static_cast<LONG>(width), h = static_cast<LONG>(height);
        const RECT from{shift, shift, w + shift, h + shift}, to{8, 8, 8 + w, 8 + h};
        screen.BlitPixels(&frame, &from, &to, GetNormalBlitType());
    };
    query();
    if (format & 8)
        ConvertFrameTo24(&frame);
    else
        ConvertFrameTo16(&frame, false);
    query();
    return 0;
}
