#pragma once
// Helpers shared by the graphics benchmarks: frames' pixels hidden from the compiler, SDL
// surfaces over frames for the SDL references, and our side's own drawing rate.

#include "rpg/graphics2d/Frame.h"

#include <SDL.h>
#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdint>

// The frame's pixels, which the compiler must assume are read and written elsewhere.
inline std::uint8_t* HiddenPixels(const CFrame& frame)
{
    std::uint8_t* pixels = frame.GetPixels();
    bench::Hide(pixels);
    return pixels;
}

// An SDL surface over a frame's pixels (no copy) in the given SDL pixel format; freed with
// SDL_FreeSurface.
inline SDL_Surface* SurfaceOver(const CFrame& frame, std::uint32_t format)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(frame.GetPixels(), static_cast<int>(frame.GetWidth()),
                                              static_cast<int>(frame.GetHeight()),
                                              static_cast<int>(frame.GetBitsPerPixel()),
                                              static_cast<int>(frame.GetPitch() * frame.GetBytesPerPixel()), format);
}

// our_pixels_per_second: the pixels our side drew per second of its own time.
inline void ReportOurRate(benchmark::State& state, double oursSeconds, std::uint32_t pixelsPerIteration)
{
    state.counters["our_pixels_per_second"] =
        oursSeconds > 0 ? static_cast<double>(state.iterations()) * pixelsPerIteration / oursSeconds : 0;
}
