// The automap's fog pass over a 160 x 160 tile map (161 x 161 fog levels, a ragged explored
// patch) shrunk into a 155 x 95 16-bit automap, against pixman scaling the same fog grid to a
// 155 x 95 mask (bilinear) and compositing black through it over another such automap. Counter:
// pixman_over_fog is pixman's time over ours.
#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/screens/maps/AutoMapDrawing.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kTiles = 160, kSide = kTiles * CPlasmaTileMap::kTileSize;
constexpr std::int32_t kAutoMapWidth = 155, kAutoMapHeight = 95;

// A session whose automap is 155 x 95 at 64 map pixels per automap pixel at most.
class CAutoMapSession : public CTestLayerHolder {
public:
    CAutoMapSession() : CTestLayerHolder(800, 600) {}
    void GetAutoMapSize(std::int32_t& width, std::int32_t& height) const override
    {
        width = kAutoMapWidth;
        height = kAutoMapHeight;
    }
    float GetAutoMapScale() const override { return 64.0f; }
};

std::uint8_t FogLevel(std::uint32_t column, std::uint32_t row)
{
    const std::uint32_t ring = (column * 7 + row * 13) % 41;
    return static_cast<std::uint8_t>(ring < 10 ? 128 : ring < 20 ? 0 : (ring * 3) & 127);
}

void BM_AutoMapFogAgainstPixman(benchmark::State& state)
{
    SetScreenBitsPerPixel(16);
    CAutoMapSession session;
    CLayer          map(session.GetBackBuffer());
    map.SetSize(kSide, kSide);
    CPlasmaTileMap& terrain = *map.GetSaveData().GetTerrain();
    terrain.EnableFogOfWar();
    std::vector<std::uint8_t> grid;
    for (std::uint32_t row = 0; row <= kTiles; ++row)
        for (std::uint32_t column = 0; column <= kTiles; ++column) {
            terrain.SetFog(column, row, FogLevel(column, row));
            grid.push_back(static_cast<std::uint8_t>(FogLevel(column, row) * 2 > 255 ? 255 : FogLevel(column, row) * 2));
        }
    CFrame ours;
    ours.Create(kAutoMapWidth, kAutoMapHeight, 16);
    // pixman's rows start on four-byte boundaries: 156 pixels a row, 155 used.
    constexpr int              kTheirStride = (kAutoMapWidth * 2 + 3) & ~3;
    std::vector<std::uint32_t> theirs(static_cast<std::size_t>(kTheirStride / 4 * kAutoMapHeight));

    // The fog grid as an 8-bit mask image (rows padded to four bytes), scaled to the automap.
    const int stride = (kTiles + 1 + 3) & ~3;
    std::vector<std::uint32_t> maskBits(static_cast<std::size_t>(stride * (kTiles + 1) + 3) / 4);
    auto* maskBytes = reinterpret_cast<std::uint8_t*>(maskBits.data());
    for (int row = 0; row <= kTiles; ++row)
        for (int column = 0; column <= kTiles; ++column)
            maskBytes[row * stride + column] = grid[static_cast<std::size_t>(row * (kTiles + 1) + column)];
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, kTiles + 1, kTiles + 1, maskBits.data(), stride);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed((kTiles + 1) / static_cast<double>(kAutoMapWidth)),
                                pixman_double_to_fixed((kTiles + 1) / static_cast<double>(kAutoMapHeight)));
    pixman_image_set_transform(mask, &scale);
    pixman_image_set_filter(mask, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_r5g6b5, kAutoMapWidth, kAutoMapHeight, theirs.data(), kTheirStride);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    pixman_image_t*      ink = pixman_image_create_solid_fill(&black);
    ReportSpeedRatio(
        state, "pixman_over_fog",
        [&] {
            CLayer* layer = &map;
            bench::Hide(layer);
            ShadeAutoMapFog(ours, *layer, terrain, false);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(target);
            pixman_image_composite32(PIXMAN_OP_OVER, ink, mask, target, 0, 0, 0, 0, 0, 0, kAutoMapWidth, kAutoMapHeight);
            benchmark::ClobberMemory();
        });
    pixman_image_unref(ink);
    pixman_image_unref(target);
    pixman_image_unref(mask);
}
BENCHMARK(BM_AutoMapFogAgainstPixman)->Iterations(2000);

}  // namespace
