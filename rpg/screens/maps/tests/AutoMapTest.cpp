// The automap: where a map lies on it and where a click on it points, the fog of war over its
// picture, the composed drawing, the camera call's server half and the window's own mouse.
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/screens/maps/AutoMapDrawing.h"
#include "rpg/screens/maps/AutoMapWindow.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/travel/PointOfInterestManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class AutoMapTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        PutOptions("48");
        m_game = std::make_unique<CPlainCharacterGame>();
    }
    void TearDown() override
    {
        m_game.reset();
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        DataFolderTest::TearDown();
    }
    void PutOptions(const std::string& zoom)
    {
        Put("Data/Resources/AutoMap Options.txt",
            "CAutoMapOptions\n{\nAutoMap Size=155,95\nMax Zoom Factor=" + zoom + "\nAutoMap Opacity=1\n}\n");
        GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A map of the size made the local player's current map.
    CLayer& StartOn(std::int32_t width, std::int32_t height)
    {
        auto* map = new CLayer(m_game->GetBackBuffer());
        map->SetSize(width, height);
        m_game->SetPlayerLayer(map, -1);
        m_game->CreatePlayers(map, 1, nullptr, 0);
        return *map;
    }
    static CColor At(const CFrame& frame, std::int32_t x, std::int32_t y)
    {
        CColor colour;
        frame.GetPixelColor(x, y, &colour);
        return colour;
    }

    const ScopedScreenDepth              m_depth{16};  // the frames' files and the pictures' depth
    std::unique_ptr<CPlainCharacterGame> m_game;
};

TEST_F(AutoMapTest, AMapLiesCentredAtMostOnePixelPerZoomAndAClickPointsBackIntoIt)
{
    const struct {
        std::int32_t width, height;
        RECT         placed;
        POINT        click, mapPoint;
    } cases[] = {
        // 42 x 26 at the zoom limit, centred.
        {2048, 1280, {56, 34, 98, 60}, {77, 47}, {1024, 640}},
        // 320 x 80 at the limit, shrunk to the automap's width.
        {15360, 3840, {0, 28, 155, 66}, {0, 28}, {0, 0}},
        // Smaller than one automap pixel: nothing wide, centred; a click still gives a number.
        {40, 40, {77, 47, 77, 47}, {77, 47}, {0, 0}},
    };
    for (const auto& c : cases) {
        CLayer map(m_game->GetBackBuffer());
        map.SetSize(c.width, c.height);
        RECT placed{};
        map.GetAutoMapPlacement(placed);
        EXPECT_EQ(placed.left, c.placed.left) << c.width;
        EXPECT_EQ(placed.top, c.placed.top) << c.width;
        EXPECT_EQ(placed.right, c.placed.right) << c.width;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.width;
        RECT whole;
        map.MapRectToAutoMap(whole, RECT{0, 0, c.width, c.height});
        EXPECT_EQ(whole.left, c.placed.left) << c.width;
        EXPECT_EQ(whole.bottom, c.placed.bottom) << c.width;
        if (c.width < 155) continue;  // a map of no automap width has no inverse
        POINT back{};
        map.AutoMapPointToMap(back, c.click);
        EXPECT_EQ(back.x, c.mapPoint.x) << c.width;
        EXPECT_EQ(back.y, c.mapPoint.y) << c.width;
    }
}

TEST_F(AutoMapTest, ConversionsOfAMapWithNoExtentOrAZeroZoomStayDefined)
{
    PutOptions("0");
    CLayer& map = StartOn(0, 0);
    RECT    out{};
    map.MapRectToAutoMap(out, RECT{0, 0, 2048, 2048});  // scales of 0 / 0
    POINT back{};
    map.AutoMapPointToMap(back, POINT{77, 47});
    // The transform is undefined (0 / 0); its conversions give 0, not whatever the machine makes
    // of NaN.
    for (LONG value : {out.left, out.top, out.right, out.bottom, back.x, back.y}) EXPECT_EQ(value, 0);
}

// A map of 2 x 2 tiles (3 x 3 fog vertices), 128 pixels square, shrunk into the automap's 95 rows:
// each tile is a 47 pixel square there, all clear to begin with.
class AutoMapFogTest : public AutoMapTest {
protected:
    void SetUp() override
    {
        AutoMapTest::SetUp();
        PutOptions("1");
        m_map = &StartOn(128, 128);
        m_terrain = m_map->GetSaveData().GetTerrain();
        m_terrain->EnableFogOfWar();
        for (std::uint32_t r = 0; r < 3; ++r)
            for (std::uint32_t c = 0; c < 3; ++c) m_terrain->SetFog(c, r, 128);
        m_frame.Create(155, 95, 16);
        const CColor light(200, 200, 200, 255);
        m_frame.Fill(&light);
        m_light = At(m_frame, 0, 0);
    }
    CLayer*         m_map = nullptr;
    CPlasmaTileMap* m_terrain = nullptr;
    CFrame          m_frame;
    CColor          m_light;  // the frame's colour before the fog
};

