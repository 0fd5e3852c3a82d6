// The terrain's pixels: the elevation ramp, the plasma field, light and haze shading, and a
// textured, fogged map drawn through the session's frame loop and compared with the picture kept
// in render/tests/data (written anew with UPDATE_WORLD_RENDER_REFERENCE set).

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/TerrainShading.h"
#include "rpg/world/map/terrain/ElevationRamp.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/map/terrain/TerrainTiles.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CFrame> SolidTexture(std::uint32_t size, std::uint16_t pixel)
{
    auto frame = std::make_unique<CFrame>();
    frame->Create(size, size, 16);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) StorePixel16(frame->GetPixels() + (y * frame->GetPitch() + x) * 2, pixel);
    return frame;
}

TEST(ElevationRamp, BandsBlendAtTheirUpperEnd)
{
    std::vector<std::unique_ptr<CFrame>> owned;
    std::vector<CFrame*> textures;
    for (std::uint16_t i = 0; i < 4; ++i) {
        owned.push_back(SolidTexture(128, static_cast<std::uint16_t>(0x1000 * (i + 1))));
        textures.push_back(owned.back().get());
    }
    CElevationRamp ramp;
    ramp.Build(textures, 0.25f, 16);
    const struct {
        std::uint32_t elevation, primary, weight;
        bool          blends;
    } cases[] = {{0, 0, 0, false}, {48, 0, 0, false}, {56, 0, 127, true}, {63, 0, 239, true},
                 {64, 1, 0, false}, {255, 3, 0, false}};
    for (const auto& c : cases) {
        const CElevationRamp::SEntry& entry = ramp.GetEntry(c.elevation);
        EXPECT_EQ(entry.primaryFrame, textures[c.primary]) << c.elevation;
        EXPECT_EQ(entry.weight, c.weight) << c.elevation;
        EXPECT_EQ(entry.secondary != nullptr, c.blends) << c.elevation;
    }

    ramp.Build(textures, 0.0f, 16);
    EXPECT_EQ(ramp.GetEntry(63).secondary, nullptr) << "hard borders";
    ramp.Build(textures, 1.0f, 16);
    EXPECT_EQ(ramp.GetEntry(32).weight, 127u) << "half way through its band";
    ramp.Build({textures[2]}, 0.25f, 16);
    EXPECT_EQ(ramp.GetEntry(250).primaryFrame, textures[2]);
    EXPECT_EQ(ramp.GetEntry(250).secondary, nullptr);

    // A texture that is not 128 x 128 of the screen's depth paints nothing.
    const auto small = SolidTexture(64, 0x1234);
    ramp.Build({small.get()}, 0.25f, 16);
    EXPECT_EQ(ramp.GetEntry(0).primary, nullptr);
    ramp.Build({textures[0]}, 0.25f, 24);
    EXPECT_EQ(ramp.GetEntry(0).primary, nullptr);
}

TEST(ElevationRamp, AnEightBitTileOfOneUnblendedTextureIsCopiedFromIt)
{
    // Two 8-bit textures whose texel (x, y) is x + y and 255 - x.
    std::vector<std::unique_ptr<CFrame>> owned;
    for (std::uint32_t t = 0; t < 2; ++t) {
        owned.push_back(std::make_unique<CFrame>());
        owned.back()->Create(128, 128, 8);
        for (std::uint32_t y = 0; y < 128; ++y)
            for (std::uint32_t x = 0; x < 128; ++x)
                owned.back()->GetPixels()[y * owned.back()->GetPitch() + x] = static_cast<std::uint8_t>(t ? 255 - x : x + y);
    }
    CElevationRamp ramp;
    ramp.Build({owned[0].get(), owned[1].get()}, 0.0f, 8);
    std::vector<std::uint8_t> tile(64 * 64, 7);
    const std::uint8_t sameTexture[4] = {10, 20, 100, 127}, twoTextures[4] = {10, 20, 100, 128};
    ASSERT_TRUE(ramp.PaintSingleTexture(sameTexture, 3, 2, tile.data(), 64));
    // Tile (3, 2) takes texels (64..127, 0..63) of the wrapped texture.
    EXPECT_EQ(tile[0], 64);
    EXPECT_EQ(tile[5 * 64 + 9], 64 + 9 + 5);
    EXPECT_FALSE(ramp.PaintSingleTexture(twoTextures, 3, 2, tile.data(), 64));
    ramp.Build({owned[0].get(), owned[1].get()}, 0.0f, 16);
    EXPECT_FALSE(ramp.PaintSingleTexture(sameTexture, 3, 2, tile.data(), 64)) << "only at 8 bits";
}

