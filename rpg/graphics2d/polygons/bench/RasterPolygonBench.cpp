// Speed of the polygon rasterizer against SDL2's software renderer, which fills the same
// triangles (SDL_RenderGeometry, flushed each frame) into a surface over the same frame. The
// ratio counter is SDL's time over ours: above 1.0 ours is faster.

#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/polygons/RasterPolygon.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t Width = 800, Height = 600;

// A regular polygon of `sides` corners round (cx, cy), in pixels.
std::vector<SDL_FPoint> Corners(float cx, float cy, float radius, int sides)
{
    std::vector<SDL_FPoint> corners;
    for (int i = 0; i < sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides) + 0.1f;
        corners.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return corners;
}

// sdl_time_over_ours: `count` regular 12-gons of the radius, filled black into an 800 x 600
// 16-bit frame, partly off its edges, against the same fans through SDL's software renderer.
void FillPolygonsAgainstSdl(benchmark::State& state, float radius, int count)
{
    CFrame frame;
    frame.Create(Width, Height, 16);
    std::vector<CRasterPolygon> polygons(static_cast<std::size_t>(count));
    std::vector<SDL_Vertex>     triangles;
    for (int n = 0; n < count; ++n) {
        const float cx = static_cast<float>((n * 197) % (Width + 100)) - 50.0f;
        const float cy = static_cast<float>((n * 131) % (Height + 100)) - 50.0f;
        const std::vector<SDL_FPoint> corners = Corners(cx, cy, radius, 12);
        for (const SDL_FPoint& p : corners)
            polygons[static_cast<std::size_t>(n)].AddVertex(static_cast<std::int32_t>(p.x * 16),
                                                            static_cast<std::int32_t>(p.y * 16));
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            for (const SDL_FPoint& p : {corners[0], corners[i], corners[i + 1]})
                triangles.push_back({p, {0, 0, 0, 255}, {0, 0}});
    }
    SDL_Surface*  surface  = SurfaceOver(frame, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const double oursSeconds = ReportSpeedRatio(
        state, "sdl_time_over_ours",
        [&] {
            HiddenPixels(frame);
            for (const CRasterPolygon& polygon : polygons)
                polygon.Fill(&frame);
            benchmark::ClobberMemory();
        },
        [&] {
            HiddenPixels(frame);
            SDL_RenderGeometry(renderer, nullptr, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
            SDL_RenderFlush(renderer);
            benchmark::ClobberMemory();
        });
    const double area = 0.5 * 12 * radius * radius * std::sin(6.2831853 / 12) * count;
    ReportOurRate(state, oursSeconds, static_cast<std::uint32_t>(area));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void FillLargePolygons(benchmark::State& state) { FillPolygonsAgainstSdl(state, 250.0f, 4); }
void FillSmallPolygons(benchmark::State& state) { FillPolygonsAgainstSdl(state, 12.0f, 400); }
BENCHMARK(FillLargePolygons);
BENCHMARK(FillSmallPolygons);

}  // namespace
