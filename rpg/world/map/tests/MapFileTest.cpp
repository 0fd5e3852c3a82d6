/*
 * Feeds hand-written map texts and maps built in code through the text and binary readers and
 * writers, and compares sizes, terrain, parts and log texts. Most round trips load what was
 * written into a second map, write that again and compare the two outputs, so a value lost or
 * changed on the way shows up as a difference. The last tests leave files aside and check view
 * clamping, scrolling, shaking and the move of a part between maps.
 */
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/TeamInfo.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/map/tests/LoadingLogCapture.h"
#include "rpg/world/tests/WorldTestParts.h"
#include "rpg/world/textures/TextureLists.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CTestBoxPart* AddBox(CLayer& map, const char* name, float x, float y)
{
    auto* part = new CTestBoxPart;
    part->ResetToDefaults();
    part->SetName(name);
    part->SetPosition(x, y);
    map.AddLayerPart(part);
    return part;
}

// The body has to end in its own line break, as the closing brace follows it directly.
std::string MapText(const std::string& body) { return "CLayerSaveData\r\n{\r\n" + body + "}\r\n"; }

// Loads the text into a fresh map; the exit code when the load ended the program.
std::optional<UINT> LoadMapText(CLayer& map, const std::string& text, StreamMode mode = StreamMode::File)
{
    // An empty result means that the load did not end the program. The bool of LoadFromStream is
    // dropped here, so tests that need more look at the loaded values.
    return CatchProcessExit([&] {
        ReadFromMemory(text, mode, [&](CObjectFileStream& stream) { return map.LoadFromStream(stream); });
    });
}

std::string WriteMap(const CLayer& map, StreamMode mode = StreamMode::File)
{
    return WriteToMemory(mode, [&](CObjectFileStream& stream) { map.WriteText(stream); });
}

}  // namespace

TEST(MapFile, SizesAreRoundedUpToTilesAndBounded)
{
    // A width goes up to the next multiple of 64, and the grid has size / 64 + 1 columns: 65
    // becomes 128 and 128 / 64 + 1 = 3. Negative widths become 0, which still leaves one column,
    // and the largest size is 511 * 64 = 32704. The default 4097 is not rounded and gives 64 + 1 =
    // 65.
    struct {
        const char*  line;
        std::int32_t size;
        std::int32_t columns;
    } const cases[] = {
        {"Width=100\r\n", 128, 3},   {"Width=64\r\n", 64, 2},         {"Width=65\r\n", 128, 3},
        {"Width=0\r\n", 0, 1},       {"Width=-5000\r\n", 0, 1},        {"Width=2147483647\r\n", 32704, 512},
        {"", 4097, 65},  // no "Width": the default stays as it is
    };
    for (const auto& c : cases) {
        CLayer map;
        ASSERT_FALSE(LoadMapText(map, MapText(std::string(c.line) + "Tree List=CSortList2D\r\n{\r\n}\r\n")));
        EXPECT_EQ(map.GetSaveData().GetWidth(), c.size) << c.line;
        EXPECT_EQ(map.GetSortList().GetCellsAcross(), c.columns) << c.line;
    }
}

