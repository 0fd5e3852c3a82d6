// The terrain's per-pixel work against plain references:
//   - shading a 64 x 64 tile with a light gradient, and greying it with haze, against copying
//     its bytes (the floor of any pass over a tile);
//   - one water pass over a 128 x 128 16-bit texture against a memcpy of its 32 KiB;
//   - packing the synch block of a 4096 x 4096 map's rows against compress2 of the same bytes.
// Counters: copy_over_* is the copy's time over ours; compress2_over_synch how close the synch
// comes to bare compression.
#include "rpg/core/bench/BenchRatio.h"
#include "rpg/graphics2d/BlitTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/world/WaterWarpEffect.h"
#include "rpg/world/map/PlasmaTileMap.h"
#include "rpg/world/map/TerrainShading.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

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
            benchmark::DoNotOptimize(size);
        });
}
BENCHMARK(BM_Synch)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