TEST(ElevationRamp, NeighbouringTilesShareTheirEdge)
{
    constexpr std::uint32_t n = CElevationRamp::kFieldSize;
    std::vector<std::uint8_t> left(n * n), right(n * n), again(n * n);
    const std::uint8_t leftCorners[4] = {10, 200, 30, 90}, rightCorners[4] = {200, 50, 90, 120};
    CElevationRamp::GrowPlasmaField(left.data(), leftCorners);
    CElevationRamp::GrowPlasmaField(right.data(), rightCorners);
    CElevationRamp::GrowPlasmaField(again.data(), leftCorners);
    EXPECT_EQ(left, again) << "the same every time";
    for (std::uint32_t y = 0; y < n; ++y) ASSERT_EQ(left[y * n + n - 1], right[y * n]) << y;
    EXPECT_EQ(left[0], 10);
    EXPECT_EQ(left[n * n - 1], 90);
    bool rough = false;
    for (std::uint32_t x = 1; x < n - 1; ++x) rough |= left[x] != static_cast<std::uint8_t>(10 + (200 - 10) * x / 64);
    EXPECT_TRUE(rough) << "the edge is displaced, not a straight ramp";
}

TEST(TerrainShading, ModulationSaturatesAndHazeGreys)
{
    const struct {
        std::uint32_t pixel, rgb, expected;
    } cases[] = {
        {0xFFFF, 0x808080, 0xFFDF},  // neutral keeps all but green's lowest bit
        {0x4208, 0xFFFFFF, 0x8410},  // nearly doubled
        {0xFFFF, 0xFFFFFF, 0xFFFF},  // saturates
        {0xFFFF, 0x000000, 0x0000},
    };
    for (const auto& c : cases) EXPECT_EQ(ModulatePixel565(c.pixel, c.rgb), c.expected) << std::hex << c.pixel;

    CFrame frame;
    frame.Create(64, 64, 16);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) StorePixel16(frame.GetPixels() + (y * frame.GetPitch() + x) * 2, x * 997 + y * 4099 + 7);
    CFrame original;
    original.CopyFrom(&frame);
    auto pixel = [](const CFrame& f, std::uint32_t x, std::uint32_t y) {
        return LoadPixel16(f.GetPixels() + (y * f.GetPitch() + x) * 2);
    };
    const RECT whole{0, 0, 64, 64};
    const std::uint32_t open[4] = {64, 64, 200, 64};
    HazeRect(&frame, whole, open);
    EXPECT_EQ(pixel(frame, 5, 5), pixel(original, 5, 5));
    const std::uint32_t hidden[4] = {40, 40, 40, 40};
    HazeRect(&frame, whole, hidden);
    EXPECT_EQ(pixel(frame, 5, 5), GreyedPixel565(pixel(original, 5, 5)));
    frame.CopyFrom(&original);
    const std::uint32_t half[4] = {56, 56, 56, 56};
    HazeRect(&frame, whole, half);
    EXPECT_EQ(pixel(frame, 9, 9), BlendPixel565(pixel(original, 9, 9), GreyedPixel565(pixel(original, 9, 9)), 127));

    // Clipping never moves a gradient: the right half shaded alone matches the whole.
    frame.CopyFrom(&original);
    const std::uint32_t corners[4] = {0x000000, 0xFFFFFF, 0x808080, 0x204060};
    ShadeRectGradient(&frame, whole, corners);
    CFrame halfFrame;
    const RECT rightHalf{32, 0, 64, 64};
    halfFrame.CopyRectFrom(&original, &rightHalf);
    halfFrame.SetOffset(32, 0);
    ShadeRectGradient(&halfFrame, whole, corners);
    for (std::uint32_t y = 0; y < 64; y += 7)
        for (std::uint32_t x = 32; x < 64; x += 5) ASSERT_EQ(pixel(halfFrame, x - 32, y), pixel(frame, x, y)) << x << "," << y;

    // A one-pixel gradient takes its top-left colour, as a larger gradient's top-left pixel does.
    EXPECT_EQ(pixel(frame, 0, 0), ModulatePixel565(pixel(original, 0, 0), corners[0]));
    frame.CopyFrom(&original);
    const std::uint32_t turned[4] = {corners[1], corners[3], corners[0], corners[2]};
    ShadeRectGradient(&frame, RECT{10, 20, 11, 21}, turned);
    EXPECT_EQ(pixel(frame, 10, 20), ModulatePixel565(pixel(original, 10, 20), turned[0]));
    EXPECT_EQ(pixel(frame, 11, 20), pixel(original, 11, 20));

    // Shading 24-bit images uses the same arithmetic per byte; other depths are left alone.
    CFrame deep;
    deep.Create(4, 4, 24);
    deep.FillBytes(200);
    ShadeRect(&deep, whole, 0x808080);
    EXPECT_EQ(deep.GetPixels()[5], 200);
    ShadeRect(&deep, whole, 0xFF0000);
    EXPECT_EQ(deep.GetPixels()[0], 0) << "blue";
    EXPECT_EQ(deep.GetPixels()[2], 255) << "red saturates";
    CFrame indexed;
    indexed.Create(4, 4, 8);
    indexed.FillBytes(9);
    ShadeRect(&indexed, whole, 0);
    EXPECT_EQ(indexed.GetPixels()[0], 9);
}