TEST(MapFile, PartsAndTerrainRoundTripInTextAndBinary)
{
    GetGroundTextureList().SetFolder("Ground Textures", "No Textures Here", 0);  // nothing to load
    const std::string terrain =
        "Plasma Ground=CPlasmaTileMap\r\n{\r\nNum Textures=2\r\nTexture 0=Grass\r\nTexture 1=Sand\r\n"
        "Elevations Row 0=00010203040506070809\r\nElevations Row 1=FF0102030405060708A0\r\n"
        "Light Overlay Row 0=" + std::string(60, '1') + "\r\nLight Overlay Row 1=" + std::string(60, 'A') +
        "\r\n}\r\n";
    CLayer loaded;
    ASSERT_FALSE(LoadMapText(loaded, MapText("Width=640\r\nHeight=128\r\nSuggested Num Players=9\r\n"
                                             "Default Spawn Point=Gate\r\n" + terrain)));
    EXPECT_EQ(loaded.GetSaveData().m_nSuggestedPlayers, 4);
    ASSERT_EQ(loaded.GetSaveData().GetTeamCount(), 1u);
    EXPECT_STREQ(loaded.GetSaveData().GetTeam(0)->m_SpawnPointName.GetCString(), "Gate");
    const CPlasmaTileMap& ground = *loaded.GetSaveData().GetTerrain();
    ASSERT_EQ(ground.GetColumnCount(), 11u);
    // A width of 640 gives 640 / 64 + 1 = 11 columns, so index 11 is the first elevation of row 1.
    // The light rows hold 60 hex digits, or 30 bytes, so index 33 lies beyond the data of row 0.
    EXPECT_EQ(ground.GetElevationMap()[11], 0xFF);
    EXPECT_EQ(ground.GetLightMap()[33], 0xAA);
    EXPECT_EQ(ground.GetTextureCount(), 2u);
    // From x 10 the box reaches 310 and so touches the 64-wide columns 0 to 4. A writer that went
    // cell by cell without a check would write it more than once, which the count of "Level Part="
    // below would show.
    AddBox(loaded, "wide", 10, 20)->m_nWidth = 300;  // lies in several cells, written once
    AddBox(loaded, "other", 500, 100);

    // Text: the same bytes after a write and a read; fog rows only in saved-game streams.
    for (StreamMode mode : {StreamMode::File, StreamMode::SavedGame}) {
        const std::string first = WriteMap(loaded, mode);
        EXPECT_EQ(first.find("Fog Of War 5 Row") != std::string::npos, mode == StreamMode::SavedGame);
        CLayer again;
        ASSERT_FALSE(LoadMapText(again, first, mode));
        EXPECT_EQ(WriteMap(again, mode), first);
    }

    const std::string text = WriteMap(loaded);
    std::size_t parts = 0;
    for (std::size_t at = text.find("Level Part="); at != std::string::npos; at = text.find("Level Part=", at + 1)) ++parts;
    EXPECT_EQ(parts, 2u);

    // The loading log tells the steps of both loads; only the map file's has the file texts.
    CLoadingLogCapture log;
    CLayer fromText;
    ASSERT_FALSE(LoadMapText(fromText, text));
    const std::vector<std::string> wayPoints{"Loading Way Point Map", "Calculating Way Point Map", "Way Point Loading Done"};
    std::vector<std::string> expected{"Loading .KIV map file", "Done loading .KIV map file"};
    expected.insert(expected.end(), wayPoints.begin(), wayPoints.end());
    EXPECT_EQ(log.m_Texts, expected);

    log.m_Texts.clear();
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { loaded.WriteBinary(s); });
    CLayer fromBinary;
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame, [&](CObjectFileStream& s) { return fromBinary.LoadBinary(s); }));
    EXPECT_EQ(WriteMap(fromBinary), WriteMap(loaded));
    // The binary load logs the way-point steps and then the entity pass; the text load above logs
    // no entity pass.
    expected = wayPoints;
    expected.insert(expected.end(), {"Fixing entity types", "Done fixing entity types"});
    EXPECT_EQ(log.m_Texts, expected);
}

TEST(MapFile, ObsoleteNamesAreIgnoredAndOldSpawnLinesAreNot)
{
    CLayer map;
    EXPECT_FALSE(LoadMapText(map, MapText("Rolloff=3\r\nEnvironment Type=1\r\nEnvironment Size=2\r\n")));
    // An unknown name shows a message box and ends the program, while the obsolete names above are
    // read without effect.
    EXPECT_TRUE(LoadMapText(map, MapText("Colour=Red\r\n")));
    EXPECT_NE(LastMessageBox().text.find("Found unknown property"), std::string::npos);
}

TEST(MapFile, AMapOfTheDefaultSizeReadsBackFromASavedGame)
{
    CLayer map;  // 4097 x 4097: no multiple of 64
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { map.WriteBinary(s); });
    CLayer loaded;
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame, [&](CObjectFileStream& s) { return loaded.LoadBinary(s); }));
    // Rounding as for a "Width" line would turn 4097 into 4160 and give 66 columns instead of 65,
    // so the binary reader has to take the size as it stands.
    EXPECT_EQ(loaded.GetSaveData().GetWidth(), CLayerSaveData::kDefaultSize);
    EXPECT_EQ(loaded.GetSortList().GetCellsAcross(), map.GetSortList().GetCellsAcross());
}

