// Speed of the drawing paths that every frame of the game runs: the "Normal" 16-bit copy against
// memcpy of the same bytes (the physical bound), the 24-bit to 16-bit conversion against SDL2's
// SDL_ConvertPixels, and 16-bit blends at an opacity below 1 per megapixel.

#include "rpg/core/shell/CpuInfo.h"
#include "rpg/core/bench/BenchRatio.h"
#include "rpg/graphics2d/BlitTables.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

void CopySixteenAgainstMemcpy(benchmark::State& state)
{
    CFrame source, dest;
    source.Create(Width, Height, 16);
    dest.Create(Width, Height, 16);
    Fill(&source, 1);
    std::vector<std::uint8_t> plain(std::size_t{Width} * Height * 2);
    CBlitType*                normal = GetNormalBlitType();
    ReportSpeedRatio(
        state, "memcpy_time_over_ours", [&] { dest.BlitAt(&source, 0, 0, normal); },
        [&] {
            std::memcpy(plain.data(), source.GetPixels(), plain.size());
            benchmark::ClobberMemory();
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Width * Height * 2);
}
BENCHMARK(CopySixteenAgainstMemcpy);

void ConvertTwentyFourToSixteenAgainstSdl(benchmark::State& state)
{
    CFrame source, dest;
    source.Create(Width, Height, 24);
    dest.Create(Width, Height, 16);
    Fill(&source, 2);
    std::vector<std::uint8_t> sdl(std::size_t{Width} * Height * 2);
    CBlitType*                normal = GetNormalBlitType();
    ReportSpeedRatio(
        state, "sdl_time_over_ours", [&] { dest.BlitAt(&source, 0, 0, normal); },
        [&] {
            SDL_ConvertPixels(Width, Height, SDL_PIXELFORMAT_BGR24, source.GetPixels(), Width * 3,
                              SDL_PIXELFORMAT_RGB565, sdl.data(), Width * 2);
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Width * Height);
}
BENCHMARK(ConvertTwentyFourToSixteenAgainstSdl);

// Items are pixels: the report's items per second read as pixels per second.
void BlendSixteenAtOpacity(benchmark::State& state)
{
    CFrame source, dest;
    source.Create(1000, 1000, 16);
    dest.Create(1000, 1000, 16);
    Fill(&source, 3);
    Fill(&dest, 4);
    CNormalBlitType normal;
    normal.SetOpacity(0.5f);
    for (auto _ : state)
        dest.BlitAt(&source, 0, 0, &normal);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000 * 1000);
}
BENCHMARK(BlendSixteenAtOpacity);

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
