// The terrain's per-pixel work against plain references:
//   - shading a 64 x 64 tile with a light gradient, and greying it with haze, against copying
//     its bytes (the floor of any pass over a tile);
//   - one water pass over a 128 x 128 16-bit texture against a memcpy of its 32 KiB;
//   - packing the synch block of a 4096 x 4096 map's rows against compress2 of the same bytes.
//   - ShadeRect and HazeRect over the 64 x 64 tiles of an 800 x 600 16-bit frame against pixman
//     multiplying the same tiles of another frame by a solid colour, one call per tile each;
//   - drawing a warm 800 x 600 view of terrain (every tile cached, every cell to be drawn: the
//     13 x 10 tiles that cover it) against a memcpy of the same bytes.
// Counters: copy_over_* and memcpy_over_* are the copy's time over ours, pixman_over_* pixman's;
// compress2_over_synch how close the synch comes to bare compression.
#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/bench/GraphicsBenchSupport.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/TerrainShading.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/map/terrain/TerrainTiles.h"
#include "rpg/world/textures/WaterWarpEffect.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void Pattern(CFrame& frame)
{
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            StorePixel16(frame.GetPixels() + (y * frame.GetPitch() + x) * 2, x * 977 + y * 131);
}

// One pass over a patterned 64 x 64 tile against copying its bytes.
template <typename Pass>
void TileAgainstCopy(benchmark::State& state, const char* counter, Pass pass)
{
    CFrame tile, copy;
    tile.Create(64, 64, 16);
    copy.Create(64, 64, 16);
    Pattern(tile);
    ReportSpeedRatio(state, counter, [&] { pass(tile); }, [&] { std::memcpy(copy.GetPixels(), tile.GetPixels(), 64 * 64 * 2); });
}

constexpr RECT kTile{0, 0, 64, 64};

void BM_ShadeRectGradient(benchmark::State& state)
{
    const std::uint32_t corners[4] = {0x808080, 0xFFC080, 0x406080, 0x202020};
    TileAgainstCopy(state, "copy_over_shade", [&](CFrame& tile) { ShadeRectGradient(&tile, kTile, corners); });
}
BENCHMARK(BM_ShadeRectGradient)->Iterations(20000);

void BM_HazeRect(benchmark::State& state)
{
    const std::uint32_t seen[4] = {40, 70, 56, 62};
    TileAgainstCopy(state, "copy_over_haze", [&](CFrame& tile) { HazeRect(&tile, kTile, seen); });
}
BENCHMARK(BM_HazeRect)->Iterations(20000);

void BM_WaterPass(benchmark::State& state)
{
    CFrame source, out, copy;
    for (CFrame* frame : {&source, &out, &copy}) frame->Create(128, 128, 16);
    Pattern(source);
    const CWaterWarpEffect effect;
    double seconds = 0.0;
    ReportSpeedRatio(
        state, "copy_over_water",
        [&] {
            seconds += 1.0 / 30.0;
            effect.WarpHorizontalThenVertical(&out, &source, seconds);
        },
        [&] { std::memcpy(copy.GetPixels(), source.GetPixels(), 128 * 128 * 2); });
}
BENCHMARK(BM_WaterPass)->Iterations(5000);

void BM_Synch(benchmark::State& state)
{
    CPlasmaTileMap terrain;
    terrain.SetSize(4096, 4096);
    for (std::uint32_t r = 0; r < terrain.GetRowCount(); ++r)
        for (std::uint32_t c = 0; c < terrain.GetColumnCount(); ++c) {
            terrain.SetElevation(c, r, (c * 7 + r * 3) & 255);
            terrain.SetLight(c, r, 0x808080 + ((c ^ r) & 15));
        }
    std::vector<std::uint8_t> rows;
    for (const auto* map : {&terrain.GetFogMap(), &terrain.GetLightMap(), &terrain.GetElevationMap()})
        rows.insert(rows.end(), map->begin(), map->end());
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    ReportSpeedRatio(
        state, "compress2_over_synch",
        [&] {
            CMessageBlock block;
            terrain.WriteSynch(block);
            benchmark::DoNotOptimize(block.GetSize());
        },
        [&] {
            uLongf size = static_cast<uLongf>(packed.size());
            compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6);
            bench::Hide(size);
        });
}
BENCHMARK(BM_Synch)->Iterations(50)->Unit(benchmark::kMillisecond);