TEST_F(AutoMapFogTest, AHiddenCellIsBlackAClearOneUntouchedAndAGradientRunsTheMapsWay)
{
    // The left column of vertices hidden: tile (0, 0) darkens towards its left edge (the map's
    // own way), not towards its top.
    for (std::uint32_t r = 0; r < 3; ++r) m_terrain->SetFog(0, r, 0);
    ShadeAutoMapFog(m_frame, *m_map, *m_terrain, false);
    RECT cell;
    m_map->MapRectToAutoMap(cell, RECT{0, 0, 64, 64});
    const CColor left = At(m_frame, cell.left, cell.top + 30), right = At(m_frame, cell.right - 2, cell.top + 30);
    EXPECT_LT(left.GetRed(), 20) << "the hidden column is at the cell's left";
    EXPECT_GT(right.GetRed(), m_light.GetRed() - 20);
    m_map->MapRectToAutoMap(cell, RECT{64, 0, 128, 64});
    EXPECT_EQ(At(m_frame, cell.left + 30, cell.top + 30).GetRed(), m_light.GetRed()) << "a clear cell is untouched";

    // Every vertex hidden: every cell black, whatever the fog colour of the options.
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) m_terrain->SetFog(c, r, 0);
    ShadeAutoMapFog(m_frame, *m_map, *m_terrain, false);
    const CColor black = At(m_frame, cell.left + 30, cell.top + 30);
    EXPECT_EQ(black.GetRed() + black.GetGreen() + black.GetBlue(), 0);
}

TEST_F(AutoMapTest, TheDrawingRestoresTheOpacityAndOutlinesTheViewInTheScreenColour)
{
    CFrame target;
    target.Create(155, 95, 16);
    const CColor grey(90, 90, 90, 255);
    target.Fill(&grey);
    const CColor before = At(target, 0, 0);
    DrawAutoMap(target, 0, 0);
    EXPECT_EQ(At(target, 0, 0).GetRed(), before.GetRed()) << "no current map draws nothing";

    CLayer& map = StartOn(2048, 1280);
    m_game->MoveViewTo(1024.0f, 640.0f, 0, 0);
    CBlitType* normal = GetNormalBlitType();
    normal->SetOpacity(0.25f);
    DrawAutoMap(target, 0, 0);
    EXPECT_FLOAT_EQ(normal->GetOpacity(), 0.25f);
    normal->SetOpacity(1.0f);
    RECT view{}, outline;
    m_game->GetPlayerViewArea(0, view);
    map.MapRectToAutoMap(outline, view);
    EXPECT_GE(At(target, outline.left, outline.top + 2).GetRed(), 248) << "\"AutoMap Screen Color\" is white";
    EXPECT_EQ(At(target, outline.left + 2, outline.top + 2).GetRed(), 0) << "the map's empty picture";
}

TEST_F(AutoMapTest, TheCameraCallCentresTheSendersViewAndAShortBlockMovesNothing)
{
    StartOn(2048, 1280);
    const auto send = [](std::initializer_list<std::int32_t> words) {
        CMessageBlock block;
        for (std::int32_t word : words) block.WriteU32(static_cast<std::uint32_t>(word));
        block.SetPeerInput(true);
        CAutoMapWindow::Server_HandleCameraMoveFromClient(block);
    };
    SFloatPoint centre;
    send({1024, 640});
    m_game->GetPlayerViewCentre(centre, 0);
    EXPECT_FLOAT_EQ(centre.x, 1024.0f);
    EXPECT_FLOAT_EQ(centre.y, 640.0f);
    send({5});  // short: the view stays
    m_game->GetPlayerViewCentre(centre, 0);
    EXPECT_FLOAT_EQ(centre.x, 1024.0f);
}

class AutoMapWindowTest : public AutoMapTest {
protected:
    void SetUp() override
    {
        AutoMapTest::SetUp();
        PutAutoMapWindowPictures();
        GetFrameList().Refresh();
        m_screen = std::make_unique<CJWindow>(nullptr, "Screen");
        m_screen->SetSize(800, 600);
        m_window = new CAutoMapWindow(m_screen.get());
        m_screen->AddChildAtBack(m_window, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_window->MoveTo(0, 0);
    }
    void TearDown() override
    {
        m_screen.reset();
        CPointOfInterestManager::Get().ClearWorldMapRequest();
        AutoMapTest::TearDown();
        GetFrameList().Refresh();
    }
    std::unique_ptr<CJWindow> m_screen;
    CAutoMapWindow*           m_window = nullptr;
};

TEST_F(AutoMapWindowTest, AClickPointsAtTheMapUnderItOnlyTheLeftButtonCountsAndADoubleClickCloses)
{
    StartOn(2048, 1280);
    POINT map{};
    // The automap stands at "AutoMap Origin" (13, 17) in the window.
    ASSERT_TRUE(m_window->ScreenToMapPoint(POINT{77 + 13, 47 + 17}, map));
    EXPECT_EQ(map.x, 1024);
    EXPECT_EQ(map.y, 640);
    CSequence* cursor = nullptr;
    EXPECT_FALSE(m_window->OnMouseDrag(POINT{90, 64}, POINT{0, 0}, 2, &cursor)) << "a right press is not the automap's";
    EXPECT_TRUE(m_window->OnMouseDrag(POINT{90, 64}, POINT{0, 0}, 1, &cursor));

    m_window->GetWorldMapButton()->Click();
    EXPECT_TRUE(CPointOfInterestManager::Get().GetWorldMapRequest().m_bOpen);
    EXPECT_FALSE(CPointOfInterestManager::Get().GetWorldMapRequest().m_bTravelMode) << "the world map only to look at";

    bool passOn = false;
    EXPECT_FALSE(m_window->MouseDoubleClick(1, POINT{90, 64}, &passOn));
    EXPECT_TRUE(m_window->MouseDoubleClick(0, POINT{90, 64}, &passOn));
    EXPECT_EQ(m_screen->GetFirstChild(), nullptr) << "closed at once";
}

}  // namespace