TEST(TerrainTiles, TheRingOutsideTheViewIsMadeAheadThreeImagesAFrame)
{
    CLayer map;
    map.SetSize(2048, 2048);
    CPlasmaTileMap& terrain = *map.GetSaveData().GetTerrain();
    CTerrainTiles& tiles = terrain.GetTiles();
    CFrame screen;
    screen.Create(1024, 768, 16);
    auto frame = [&](LONG x) {
        const RECT area{x, 0, x + 832, 640};
        tiles.DrawGround(map, terrain, &screen, area, area);
        tiles.Prefetch(map, terrain, {area.left - 64, area.top - 64, area.right + 64, area.bottom + 64}, 16);
        tiles.FinishFrame(area);
        return tiles.GetBakeCount();
    };
    EXPECT_EQ(frame(0), 130u) << "13 x 10 tiles in view: nothing is prefetched";
    // The ring below and right of the view (the map ends above and left): 10 + 14 tiles.
    for (std::uint32_t made = 133; made <= 154; made += 3) EXPECT_EQ(frame(0), made);
    EXPECT_EQ(frame(0), 154u);
    // A scroll by one tile finds the new column ready and prefetches the next ring.
    EXPECT_EQ(frame(64), 157u);
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string HexRow(std::uint32_t count, const std::function<std::uint32_t(std::uint32_t)>& byte)
{
    std::string row;
    char digits[3];
    for (std::uint32_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", byte(i) & 255);
        row += digits;
    }
    return row;
}

constexpr const char* kTextureNames[] = {"Dirt", "Grass", "Rock", "Snow"};

// A map of the four textures, its elevations rising across it, with a band of reddish light on
// vertex row 3 right of column 4.
std::string GroundMapFile(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t columns = width / 64 + 1, rows = height / 64 + 1;
    std::string terrain = "Num Textures=4\r\n";
    for (int i = 0; i < 4; ++i) terrain += "Texture " + std::to_string(i) + "=" + kTextureNames[i] + "\r\n";
    for (std::uint32_t r = 0; r < rows; ++r)
        terrain += "Elevations Row " + std::to_string(r) + "=" +
                   HexRow(columns, [&](std::uint32_t c) { return (c * 23 + r * 17) % 256; }) + "\r\n";
    for (std::uint32_t r = 0; r < rows; ++r)
        terrain += "Light Overlay Row " + std::to_string(r) + "=" +
                   HexRow(columns * 3, [&](std::uint32_t i) { return r == 3 && i / 3 > 4 ? (i % 3 == 2 ? 230 : 90) : 128; }) +
                   "\r\n";
    return "CLayerSaveData\r\n{\r\nWidth=" + std::to_string(width) + "\r\nHeight=" + std::to_string(height) +
           "\r\nPlasma Ground=CPlasmaTileMap\r\n{\r\n" + terrain + "}\r\n}\r\n";
}

class TerrainFrame : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Surfaces/Generic.STY", "CSurfaceType\r\n{\r\n}\r\n");
        GetSurfaceTypeList().SetFolder("Surface Types", "Surfaces", 0);
        const std::uint16_t colours[] = {0x8A22, 0x2C45, 0x6B4D, 0xE71C};
        for (int i = 0; i < 4; ++i) {
            Put(std::string("Data/Textures/") + kTextureNames[i] + ".tga", "");
            auto texture = SolidTexture(128, colours[i]);
            // A dotted texture, so that wrapping and blending show.
            for (std::uint32_t y = 0; y < 128; y += 16)
                for (std::uint32_t x = (y / 16) % 3; x < 128; x += 11) StorePixel16(texture->GetPixels() + (y * 128 + x) * 2, 0xFFFF);
            CMemoryStream stream;
            texture->WriteFrameRecord(&stream);
            Put(std::string("Data/Cache/Textures/") + kTextureNames[i] + ".frm16", stream.GetText());
        }
        Put("Data/Levels/Ground.kiv", GroundMapFile(640, 480));
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        SetUpTextureLists();
        m_map = m_session->LoadMap("Ground", 0);
        ASSERT_NE(m_map, nullptr);
        m_session->SetPlayerLayer(m_map, -1);
        m_session->SetInGame(true);
    }
    void TearDown() override
    {
        m_session.reset();
        GetGroundTextureList().SetFolder("Ground Textures", "No Textures Here", 0);
        GetSurfaceTypeList().SetFolder("Surface Types", "No Surfaces Here", 0);
        DataFolderTest::TearDown();
    }

    CPlasmaTileMap& Terrain() { return *m_map->GetSaveData().GetTerrain(); }

    std::unique_ptr<CLayerHolder> m_session;
    CLayer*                       m_map = nullptr;
    ScopedScreenDepth             m_depth{16};
};

