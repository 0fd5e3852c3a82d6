// Speed of "Normal Scale" against SDL2's nearest-neighbour stretch (SDL_BlitScaled between RGB565
// surfaces over the same frames). The ratio counter is SDL's time over ours: above 1.0 ours is
// faster.

#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

// sdl_time_over_ours: a 16-bit image scaled from sourceSize to 800 x 600.
void ScaleAgainstSdl(benchmark::State& state, LONG sourceWidth, LONG sourceHeight)
{
    CFrame source, dest;
    source.Create(static_cast<std::uint32_t>(sourceWidth), static_cast<std::uint32_t>(sourceHeight), 16);
    dest.Create(800, 600, 16);
    // The factor is odd, so 256 consecutive bytes take 256 different values before the pattern
    // repeats, and the image is not flat.
    for (std::uint32_t i = 0; i < source.GetWidth() * source.GetHeight() * 2; ++i)
        source.GetPixels()[i] = static_cast<std::uint8_t>(i * 37);
    SDL_Surface* from = SurfaceOver(source, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* to   = SurfaceOver(dest, SDL_PIXELFORMAT_RGB565);
    // Without blending SDL copies pixels, which matches the opaque copy it is compared with.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    CBlitType* scale = GetNormalScaleBlitType();
    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(source);
            HiddenPixels(dest);
            RECT sourceRect = {0, 0, sourceWidth, sourceHeight}, destRect = {0, 0, 800, 600};
            dest.Blit(&source, &sourceRect, &destRect, scale);
            // The clobber makes the compiler treat the written pixels as observed, so it cannot
            // drop the stores being timed.
            benchmark::ClobberMemory();
        },
        [&] {
            HiddenPixels(source);
            HiddenPixels(dest);
            // SDL_BlitScaled can write to its destination rectangle, so each run starts from fresh
            // ones.
            SDL_Rect sourceRect = {0, 0, sourceWidth, sourceHeight}, destRect = {0, 0, 800, 600};
            SDL_BlitScaled(from, &sourceRect, to, &destRect);
            benchmark::ClobberMemory();
        });
    // The rate counts destination pixels, 480000 a run, whatever the source size.
    ReportOurRate(state, oursSeconds, 800 * 600);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// Here 600 rows come from 240, so 240 are sampled and 360 copied from the row above.
void EnlargeSixteen(benchmark::State& state) { ScaleAgainstSdl(state, 320, 240); }
// With a step of 2.0 no source row repeats, so all 600 rows go through the pixel loop.
void ShrinkSixteen(benchmark::State& state) { ScaleAgainstSdl(state, 1600, 1200); }
BENCHMARK(EnlargeSixteen);
BENCHMARK(ShrinkSixteen);

}  // namespace
