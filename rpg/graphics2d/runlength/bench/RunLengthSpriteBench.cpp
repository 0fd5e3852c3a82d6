// Speed of drawing a 16-bit alpha run-length sprite, the form loaded sprites take on a 16-bit
// screen, with "Transparent Mask" onto an 800 x 600 16-bit frame. The sprite covers the whole
// frame and is made by the load chain's run-length step from an unpacked 16-bit image whose
// pixel 0 is transparent; its opaque stretches are either short (1 to 8 pixels between gaps of
// 1 to 8) or long (64 to 320 pixels between gaps of 16 to 80), in random colours. Each benchmark
// runs at opacity 1 (argument 100), 0.75 (argument 75) and 0.5 (argument 50); SDL blends alpha
// 128 by a shortcut of its own, so 0.75 is the like-for-like translucent case and 0.5 is shown
// beside it.
//
// Every ratio counter is the reference's time over ours: above 1.0 ours is faster, 0.5 means ours
// takes twice as long. Both sides write the same destination frame, reach their inputs through
// pointers the compiler cannot see through, make one out-of-line call per frame and take turns at
// running first (ReportSpeedRatio). our_pixels_per_second is our side's own rate, counting
// every pixel of the sprite's rectangle, drawn or skipped.

#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t Width  = 800;
constexpr std::uint32_t Height = 600;

struct RunLengths {
    std::uint32_t m_shortestOpaque, m_longestOpaque, m_shortestGap, m_longestGap;
};
constexpr RunLengths ShortRuns = {1, 8, 1, 8};
constexpr RunLengths LongRuns  = {64, 320, 16, 80};

std::uint32_t NextRandom(std::uint32_t* seed)
{
    *seed = *seed * 1664525u + 1013904223u;
    return *seed >> 8;
}

std::uint32_t RandomLength(std::uint32_t* seed, std::uint32_t shortest, std::uint32_t longest)
{
    return shortest + NextRandom(seed) % (longest - shortest + 1);
}

// An unpacked 800 x 600 16-bit image of alternating gaps (pixel 0) and opaque stretches of
// non-zero random pixels, each row starting with a gap.
void MakeImage(CFrame* image, const RunLengths& lengths)
{
    image->Create(Width, Height, 16);
    std::uint32_t seed = 7;
    for (std::uint32_t y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(image->GetPixels() + std::size_t{image->GetPitch()} * y * 2);
        for (std::uint32_t x = 0; x < Width;) {
            const std::uint32_t gapEnd = x + RandomLength(&seed, lengths.m_shortestGap, lengths.m_longestGap);
            for (; x < Width && x < gapEnd; ++x)
                row[x] = 0;
            const std::uint32_t opaqueEnd = x + RandomLength(&seed, lengths.m_shortestOpaque, lengths.m_longestOpaque);
            for (; x < Width && x < opaqueEnd; ++x)
                row[x] = static_cast<std::uint16_t>(NextRandom(&seed) % 0xFFFF + 1);
        }
    }
}

// The sprite as the load chain leaves it: the image after the run-length step. False when the
// step did not encode it.
bool MakeSprite(CFrame* sprite, const CFrame& image)
{
    sprite->CopyFrom(&image);
    const RECT whole = {0, 0, static_cast<LONG>(Width), static_cast<LONG>(Height)};
    return CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha).Apply(sprite, &whole) &&
           sprite->GetFormatFlags() == (FrameAlphaRunLength | FrameDepth16);
}

const RunLengths& LengthsOf(const benchmark::State& state) { return state.range(1) != 0 ? LongRuns : ShortRuns; }

float OpacityOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.0f; }

// The case's image and its sprite, with the blit tables built; false, the benchmark skipped, when
// the run-length step left the image unencoded.
bool MakeCase(benchmark::State& state, CFrame* image, CFrame* sprite)
{
    BuildBlitScaleTables();
    MakeImage(image, LengthsOf(state));
    if (!MakeSprite(sprite, *image)) {
        state.SkipWithError("the run-length step left the image unencoded");
        return false;
    }
    return true;
}

