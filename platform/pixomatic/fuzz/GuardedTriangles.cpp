// Draws arbitrary triangles (any floats: degenerate, huge, NaN) into a frame and depth buffer
// that are exact heap blocks, so the sanitizers see any write past them, in every cull, depth
// and texture state the bytes pick.
// Inputs up to 4 KiB: a state byte, then up to 56 vertices of 6 floats (x, y, depth, u, v, colour).
#include "platform/pixomatic/Pixomatic.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096) return 0;
    constexpr std::int32_t kWidth = 13, kHeight = 7;
    auto frame = std::make_unique<std::uint32_t[]>(kWidth * kHeight);
    auto depth = std::make_unique<std::uint16_t[]>(kWidth * kHeight);
    const std::uint32_t texels[4 + 1] = {1, 2, 3, 4, 5};
    const std::uint8_t state = data[0];
    PixoStartup(0);
    PixoSetFrameBuffer(frame.get(), kWidth * 4);
    PixoSetViewport(0, 0, kWidth, kHeight);
    PixoSetZBuffer(depth.get(), kWidth * 2, 0);
    PixoClearViewport(kPixoClearColour | kPixoClearDepth, 0, 0.0f, 0);
    PixoSetCullMode(state % 3);
    if (state & 4) PixoZDisable();
    PixoSetWStateDiffuse(state & 8 ? kPixoDiffuseModulate : kPixoDiffuseColourOnly);
    PixoSetWStateAlphatest(state & 16);
    PixoBeginTextureSpecification(0, kPixoTextureARGB8888, 2, 2, state & 32 ? 2 : 3);
    PixoSetMipImage(0, 0, texels);
    PixoSetMipImage(0, 1, texels + 4);
    PixoEndTextureSpecification(0);

    PixoBeginPrimitive(0);
    for (std::size_t at = 1; at + 24 <= size; at += 24) {
        float v[6];
        std::memcpy(v, data + at, sizeof(v));
        std::uint32_t colour;
        std::memcpy(&colour, &v[5], 4);
        PixoDiffuse1up(colour);
        PixoTexCoord2f(0, v[3], v[4]);
        PixoVertexScreen3f(v[0], v[1], v[2]);
    }
    PixoEndPrimitive();
    PixoShutdown();
    return 0;
}