TEST_F(TerrainFrame, AFoggedTexturedMapThroughTheFrameLoop)
{
    ASSERT_EQ(Terrain().GetTextureCount(), 4u);
    ASSERT_NE(Terrain().GetGroundTextureAt(0, 0), nullptr);
    EXPECT_EQ(Terrain().GetGroundTextureAt(0, 0), GetGroundTextureList().GetAt(0));  // elevation 0: "Dirt"
    EXPECT_EQ(Terrain().GetGroundTextureAt(640, 0), GetGroundTextureList().GetAt(3));  // elevation 230: "Snow"
    constexpr float kRadius = 100.0f;
    Terrain().SetFogPusherPosition(0, 320, 240);
    Terrain().SetFogPusherRange(0, kRadius, 1.0f);
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();

    CFrame* back = m_session->GetBackBuffer();
    CFrame picture;
    picture.Create(640, 480, 24);
    for (std::int32_t y = 0; y < 480; ++y)
        for (std::int32_t x = 0; x < 640; ++x) {
            CColor colour;
            back->GetPixelColor(x, y, &colour);
            picture.SetPixel(x, y, &colour);
        }
    ASSERT_TRUE(TgaWriteImage(&picture, "Terrain.tga", 0));
    const std::string shot = ReadWhole("Data/Terrain.tga");
    const std::string reference = std::string(WORLD_RENDER_TEST_DATA) + "/Terrain640.tga";
    if (std::getenv("UPDATE_WORLD_RENDER_REFERENCE")) std::ofstream(reference, std::ios::binary) << shot;
    EXPECT_TRUE(shot == ReadWhole(reference)) << "the terrain differs from " << reference;

    // Tiles whose four corners all lie R + 91 pixels or more from the pusher stay black; the
    // pusher's own tile does not.
    auto far = [&](std::int32_t x, std::int32_t y) { return std::hypot(x - 320.0f, y - 240.0f) >= kRadius + 91.0f; };
    std::uint32_t blackTiles = 0;
    for (std::int32_t r = 0; r < 7; ++r)
        for (std::int32_t c = 0; c < 10; ++c) {
            const std::int32_t x = c * 64, y = r * 64;
            if (!(far(x, y) && far(x + 64, y) && far(x, y + 64) && far(x + 64, y + 64))) continue;
            ++blackTiles;
            for (std::int32_t py = y; py < y + 64; py += 9)
                for (std::int32_t px = x; px < x + 64; px += 9) ASSERT_EQ(back->GetPixel(px, py), 0u) << px << "," << py;
        }
    EXPECT_GE(blackTiles, 30u);
    EXPECT_NE(back->GetPixel(320, 240), 0u);

    // A steady frame builds nothing again.
    const std::uint32_t bakes = Terrain().GetTiles().GetBakeCount();
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();
    EXPECT_EQ(Terrain().GetTiles().GetBakeCount(), bakes);
    // Fog pushed further opens more tiles; they are made again.
    Terrain().SetFogPusherRange(0, 2 * kRadius, 1.0f);
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();
    EXPECT_GT(Terrain().GetTiles().GetBakeCount(), bakes);
}