void LabelCase(benchmark::State& state)
{
    state.SetLabel(state.range(1) != 0 ? "long runs" : "short runs");
}

// Draws the whole sprite onto dest at (0, 0), inputs hidden, output kept.
void DrawHidden(CFrame* dest, const CFrame& sprite, CBlitType* type)
{
    HiddenPixels(sprite);
    HiddenPixels(*dest);
    const RECT whole = {0, 0, static_cast<LONG>(Width), static_cast<LONG>(Height)};
    dest->BlitPixels(&sprite, &whole, &whole, type);
    benchmark::ClobberMemory();
}

// sdl_time_over_ours: against SDL2's SDL_BlitSurface of the same image as an RGB565 surface with
// colour key 0 and its run-length acceleration (SDL_SetSurfaceRLE), below opacity 1 also with the
// same alpha modulation (the opacity byte) and blending. Both sides draw the whole image onto the
// whole frame with one call; SDL encodes its runs on the first blit, done before timing.
void RunLengthSpriteAgainstSdl(benchmark::State& state)
{
    CFrame image, sprite, dest;
    if (!MakeCase(state, &image, &sprite))
        return;
    dest.Create(Width, Height, 16);
    std::memset(dest.GetPixels(), 0x5A, std::size_t{dest.GetPitch()} * Height * 2);
    CTransparentMaskBlitType type;
    type.SetOpacity(OpacityOf(state));

    SDL_Surface* sdlSprite = SurfaceOver(image, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlDest   = SurfaceOver(dest, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(sdlSprite, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(sdlSprite, 1);
    if (type.GetOpacityByte() < 255) {
        SDL_SetSurfaceBlendMode(sdlSprite, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(sdlSprite, static_cast<std::uint8_t>(type.GetOpacityByte()));
    }
    SDL_BlitSurface(sdlSprite, nullptr, sdlDest, nullptr);
    if ((sdlSprite->flags & SDL_RLEACCEL) == 0) {
        state.SkipWithError("SDL did not encode the surface's runs");
        SDL_FreeSurface(sdlSprite);
        SDL_FreeSurface(sdlDest);
        return;
    }

    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours", [&] { DrawHidden(&dest, sprite, &type); },
        [&] {
            // SDL's encoded runs hang off the surface's blit map.
            bench::Hide(sdlSprite->map);
            HiddenPixels(dest);
            SDL_BlitSurface(sdlSprite, nullptr, sdlDest, nullptr);
            benchmark::ClobberMemory();
        });
    ReportOurRate(state, oursSeconds, Width * Height);
    LabelCase(state);
    SDL_FreeSurface(sdlSprite);
    SDL_FreeSurface(sdlDest);
}
BENCHMARK(RunLengthSpriteAgainstSdl)->ArgsProduct({{100, 75, 50}, {0, 1}});

// memcpy_time_over_ours: against one memcpy of the destination's bytes from the unpacked image,
// the physical bound of writing the frame; 1.0 is as fast as memcpy.
void RunLengthSpriteAgainstMemcpy(benchmark::State& state)
{
    CFrame image, sprite, dest;
    if (!MakeCase(state, &image, &sprite))
        return;
    dest.Create(Width, Height, 16);
    const std::size_t        bytes = std::size_t{dest.GetPitch()} * Height * 2;
    CTransparentMaskBlitType type;
    type.SetOpacity(OpacityOf(state));

    const double oursSeconds = ReportSpeedRatio(
        state, "memcpy_time_over_ours", [&] { DrawHidden(&dest, sprite, &type); },
        [&] {
            std::memcpy(HiddenPixels(dest), HiddenPixels(image), bytes);
            benchmark::ClobberMemory();
        });
    ReportOurRate(state, oursSeconds, Width * Height);
    LabelCase(state);
}
BENCHMARK(RunLengthSpriteAgainstMemcpy)->ArgsProduct({{100, 75, 50}, {0, 1}});

}  // namespace
