// The terrain's data: grid sizes, the text and binary forms, fog pushers, point queries and the
// synch block.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/tests/WorldTestParts.h"
#include "rpg/world/textures/TextureLists.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// The closing brace follows the body directly, so each body line must bring its own line end.
std::string Ground(const std::string& body) { return "CPlasmaTileMap\r\n{\r\n" + body + "}\r\n"; }

class PlasmaTileMap : public ::testing::Test {
protected:
    // An empty ground-texture list: texture names resolve to entry 0 and load nothing.
    void SetUp() override { GetGroundTextureList().SetFolder("Ground Textures", "No Textures Here", 0); }

    // A terrain of the map size, read from the body lines.
    static bool Load(CPlasmaTileMap& terrain, std::uint32_t width, std::uint32_t height, const std::string& body,
                     StreamMode mode = StreamMode::File)
    {
        // The size is not part of the text, so the grid has to be made before any row is read into
        // it.
        terrain.SetSize(width, height);
        return ReadFromMemory(Ground(body), mode, [&](CObjectFileStream& stream) {
            terrain.SetSize(width, height);
            return terrain.LoadFromStream(stream);
        });
    }
};

TEST_F(PlasmaTileMap, GridSizes)
{
    // A side has one vertex more than it has whole 64-pixel tiles: 640 / 64 + 1 = 11 columns,
    // while 639 gives 9 + 1 = 10. An empty map still has one vertex.
    const struct {
        std::uint32_t width, height, columns, rows;
    } cases[] = {{640, 480, 11, 8}, {639, 479, 10, 8}, {0, 0, 1, 1}, {64, 63, 2, 1}};
    for (const auto& c : cases) {
        CPlasmaTileMap terrain;
        terrain.SetSize(c.width, c.height);
        EXPECT_EQ(terrain.GetColumnCount(), c.columns) << c.width;
        EXPECT_EQ(terrain.GetRowCount(), c.rows) << c.height;
        EXPECT_EQ(terrain.GetElevationMap().size(), std::size_t{c.columns} * c.rows);
        // For a map of width 0 the last pixel would be -1, which is outside, so that case is let
        // through.
        EXPECT_TRUE(terrain.IsInside(static_cast<std::int32_t>(c.width) - 1, 0) || c.width == 0);
        EXPECT_FALSE(terrain.IsInside(-1, 0));
    }
    // The nearest vertex is wanted, not the tile's left one: the answer changes halfway through
    // the 64 pixels, between 31 and 32.
    EXPECT_EQ(CPlasmaTileMap::PixelToVertex(31), 0u);
    EXPECT_EQ(CPlasmaTileMap::PixelToVertex(32), 1u);
}

TEST_F(PlasmaTileMap, TextRowsAreReadAsFarAsTheyGo)
{
    CPlasmaTileMap terrain;
    // 320 x 256: 6 columns, 5 rows. Light row 0 before elevation row 0 is lost; a short row keeps
    // the rest of its bytes; rows past the grid, overlong values and lower case are taken.
    ASSERT_TRUE(Load(terrain, 320, 256,
                     "Light Overlay Row 0=FFFFFF\r\n"
                     "Elevations Row 0=0102030405060708\r\n"
                     "Elevations Row 3=00ff\r\n"
                     "Elevations Row 9=FFFFFFFFFFFF\r\n"
                     "Light Overlay Row 1=102030\r\n"
                     "Num Textures=99999\r\n"
                     "Texture 7=Far\r\n"));
    // Row 0 brings eight bytes for six columns. Column 5 takes the sixth, 06, and the last two are
    // dropped; written on, 07 would land in vertex (0, 1), which the next check finds still 0.
    EXPECT_EQ(terrain.GetElevation(5, 0), 6u);
    EXPECT_EQ(terrain.GetElevation(0, 1), 0u) << "the overlong row 0 stops at its own end";
    EXPECT_EQ(terrain.GetElevation(0, 3), 0u);
    EXPECT_EQ(terrain.GetElevation(1, 3), 255u);
    EXPECT_EQ(terrain.GetElevation(2, 3), 0u);
    // The light read before elevation row 0 is back at the neutral 0x808080. A text must therefore
    // give elevation row 0 ahead of its light rows, as the bodies of the other tests do.
    EXPECT_EQ(terrain.GetLight(0, 0), 0x808080u);
    // The first byte of a light in the text becomes the lowest byte of the value: 10 20 30 is read
    // as 0x302010. The row holds one light only, so vertex (1, 1) stays neutral.
    EXPECT_EQ(terrain.GetLight(0, 1), 0x302010u);
    EXPECT_EQ(terrain.GetLight(1, 1), 0x808080u);
    EXPECT_EQ(terrain.GetTextureCount(), 0u) << "counts past the bound are ignored";
    EXPECT_EQ(terrain.GetFogMap(), std::vector<std::uint8_t>(30, 0));
}