TEST_F(TerrainFrame, AViewDrawnInRunsOfTilesMatchesItsTilesDrawnOneByOne)
{
    // 20 tile columns: the presented images fill one whole strip and part of the next.
    Put("Data/Levels/Wide.kiv", GroundMapFile(1280, 192));
    CLayer* wide = m_session->LoadMap("Wide", 0);
    ASSERT_NE(wide, nullptr);
    CPlasmaTileMap& terrain = *wide->GetSaveData().GetTerrain();
    terrain.DisableFogOfWar();
    CTerrainTiles& tiles = terrain.GetTiles();
    ASSERT_GT(1280 / CTerrainTiles::kTileSize, static_cast<std::int32_t>(CTerrainTiles::kStripTiles));
    const RECT whole{0, 0, 1280, 192};
    // A piece moving over this cell cuts the run of its row in two.
    const RECT moving{576, 64, 640, 128};
    CFrame inRuns, oneByOne;
    for (CFrame* frame : {&inRuns, &oneByOne}) frame->Create(1280, 192, 16);
    tiles.GetMovingCells().AddDirtyRect(&moving);
    tiles.DrawGround(*wide, terrain, &inRuns, whole, whole);
    tiles.FinishFrame(whole);
    for (LONG y = 0; y < whole.bottom; y += 64)
        for (LONG x = 0; x < whole.right; x += 64) {
            const RECT cell{x, y, x + 64, y + 64};
            if (x == moving.left && y == moving.top) tiles.GetMovingCells().AddDirtyRect(&cell);
            tiles.DrawGround(*wide, terrain, &oneByOne, cell, cell);
            tiles.FinishFrame(cell);
        }
    for (std::int32_t y = 0; y < whole.bottom; ++y)
        for (std::int32_t x = 0; x < whole.right; ++x) ASSERT_EQ(inRuns.GetPixel(x, y), oneByOne.GetPixel(x, y)) << x << "," << y;
    EXPECT_NE(inRuns.GetPixel(1250, 100), 0u) << "the short strip holds textured ground";
}

TEST_F(TerrainFrame, GroundDrawnAgainReachesEveryScreenBuffer)
{
    auto& back = static_cast<CDirtyRectFrame&>(*m_session->GetBackBuffer());
    Terrain().SetFogPusherPosition(0, 320, 240);
    Terrain().SetFogPusherRange(0, 100.0f, 1.0f);
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();
    back.SetBufferCount(2);  // clean grids: only what is drawn from here on is in them
    Terrain().SetFogPusherRange(0, 200.0f, 1.0f);  // the tiles around the pusher are made again
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();
    EXPECT_EQ(back.GetDirtyTrackingMode(), 0u);
    // The tile at (384, 192) was drawn anew: both buffers lack it.
    for (std::uint32_t buffer : {0u, 1u}) EXPECT_TRUE(back.GetChangedGrid(buffer).IsCellDirty(384 / 32, 192 / 32)) << buffer;
}