// One pass of ours over every 64 x 64 tile of an 800 x 600 frame against pixman's multiply by a
// solid colour over the same tiles of another frame.
template <typename Pass>
void TilesAgainstPixman(benchmark::State& state, const char* counter, Pass pass)
{
    constexpr std::int32_t kWidth = 800, kHeight = 600;
    CFrame ours, theirs;
    for (CFrame* frame : {&ours, &theirs}) {
        frame->Create(kWidth, kHeight, 16);
        Pattern(*frame);
    }
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                                      reinterpret_cast<std::uint32_t*>(theirs.GetPixels()),
                                                      static_cast<int>(theirs.GetPitch() * 2));
    const pixman_color_t colour{0xC000, 0x8000, 0x4000, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    std::vector<RECT> tiles;
    for (std::int32_t y = 0; y < kHeight; y += 64)
        for (std::int32_t x = 0; x < kWidth; x += 64)
            tiles.push_back({x, y, std::min(x + 64, kWidth), std::min(y + 64, kHeight)});
    const RECT* tile = tiles.data();
    const std::size_t count = tiles.size();
    ReportSpeedRatio(
        state, counter,
        [&] {
            CFrameInterface* frame = &ours;
            bench::Hide(frame);
            bench::Hide(tile);
            for (std::size_t i = 0; i < count; ++i) pass(frame, tile[i]);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(target);
            bench::Hide(tile);
            for (std::size_t i = 0; i < count; ++i)
                pixman_image_composite32(PIXMAN_OP_MULTIPLY, solid, nullptr, target, 0, 0, 0, 0, tile[i].left, tile[i].top,
                                         tile[i].right - tile[i].left, tile[i].bottom - tile[i].top);
            benchmark::ClobberMemory();
        });
    pixman_image_unref(solid);
    pixman_image_unref(target);
}

void BM_ShadeRectAgainstPixman(benchmark::State& state)
{
    std::uint32_t rgb = 0xC08040;
    bench::Hide(rgb);
    TilesAgainstPixman(state, "pixman_over_shade", [&](CFrameInterface* frame, const RECT& tile) { ShadeRect(frame, tile, rgb); });
}
BENCHMARK(BM_ShadeRectAgainstPixman)->Iterations(2000);

void BM_HazeRectAgainstPixman(benchmark::State& state)
{
    std::uint32_t seen[4] = {40, 70, 56, 62};
    bench::Hide(seen);
    TilesAgainstPixman(state, "pixman_over_haze", [&](CFrameInterface* frame, const RECT& tile) { HazeRect(frame, tile, seen); });
}
BENCHMARK(BM_HazeRectAgainstPixman)->Iterations(2000);

// A warm view: the first draw makes every tile; each measured frame draws them all again from the
// cache, as after a scroll that brings no new tile.
void BM_WarmTerrain800x600AgainstMemcpy(benchmark::State& state)
{
    CLayer map;
    map.SetSize(2048, 2048);
    CPlasmaTileMap& terrain = *map.GetSaveData().GetTerrain();
    CTerrainTiles& tiles = terrain.GetTiles();
    const RECT area{0, 0, 832, 640};  // the whole tiles under an 800 x 600 view
    CFrame screen, copy;
    for (CFrame* frame : {&screen, &copy}) frame->Create(832, 640, 16);
    Pattern(screen);
    const std::size_t bytes = std::size_t{832} * 640 * 2;
    auto frame = [&] {
        tiles.GetChangedCells().AddDirtyRect(&area);
        tiles.DrawGround(map, terrain, &screen, area, area);
        tiles.FinishFrame(area);
    };
    frame();
    const std::uint32_t made = tiles.GetBakeCount();
    ReportSpeedRatio(
        state, "memcpy_over_terrain",
        [&] {
            HiddenPixels(screen);
            frame();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(HiddenPixels(copy), HiddenPixels(screen), bytes);
            benchmark::ClobberMemory();
        });
    if (tiles.GetBakeCount() != made) state.SkipWithError("a tile was made again: the view was not warm");
}
BENCHMARK(BM_WarmTerrain800x600AgainstMemcpy)->Iterations(2000);

}  // namespace