TEST_F(PlasmaTileMap, TextAndBinaryFormsRoundTrip)
{
    CPlasmaTileMap terrain;
    // The grid is 4 x 2 vertices. A light row takes three bytes a vertex, so 4 x 3 = 12 bytes, or
    // 24 hex digits, fill it.
    ASSERT_TRUE(Load(terrain, 192, 64, "Num Textures=2\r\nTexture 0=A\r\nTexture 1=B\r\nElevations Row 0=007FFF01\r\n"
                                       "Elevations Row 1=10203040\r\nLight Overlay Row 1=" + std::string(24, 'C') + "\r\n"));
    // Only the saved-game form carries the fog, so this one value tells the two modes apart: it
    // comes back as 77 from a saved game and as 0 from a file.
    terrain.SetFog(1, 1, 77);
    for (StreamMode mode : {StreamMode::File, StreamMode::SavedGame}) {
        const std::string first = WriteText(terrain, mode);
        EXPECT_NE(first.find("Elevations Row 0=007FFF01"), std::string::npos);
        EXPECT_EQ(first.find("Fog Of War 5 Row") != std::string::npos, mode == StreamMode::SavedGame);
        CPlasmaTileMap again;
        again.SetSize(192, 64);
        ASSERT_TRUE(LoadText(again, first, mode));
        // Writing the loaded copy and comparing the texts covers every field that the writer puts
        // out, without naming each one.
        EXPECT_EQ(WriteText(again, mode), first);
        EXPECT_EQ(again.GetFog(1, 1), mode == StreamMode::SavedGame ? 77u : 0u);
    }

    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { terrain.WriteBinary(s); });
    CPlasmaTileMap fromBinary;
    // As with the text, the reader fills a grid of the right size that its caller has made.
    fromBinary.SetSize(192, 64);
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame, [&](CObjectFileStream& s) { return fromBinary.ReadBinary(s); }));
    EXPECT_EQ(fromBinary.GetElevationMap(), terrain.GetElevationMap());
    EXPECT_EQ(fromBinary.GetLightMap(), terrain.GetLightMap());
    EXPECT_EQ(fromBinary.GetFogMap(), terrain.GetFogMap());
    EXPECT_EQ(fromBinary.GetTextureCount(), 2u);

    // Cut short anywhere, the binary form is refused.
    for (std::size_t cut : {std::size_t{8}, binary.size() / 2}) {
        // A new terrain for each cut keeps one refused read from influencing the next. Only the
        // refusal is checked here, not what the terrain holds afterwards.
        CPlasmaTileMap shortened;
        shortened.SetSize(192, 64);
        EXPECT_FALSE(ReadFromMemory(binary.substr(0, cut), StreamMode::SavedGame,
                                    [&](CObjectFileStream& s) { return shortened.ReadBinary(s); }))
            << cut;
    }
}

