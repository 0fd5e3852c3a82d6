// Presenting the dirty-rectangle back buffer and drawing a fade step, against full-screen copies.
//
// PresentTo copies the changed cells of an 800 x 600 16-bit back buffer onto a frame of screen
// size, with 5 %, 25 % or 100 % of its cells changed, against one memcpy of the whole back buffer
// (memcpy_time_over_ours) and SDL's full-surface blit (sdl_time_over_ours). A fade step draws the
// whole buffer through the screen's darkening blit type, against SDL's blit with colour
// modulation (sdl_time_over_ours).

#include "bench/PairTimer.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t Width = 800, Height = 600;

void Fill(CFrame* frame)
{
    std::uint8_t* p = frame->GetPixels();
    for (std::size_t i = 0; i < std::size_t{frame->GetPitch()} * Height * 2; ++i)
        p[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
}

// Marks every cell whose running number falls in the given share, spread over the screen.
void MarkShare(CDirtyRectFrame* frame, int percent)
{
    const CDirtyCellGrid& grid = frame->GetChangedGrid(0);
    std::uint32_t         n = 0;
    for (std::uint32_t row = 0; row < grid.GetRows(); ++row)
        for (std::uint32_t column = 0; column < grid.GetColumns(); ++column, ++n)
            if (static_cast<int>((n * 37) % 100) < percent) {
                const RECT cell{LONG(column * 32), LONG(row * 32), LONG(column * 32 + 32), LONG(row * 32 + 32)};
                frame->AddDirtyRectEverywhere(&cell);
            }
}

void PresentDirtyCells(benchmark::State& state, bool againstSdl)
{
    BuildBlitScaleTables();
    const int       percent = static_cast<int>(state.range(0));
    CDirtyRectFrame frame;
    frame.Create(Width, Height, 16);
    frame.SetBufferCount(1);
    Fill(&frame);
    CFrame target;
    target.Create(Width, Height, 16);
    const std::size_t bytes = std::size_t{frame.GetPitch()} * Height * 2;
    SDL_Surface*      sdlSource = SurfaceOver(frame, SDL_PIXELFORMAT_RGB565);
    SDL_Surface*      sdlTarget = SurfaceOver(target, SDL_PIXELFORMAT_RGB565);

    const auto ours = [&] {
        HiddenPixels(frame);
        MarkShare(&frame, percent);
        frame.PresentTo(&target, GetNormalBlitType());
        benchmark::ClobberMemory();
    };
    if (againstSdl) {
        ReportSpeedRatio(state, "sdl_time_over_ours", ours, [&] {
            HiddenPixels(frame);
            SDL_BlitSurface(sdlSource, nullptr, sdlTarget, nullptr);
            benchmark::ClobberMemory();
        });
    } else {
        ReportSpeedRatio(state, "memcpy_time_over_ours", ours, [&] {
            std::memcpy(HiddenPixels(target), HiddenPixels(frame), bytes);
            benchmark::ClobberMemory();
        });
    }
    char label[40];
    std::snprintf(label, sizeof label, "%d%% of the cells changed", percent);
    state.SetLabel(label);
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlTarget);
}

void PresentAgainstMemcpy(benchmark::State& state) { PresentDirtyCells(state, false); }
void PresentAgainstSdlBlit(benchmark::State& state) { PresentDirtyCells(state, true); }
BENCHMARK(PresentAgainstMemcpy)->Arg(5)->Arg(25)->Arg(100);
BENCHMARK(PresentAgainstSdlBlit)->Arg(5)->Arg(25)->Arg(100);

// A fade step at half level on a 5-6-5 screen: every pixel of the buffer drawn darkened.
void FadeStepAgainstSdlColourMod(benchmark::State& state)
{
    BuildBlitScaleTables();
    CFrame source, target;
    source.Create(Width, Height, 16);
    target.Create(Width, Height, 16);
    Fill(&source);
    CBlitType* darken = SelectScreenBlitType(GetNormalBlitType(), 0.5f, 1.0f, true);
    SDL_Surface* sdlSource = SurfaceOver(source, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdlTarget = SurfaceOver(target, SDL_PIXELFORMAT_RGB565);
    SDL_SetSurfaceColorMod(sdlSource, 128, 128, 128);
    ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(source);
            target.BlitAt(&source, 0, 0, darken);
            benchmark::ClobberMemory();
        },
        [&] {
            HiddenPixels(source);
            SDL_BlitSurface(sdlSource, nullptr, sdlTarget, nullptr);
            benchmark::ClobberMemory();
        });
    SDL_FreeSurface(sdlSource);
    SDL_FreeSurface(sdlTarget);
}
BENCHMARK(FadeStepAgainstSdlColourMod);

}  // namespace
