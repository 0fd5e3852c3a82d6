// Speed of the drawing paths that every frame of the game runs, each against the best reference
// for the same work. Every ratio counter is the reference's time over ours: above 1.0 ours is
// faster, 0.5 means ours takes twice as long. Both sides draw into the same destination buffer,
// reach their inputs through pointers the compiler cannot see through, make one out-of-line call
// per frame, and take turns at running first (ReportSpeedRatio). our_pixels_per_second is our
// side's own rate.

#include "bench/PairTimer.h"
#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t Width  = 800;
constexpr std::uint32_t Height = 600;

void Fill(CFrame* frame, std::uint32_t seed)
{
    BuildBlitScaleTables();
    const std::size_t size = std::size_t{frame->GetPitch()} * frame->GetHeight() * frame->GetBytesPerPixel();
    for (std::size_t i = 0; i < size; ++i) {
        seed                  = seed * 1664525u + 1013904223u;
        frame->GetPixels()[i] = static_cast<std::uint8_t>(seed >> 24);
    }
}

// Draws source into dest at (0, 0), inputs hidden, output kept.
void DrawHidden(CFrame* dest, const CFrame& source, CBlitType* type)
{
    HiddenPixels(source);
    HiddenPixels(*dest);
    dest->BlitAt(&source, 0, 0, type);
    benchmark::ClobberMemory();
}

// A plain 24-bit to 5-6-5 conversion: each channel's top bits shifted into place, no tables.
[[gnu::noinline]] void ShiftPack24To16(std::uint8_t* dest, const std::uint8_t* source, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, source += 3) {
        const auto packed =
            static_cast<std::uint16_t>((source[2] >> 3) << 11 | (source[1] >> 2) << 5 | source[0] >> 3);
        std::memcpy(dest + 2 * i, &packed, 2);
    }
}

// Times a "Normal" draw of a filled 800 x 600 source of sourceBits onto a 16-bit frame against
// reference(dest pixels, source pixels) doing the same job, and reports the ratio as `counter`
// and our rate.
template <class Reference>
void NormalDrawAgainst(benchmark::State& state, const char* counter, std::uint32_t sourceBits, std::uint32_t seed,
                       Reference reference)
{
    CFrame source, dest;
    source.Create(Width, Height, sourceBits);
    dest.Create(Width, Height, 16);
    Fill(&source, seed);
    CBlitType*   normal      = GetNormalBlitType();
    const double oursSeconds = ReportSpeedRatio(
        state, counter, [&] { DrawHidden(&dest, source, normal); },
        [&] {
            reference(HiddenPixels(dest), HiddenPixels(source));
            benchmark::ClobberMemory();
        });
    ReportOurRate(state, oursSeconds, Width * Height);
}

// memcpy_time_over_ours: an 800 x 600 "Normal" 16-bit copy against one memcpy of the same bytes,
// the physical bound; 1.0 is as fast as memcpy, the aim at least 0.95 (at most 1.05 times its time).
void CopySixteenAgainstMemcpy(benchmark::State& state)
{
    NormalDrawAgainst(state, "memcpy_time_over_ours", 16, 1, [](std::uint8_t* dest, const std::uint8_t* source) {
        std::memcpy(dest, source, std::size_t{Width} * Height * 2);
    });
}
BENCHMARK(CopySixteenAgainstMemcpy);

// shift_time_over_ours: an 800 x 600 24-bit to 16-bit "Normal" conversion (rounding through the
// channel tables) against a plain shift loop that truncates each channel. The loop is the simplest
// code for the job, not the same result: below 1.0 the table look-ups cost more than shifting.
void ConvertTwentyFourToSixteenAgainstShiftLoop(benchmark::State& state)
{
    NormalDrawAgainst(state, "shift_time_over_ours", 24, 2, [](std::uint8_t* dest, const std::uint8_t* source) {
        ShiftPack24To16(dest, source, std::size_t{Width} * Height);
    });
}
BENCHMARK(ConvertTwentyFourToSixteenAgainstShiftLoop);

// sdl_time_over_ours: the same conversion against SDL2's SDL_ConvertPixels (BGR24 to RGB565),
// the library's general converter.
void ConvertTwentyFourToSixteenAgainstSdl(benchmark::State& state)
{
    NormalDrawAgainst(state, "sdl_time_over_ours", 24, 2, [](std::uint8_t* dest, const std::uint8_t* source) {
        SDL_ConvertPixels(Width, Height, SDL_PIXELFORMAT_BGR24, source, Width * 3, SDL_PIXELFORMAT_RGB565, dest,
                          Width * 2);
    });
}
BENCHMARK(ConvertTwentyFourToSixteenAgainstSdl);

// sdl_time_over_ours: a 1000 x 1000 16-bit cross-fade at opacity 0.75 against SDL2's blit of an
// RGB565 surface with the same alpha modulation (its rounding differs; 0.5 is avoided because SDL
// has a shortcut for alpha 128).
void BlendSixteenAgainstSdl(benchmark::State& state)
{
    constexpr std::uint32_t Side = 1000;
    CFrame                  source, dest;
    source.Create(Side, Side, 16);
    dest.Create(Side, Side, 16);
    Fill(&source, 3);
    Fill(&dest, 4);
    CNormalBlitType normal;
    normal.SetOpacity(0.75f);
    SDL_Surface* sdlSource = SurfaceOver(source, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlDest   = SurfaceOver(dest, SDL_PIXELFORMAT_RGB565);
    SDL_SetSurfaceBlendMode(sdlSource, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sdlSource, static_cast<std::uint8_t>(normal.GetOpacityByte()));
    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours", [&] { DrawHidden(&dest, source, &normal); },
        [&] {
            HiddenPixels(source);
            HiddenPixels(dest);
            SDL_BlitSurface(sdlSource, nullptr, sdlDest, nullptr);
            benchmark::ClobberMemory();
        });
    ReportOurRate(state, oursSeconds, Side * Side);
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlDest);
}
BENCHMARK(BlendSixteenAgainstSdl);

// Not a ratio: pixels per second of a translucent 1000 x 1000 fill in each of its two forms, the
// rows side by side (label "plain form" or "four-pixel form").
void TranslucentFillSixteen(benchmark::State& state)
{
    CCpuFeatures::SetMMXUsable(state.range(0) != 0);
    CFrame dest;
    dest.Create(1000, 1000, 16);
    Fill(&dest, 5);
    const CColor color(200, 120, 40, 100);
    for (auto _ : state)
        dest.FillRectXY(0, 0, 1000, 1000, &color);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000 * 1000);
    state.SetLabel(state.range(0) != 0 ? "four-pixel form" : "plain form");
}
BENCHMARK(TranslucentFillSixteen)->Arg(0)->Arg(1);

}  // namespace