TEST_F(PlasmaTileMap, PushersOpenTheFogAndLightTheVisibility)
{
    // The pusher stands at pixel (1000, 1000). Vertex (17, 15) lies at (1088, 960), about 97
    // pixels away and within the radius of 100, so its fog opens fully to 128; (18, 15) is about
    // 157 away and gets 48. Sight reaches farther than the opening: (19, 15) has fog 0 but
    // visibility 128. A ratio of 0.5 flattens the circle: (15, 17), 88 pixels down, gets only 15,
    // though it is as far away as (17, 15).
    const struct {
        float         ratio;
        std::uint32_t column, row, fog, visibility;
    } cases[] = {
        {1.0f, 15, 15, 128, 128}, {1.0f, 17, 15, 128, 128}, {1.0f, 18, 15, 48, 128},
        {1.0f, 19, 15, 0, 128},   {1.0f, 20, 15, 0, 127},   {0.5f, 15, 16, 128, 128},
        {0.5f, 15, 17, 15, 128},  {1.0f, 9, 15, 0, 0},  // outside the span
    };
    for (const auto& c : cases) {
        // Fog adds up over pushes, so every case needs a terrain that no pusher has touched.
        CPlasmaTileMap terrain;
        terrain.SetSize(2048, 2048);
        terrain.SetFogPusherPosition(0, 1000, 1000);
        terrain.SetFogPusherRange(0, 100.0f, c.ratio);
        terrain.PushFog();
        EXPECT_EQ(terrain.GetFog(c.column, c.row), c.fog) << c.ratio << " " << c.column << "," << c.row;
        EXPECT_EQ(terrain.GetVisibility(c.column, c.row), c.visibility) << c.ratio << " " << c.column << "," << c.row;
    }

    // Fog never falls back, and visibility is this frame's only.
    CPlasmaTileMap terrain;
    terrain.SetSize(2048, 2048);
    terrain.SetFogPusherPosition(0, 1000, 1000);
    terrain.SetFogPusherRange(0, 100.0f, 1.0f);
    terrain.PushFog();
    // With no frame to draw on, this call still closes the visibility of the frame: the current
    // values become the previous ones and the current ones start again from 0.
    terrain.ShadeDirtyCells(nullptr, RECT{});
    EXPECT_EQ(terrain.GetVisibility(18, 15), 0u);
    EXPECT_EQ(terrain.GetPreviousVisibility(18, 15), 128u);
    // The point query takes map pixels and answers from the closed frame; the current visibility
    // of this vertex is already 0.
    EXPECT_EQ(terrain.GetVisibilityAt(18 * 64, 15 * 64), 128u);
    // The pusher is now far from vertex (17, 15), so the 128 found there can only be left from the
    // first push.
    terrain.SetFogPusherPosition(0, 100, 100);
    terrain.PushFog();
    EXPECT_EQ(terrain.GetFog(17, 15), 128u);

    // Bad pusher input: ratios that are not positive and indexes past the bound change nothing.
    terrain.SetFogPusherRange(0, 50.0f, 0.0f);
    terrain.SetFogPusherRange(0, 50.0f, std::numeric_limits<float>::quiet_NaN());
    // The radius is still 100, not 50: a bad ratio refuses the whole call, not just the ratio.
    EXPECT_EQ(terrain.GetFogPusher(0)->radius, 100.0f);
    EXPECT_EQ(terrain.GetFogPusher(CPlasmaTileMap::kMaxFogPushers), nullptr);
    // Naming index 3 makes the list long enough to hold it, so the count is 4 although only pusher
    // 0 was ever set up. The lookup in the last check is itself what turns pusher 3 active again.
    terrain.DeactivateFogPusher(3);
    EXPECT_EQ(terrain.GetFogPusherCount(), 4u);
    EXPECT_EQ(terrain.GetFogPusher(3)->active, 1) << "asking for a pusher activates it";
}

TEST_F(PlasmaTileMap, AVisibilityChangeAtAnUnseenVertexRedrawsTheSeenTileBesideIt)
{
    // Frame 1 opens the fog a little at vertex (5, 5) only; vertex (6, 6) stays unseen but lies
    // within sight. Frame 2 moves the pusher back so that of tile (5, 5)'s corners only (6, 6)
    // changes its visibility: the tile's haze reads it, so the tile must be drawn again although
    // the tile on the other side of the vertex is dark.
    CPlasmaTileMap terrain;
    terrain.SetSize(640, 640);
    // With the same light at every vertex, the fog alone decides which tiles are dark.
    for (std::uint32_t row = 0; row < terrain.GetRowCount(); ++row)
        for (std::uint32_t column = 0; column < terrain.GetColumnCount(); ++column) terrain.SetLight(column, row, 0x808080);
    terrain.SetFogPusherRange(0, 10.0f, 1.0f);
    terrain.SetFogPusherPosition(0, 256, 256);
    terrain.PushFog();
    terrain.ShadeDirtyCells(nullptr, RECT{});
    // Frame 1 marked cells of its own; left in place, they could satisfy the check at the end
    // without frame 2 doing anything.
    terrain.GetTiles().GetChangedCells().ClearAll();
    terrain.SetFogPusherPosition(0, 240, 240);
    terrain.PushFog();

    // These checks hold the scene to its premise: tile (5, 5) seen, tile (6, 6) dark, and of the
    // corners of tile (5, 5) only (6, 6) changed. If other falloff values break that, the test
    // stops here instead of passing for another reason.
    ASSERT_FALSE(terrain.IsTileDark(5, 5));
    ASSERT_TRUE(terrain.IsTileDark(6, 6));
    for (const auto& [column, row] : {std::pair{5u, 5u}, {6u, 5u}, {5u, 6u}})
        ASSERT_EQ(terrain.GetVisibility(column, row), terrain.GetPreviousVisibility(column, row)) << column << "," << row;
    ASSERT_NE(terrain.GetVisibility(6, 6), terrain.GetPreviousVisibility(6, 6));
    EXPECT_TRUE(terrain.GetTiles().GetChangedCells().IsCellDirty(5, 5));
    EXPECT_FALSE(terrain.GetTiles().GetChangedCells().IsCellDirty(8, 8)) << "far from any change";
}

