// sdl_time_over_ours: ScaleFrameToFit of a 16-bit picture into a cached cell (clear and
// nearest-neighbour stretch) against SDL2's SDL_BlitScaled of the same surfaces (clear and
// stretch), for a quick item slot (64 x 32 into 35 x 28) and a skill icon (256 x 256 into 40 x 40).
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/common/PictureScaling.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Wraps the frame's own pixels without a copy, so the frame must outlive the surface. The pitch is
// doubled because SDL takes bytes per row and a 16-bit pixel has two.
SDL_Surface* SurfaceOver(const CFrame& frame)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(frame.GetPixels(), static_cast<int>(frame.GetWidth()),
                                              static_cast<int>(frame.GetHeight()), 16,
                                              static_cast<int>(frame.GetPitch() * 2), SDL_PIXELFORMAT_RGB565);
}

void ScaleToFitAgainstSdl(benchmark::State& state)
{
    const auto sourceWidth = static_cast<std::uint32_t>(state.range(0));
    const auto sourceHeight = static_cast<std::uint32_t>(state.range(1));
    const auto width = static_cast<std::int32_t>(state.range(2));
    const auto height = static_cast<std::int32_t>(state.range(3));
    // ScaleFrameToFit makes its frame at the screen depth, which has to match the 16-bit SDL
    // surfaces.
    SetScreenBitsPerPixel(16);
    CFrame source;
    source.Create(sourceWidth, sourceHeight, 16);
    for (std::uint32_t y = 0; y < sourceHeight; ++y)
        for (std::uint32_t x = 0; x < sourceWidth; ++x) {
            // The casts wrap at 256, so wide pictures repeat the pattern: x = 37 gives 259, stored
            // as 3.
            const CColor colour(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), 90, 255);
            source.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), &colour);
        }
    std::unique_ptr<CFrame> cached;
    // A first call outside the timing makes the cached frame, so the timed calls just clear and
    // stretch.
    ScaleFrameToFit(source, width, height, cached);
    CFrame sdlTarget;
    sdlTarget.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 16);
    SDL_Surface* sdlSource = SurfaceOver(source);
    SDL_Surface* sdlDest = SurfaceOver(sdlTarget);
    // The same placement as ours, so both draw the same pixels.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(sourceWidth),
                                 static_cast<float>(height) / static_cast<float>(sourceHeight));
    // Adding 0.5 and cutting off agrees with lround for these positive sizes: 32 x 0.546875 = 17.5
    // gives 18 both ways.
    const int w = static_cast<int>(static_cast<float>(sourceWidth) * scale + 0.5f);
    const int h = static_cast<int>(static_cast<float>(sourceHeight) * scale + 0.5f);
    SDL_Rect into{(width - w) / 2, (height - h) / 2, w, h};
    const CFrame* hidden = &source;
    ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            bench::Hide(hidden);
            ScaleFrameToFit(*hidden, width, height, cached);
            // Makes the compiler assume the pixels are read, so the drawing can't be dropped as
            // unused.
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(hidden);
            // The clear is timed too, as ScaleFrameToFit clears its frame in each call.
            SDL_FillRect(sdlDest, nullptr, 0);
            SDL_BlitScaled(sdlSource, nullptr, sdlDest, &into);
            benchmark::ClobberMemory();
        });
    // Frees the surfaces alone; the pixels belong to the frames.
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlDest);
}
// Source width and height come first, then those of the box to fit.
BENCHMARK(ScaleToFitAgainstSdl)->Args({64, 32, 35, 28})->Args({256, 256, 40, 40});

}  // namespace