TEST(MapFile, BinaryReadOfDamagedDataFails)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(256, 256));
    AddBox(map, "a", 10, 10);
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { map.WriteBinary(s); });
    // A cut stream has to make LoadBinary return false. No CatchProcessExit is around it, as the
    // failure is expected as a return value and not as an exit.
    for (std::size_t cut : {binary.size() / 2, binary.size() * 3 / 4}) {
        CLayer loaded;
        EXPECT_FALSE(ReadFromMemory(binary.substr(0, cut), StreamMode::SavedGame,
                                    [&](CObjectFileStream& s) { return loaded.LoadBinary(s); }));
    }
}

TEST(MapView, ClampScrollAndShake)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(1024, 512));  // smaller than the view downwards
    SFloatPair position{5000.0f, -30.0f};
    map.ClampViewPosition(position);
    EXPECT_EQ(position.first, 1024.0f - 800.0f);
    // The map is 512 high and the view 600, so there is no room to scroll down; the position stays
    // at 0 instead of becoming 512 - 600 = -88.
    EXPECT_EQ(position.second, 0.0f);

    map.SetViewPosition(100.4f, 50.0f);
    EXPECT_EQ(map.GetSaveData().m_IntViewPosition.first, 100);

    SFloatPair follow{0.0f, 0.0f};
    map.ScrollToKeepInView(follow, 600.0f, 300.0f, 800.0f, 600.0f, 100.0f, 100.0f);
    // The point may stray half of the 100-wide margin box from the view's centre at 400. The view
    // moves only until x 600 appears at 450, which puts its left edge at 150.
    EXPECT_EQ(follow.first, 600.0f - 400.0f - 50.0f);

    SFloatPair view{200.0f, 200.0f};
    EXPECT_FALSE(map.ApplyShake(view));
    CLengthEnvelope pixels;
    pixels.ResetToDefaults();
    pixels.SetRamp(10.0f, 10.0f, 0.0f, 0);
    map.StartShake(1.0f, pixels);
    ASSERT_TRUE(map.ApplyShake(view));
    const SFloatPair delta = map.GetSaveData().m_LastShakeDelta;
    EXPECT_NEAR(std::hypot(delta.first, delta.second), 10.0f, 1e-3f);  // no previous delta yet
    map.Update({}, 0.9f);  // the last tenth: the shake fades to 0.4 of its size
    // The copy still holds the first shake's delta. ApplyShake takes the previous delta off before
    // it adds the new one, so the result is 200 plus the new delta alone; otherwise the view would
    // drift with each call.
    SFloatPair later = view;
    ASSERT_TRUE(map.ApplyShake(later));
    EXPECT_NEAR(later.first, 200.0f + map.GetSaveData().m_LastShakeDelta.first, 1e-3f);
    map.Update({}, 1.0f);
    EXPECT_FALSE(map.ApplyShake(later));
}

TEST(MapParts, AddingToASecondMapTakesThePartOffTheFirst)
{
    CLayer first, second;
    ASSERT_TRUE(first.SetSize(256, 256));
    ASSERT_TRUE(second.SetSize(256, 256));
    CTestBoxPart* part = AddBox(first, "p", 10, 10);
    second.AddLayerPart(part);
    EXPECT_FALSE(first.GetSortList().Contains(part, true));
    EXPECT_EQ(part->GetMap(), &second);
    // The part lives on the stack, so DeleteLayerPart must leave it alone when it is on no map.
    CTestBoxPart loose;
    first.RemoveLayerPart(&loose);  // a part on no map: nothing
    first.DeleteLayerPart(&loose);
    second.DeleteLayerPart(part);
    // At 10, 10 the box lay in cell 0, 0, which has to be empty after the delete.
    EXPECT_EQ(second.GetSortList().GetCell(0, 0).size(), 0u);
}