// A map whose categories include "Top Hide".
class TopHide : public DataFolderTest {
protected:
    // The base class comes first because it prepares the data folder. The category file must be
    // there before the definition list is set up, or there is no "Top Hide" bit to look up.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Put("Data/Categories/Entity Categories/Top Hide.TXT", "CCategoryDefinition\r\n{\r\n}\r\n");
        SetUpCategoryDefinitionList();
        ASSERT_TRUE(m_map.SetSize(2048, 2048));
    }
    // The category list and definitions are shared by the whole process, so they are emptied for
    // the tests that follow. The map is a member and is destroyed only after this has run.
    void TearDown() override
    {
        GetCategoryDefinitionList().SetFolder("Entity Categories", "Categories/None", 0);
        GetCategoryDefinitions().UnloadAll();
        DataFolderTest::TearDown();
    }
    CLayer m_map;
};

TEST_F(TopHide, PushersDoNotOpenTheFogUnderATopHidePartButStillSeeThere)
{
    // A box over vertex (17, 15), which the pusher would open fully.
    auto* roof = new CTestBoxPart;
    roof->ResetToDefaults();
    // The box starts at (1086, 958), two pixels left of and above the vertex at (1088, 960), so
    // the vertex lies inside it and not on its edge.
    roof->SetPosition(17 * 64 - 2, 15 * 64 - 2);
    roof->AddFlags(GetCategoryBit("Top Hide") | LayerPartFlags::kVisible | LayerPartFlags::kActive);
    m_map.AddLayerPart(roof);
    // The pusher has to be set on the map's own terrain; a terrain standing alone, as in the tests
    // above, has no parts over it.
    CPlasmaTileMap& terrain = *m_map.GetSaveData().GetTerrain();
    terrain.SetFogPusherPosition(0, 1000, 1000);
    terrain.SetFogPusherRange(0, 100.0f, 1.0f);
    terrain.PushFog();
    // The same pusher opens this vertex to 128 when nothing covers it, so the 0 comes from the
    // roof.
    EXPECT_EQ(terrain.GetFog(17, 15), 0u) << "under the roof";
    EXPECT_EQ(terrain.GetVisibility(17, 15), 128u);
    EXPECT_EQ(terrain.GetFog(15, 15), 128u) << "beside it";
}

TEST_F(PlasmaTileMap, PointQueriesInterpolate)
{
    CPlasmaTileMap terrain;
    ASSERT_TRUE(Load(terrain, 128, 64, "Elevations Row 0=0080FF\r\nElevations Row 1=008000\r\n"));
    EXPECT_EQ(terrain.GetElevationAt(0, 0), 0u);
    // Halfway between vertices 0 and 1 of the top row: (0 + 128) / 2 = 64.
    EXPECT_EQ(terrain.GetElevationAt(32, 0), 64u);
    EXPECT_EQ(terrain.GetElevationAt(96, 32), 127u);  // (128 + 255 + 128 + 0) / 4, truncated
    EXPECT_EQ(terrain.GetElevationAt(-5, 0), 0u);
    EXPECT_EQ(terrain.GetGroundTextureAt(10, 10), nullptr) << "no textures";
    // Changes stop at the ends of the byte range: 255 + 10 stays 255 instead of wrapping to 9, and
    // 0 - 10 stays 0.
    terrain.AdjustElevation(2, 0, 10);
    EXPECT_EQ(terrain.GetElevation(2, 0), 255u);
    terrain.AdjustElevation(0, 0, -10);
    EXPECT_EQ(terrain.GetElevation(0, 0), 0u);
}