TEST_F(TerrainFrame, AViewScrolledByAFewPixelsShowsWhatAWholeRedrawShows)
{
    // A map larger than the view, its light and texture dots different from tile to tile.
    Put("Data/Levels/Large.kiv", GroundMapFile(1280, 960));
    CLayer* large = m_session->LoadMap("Large", 0);
    ASSERT_NE(large, nullptr);
    large->GetSaveData().GetTerrain()->DisableFogOfWar();
    m_session->SetPlayerLayer(large, -1);
    auto& back = *m_session->GetBackBuffer();
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            m_session->Update(1.0f / 30.0f);
            m_session->Draw();
        }
    };
    // Two still frames first: the cells drawn in one frame are drawn again in the next.
    const auto settleAt = [&](float x, float y) {
        frames(2);
        m_session->MoveViewTo(x, y, 0, -1);
        frames(3);
    };
    const auto screen = [&] {
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 0; y < 600; ++y)
            for (std::int32_t x = 0; x < 800; ++x) pixels.push_back(back.GetPixel(x, y));
        return pixels;
    };
    // The view's top left after steps of its centre that keep the tiles under the view the
    // same, and after one across a tile edge.
    const struct {
        std::int32_t left, top;
    } steps[] = {{243, 180}, {241, 183}, {242, 181}, {300, 200}};
    settleAt(640.0f, 480.0f);
    for (const auto& step : steps) {
        settleAt(static_cast<float>(step.left + 400), static_cast<float>(step.top + 300));
        ASSERT_EQ(large->GetSaveData().m_IntViewPosition.first, step.left);
        ASSERT_EQ(large->GetSaveData().m_IntViewPosition.second, step.top);
        const std::vector<std::uint32_t> scrolled = screen();
        large->GetSaveData().GetTerrain()->ForceFullRedraw();
        frames(1);
        const std::vector<std::uint32_t> whole = screen();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differ += scrolled[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << "pixels left from the last view after the scroll to " << step.left << "," << step.top;
    }
}

TEST_F(TerrainFrame, GroundThatAWindowCoveredShowsAgainOnceTheWindowIsGone)
{
    // A map larger than the view, scrolled: the back buffer's pixels and the map's differ by
    // the view position.
    Put("Data/Levels/Large.kiv", GroundMapFile(1280, 960));
    CLayer* large = m_session->LoadMap("Large", 0);
    ASSERT_NE(large, nullptr);
    large->GetSaveData().GetTerrain()->DisableFogOfWar();
    m_session->SetPlayerLayer(large, -1);
    m_session->MoveViewTo(440.0f, 324.0f, 0, -1);
    for (int frame = 0; frame < 3; ++frame) {  // the view settles
        m_session->Update(1.0f / 30.0f);
        m_session->Draw();
    }
    ASSERT_GT(large->GetSaveData().m_IntViewPosition.first, 0);
    ASSERT_GT(large->GetSaveData().m_IntViewPosition.second, 0);

    auto& back = static_cast<CDirtyRectFrame&>(*m_session->GetBackBuffer());
    const RECT window{100, 80, 260, 200};
    std::vector<std::uint32_t> ground;
    for (LONG y = window.top; y < window.bottom; ++y)
        for (LONG x = window.left; x < window.right; ++x) ground.push_back(back.GetPixel(x, y));
    ASSERT_NE(std::count(ground.begin(), ground.end(), 0xFFFFu) + std::count(ground.begin(), ground.end(), 0u),
              static_cast<std::ptrdiff_t>(ground.size()))
        << "the area shows textured ground";

    // A window drawn over the map for one frame, then gone.
    back.SetBufferCount(2);  // clean grids: only what is drawn from here on is in them
    RECT fill = window;
    const CColor white(255, 255, 255, 255);
    back.FillRect(&fill, &white);
    m_session->Update(1.0f / 30.0f);
    m_session->Draw();
    auto shown = ground.begin();
    for (LONG y = window.top; y < window.bottom; ++y)
        for (LONG x = window.left; x < window.right; ++x) ASSERT_EQ(back.GetPixel(x, y), *shown++) << x << "," << y;
    // Every screen buffer gets the ground back, not only the one the window was drawn for.
    for (std::uint32_t buffer : {0u, 1u})
        EXPECT_TRUE(back.GetChangedGrid(buffer).IsCellDirty(window.left / 32, window.top / 32)) << buffer;
}

}  // namespace