TEST_F(PlasmaTileMap, CornerLightsCarryTheFog)
{
    CPlasmaTileMap terrain;
    ASSERT_TRUE(Load(terrain, 64, 64, "Elevations Row 0=0000\r\nLight Overlay Row 0=FF0000804020\r\n"));
    // Fog of 128 lets the light through whole and 64 halves it. The text 804020 is the light
    // 0x204080, so corner 1 becomes 0x102040; corner 2 has fog 0 and is black.
    terrain.SetFog(0, 0, 128);
    terrain.SetFog(1, 0, 64);
    std::uint32_t corners[4];
    terrain.GetCornerLights(0, 0, false, corners);
    EXPECT_EQ(corners[0], 0x0000FFu);
    EXPECT_EQ(corners[1], 0x102040u);
    EXPECT_EQ(corners[2], 0u);
    // With the flag set the stored light gives way to the neutral 0x808080, and only the fog
    // counts: half of it is 0x404040.
    terrain.GetCornerLights(0, 0, true, corners);
    EXPECT_EQ(corners[1], 0x404040u);
    EXPECT_FALSE(terrain.IsTileDark(0, 0));
    terrain.DisableFogOfWar();
    terrain.GetCornerLights(0, 0, false, corners);
    EXPECT_EQ(corners[2], 0x808080u);
    // The grid is 2 x 2 vertices, so the far corner of tile (1, 1) does not exist. It is black
    // even with the fog of war switched off.
    terrain.GetCornerLights(1, 1, false, corners);
    EXPECT_EQ(corners[3], 0u) << "corners past the grid";
}

TEST_F(PlasmaTileMap, ATileIsFullyFoggedUntilOneOfItsCornersWasSeen)
{
    CPlasmaTileMap terrain;
    ASSERT_TRUE(Load(terrain, 192, 64, "Elevations Row 0=00000000\r\n"));  // tiles 0 to 2 in one row
    // The smallest fog value is enough, and a vertex is shared by its neighbouring tiles, so one
    // seen corner uncovers tiles 0 and 1 together.
    terrain.SetFog(1, 1, 1);  // the bottom-right corner of tile 0, bottom-left of tile 1
    EXPECT_FALSE(terrain.IsTileFullyFogged(0, 0));
    EXPECT_FALSE(terrain.IsTileFullyFogged(1, 0));
    EXPECT_TRUE(terrain.IsTileFullyFogged(2, 0));
    EXPECT_TRUE(terrain.IsTileFullyFogged(5, 5)) << "past the grid";
}

TEST_F(PlasmaTileMap, SynchCopiesFogLightAndElevationOrNothing)
{
    CPlasmaTileMap server;
    ASSERT_TRUE(Load(server, 256, 128, "Elevations Row 0=0102030405\r\nElevations Row 2=AABBCCDDEE\r\n"
                                       "Light Overlay Row 1=" + std::string(30, '7') + "\r\n"));
    server.SetFog(2, 1, 99);

    CPlasmaTileMap client;
    // The block does not resize the reader; the client must already have the server's grid of 5 x
    // 3 vertices.
    client.SetSize(256, 128);
    CMessageBlock block;
    server.WriteSynch(block);
    ASSERT_TRUE(client.ReadSynch(block));
    EXPECT_EQ(client.GetElevationMap(), server.GetElevationMap());
    EXPECT_EQ(client.GetLightMap(), server.GetLightMap());
    EXPECT_EQ(client.GetFogMap(), server.GetFogMap());

    // Damaged blocks: another format, a packed size past the block, a size that is not the
    // grid's, packed bytes that are not a zlib stream. None changes the terrain.
    CMessageBlock good;
    server.WriteSynch(good);
    const std::uint8_t* bytes = good.GetData();
    const std::uint32_t size = good.GetSize();
    // Each damaged block is a full copy of the good one with a single 32-bit value overwritten, so
    // a refusal can be put down to that value. The copies read from the good block's memory, which
    // has to live through the loop.
    auto damaged = [&](std::uint32_t offset, std::uint32_t value) {
        auto block = std::make_unique<CMessageBlock>();
        block->WriteBytes(bytes, size);
        block->PatchU32(value, offset);
        return block;
    };
    const struct {
        std::uint32_t offset, value;
    } cases[] = {{0, 1000}, {4, size}, {8, 5 * 5 * 3 * 5}, {12, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        CPlasmaTileMap other;
        other.SetSize(256, 128);
        auto block = damaged(c.offset, c.value);
        EXPECT_FALSE(other.ReadSynch(*block)) << c.offset;
        // All 15 elevations are still 0, so nothing was copied before the block was refused.
        EXPECT_EQ(other.GetElevationMap(), std::vector<std::uint8_t>(15, 0)) << c.offset;
    }
    CPlasmaTileMap smaller;
    // This grid has 3 x 3 vertices and needs 45 bytes, so an undamaged block of 75 is refused as
    // well.
    smaller.SetSize(128, 128);
    CMessageBlock again;
    server.WriteSynch(again);
    EXPECT_FALSE(smaller.ReadSynch(again)) << "another grid";
}

}  // namespace
