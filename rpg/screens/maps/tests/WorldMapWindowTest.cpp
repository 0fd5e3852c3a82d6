// The world map window: which point buttons it shows (also of points found while it is open),
// where it draws the "You Are Here" sign, what its close paths and point buttons do in each mode,
// the game's pause while it is open and the keys that close it.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/screens/maps/WorldMapWindow.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterestManager.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class WorldMapWindowTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Points A (none), B and C, each with an icon of its own and a place for the sign.
        for (const char* point : {"A", "B", "C"}) {
            const std::string icon = std::string("Icon ") + point;
            const int         n = point[0] - 'A';
            PutHudPicture(icon, 24, 24, 100 * n, 200);
            Put(std::string("Data/Resources/Interface/World Map/") + point + ".PointOfInterest.txt",
                std::string("CPointOfInterest\r\n{\r\n\tWorld Map Icon=") + icon + "\r\n\tDisplay Name=" + point +
                    "\r\n\tIcon Position=" + std::to_string(200 * n) + ",400\r\n}\r\n");
        }
        PutSign();
        GetSequenceList().SetFolder("Sequences", "Resources", 0);
        for (const char* state : {" Normal", " Pressed", " Hover"})
            PutHudPicture(std::string("Close World Map Button") + state, 60, 20, 700, 560);
        PutHudPicture("World Map Background", 800, 600);
        GetFrameList().Refresh();
        GetPointsOfInterest().Refresh();
        m_game = std::make_unique<CPlainCharacterGame>();
        m_screen = std::make_unique<CJWindow>(nullptr, "Screen");
        m_screen->SetSize(800, 600);
    }
    void TearDown() override
    {
        m_screen.reset();
        m_game.reset();
        GetSequenceList().SetFolder("Sequences", "", 0);
        GetLocalCharacterClientData().Reset();
        CPointOfInterestManager::Get().ClearWorldMapRequest();
        DataFolderTest::TearDown();
        GetFrameList().Refresh();
        GetPointsOfInterest().Refresh();
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The local sheet's copy of the states, made as a peer's sheet would bring it, with the point
    // the player is near.
    static void SetPointPlayerIsNear(const char* point)
    {
        CCharacterClientData& sheet = GetLocalCharacterClientData();
        sheet.GetClassInfo()->FindProperty("Points Of Interest States")->ReadValueText(&sheet, "CPointsOfInterestStates", nullptr);
        auto* states = const_cast<CPointsOfInterestStates*>(sheet.GetPointsOfInterestStates());
        ASSERT_NE(states, nullptr);
        states->GetClassInfo()->FindProperty("Point Player Is Near")->ReadValueText(states, point, nullptr);
    }
    // "You Are Here": one plain red 8 x 8 frame.
    static void PutSign()
    {
        CSequence sequence;
        sequence.ResetToDefaults();
        auto* frame = new CFrame;
        frame->Create(8, 8, 16);
        const CColor red(200, 0, 0, 255);
        frame->Fill(&red);
        sequence.AppendFrame(frame);
        CMemoryStream stream;
        sequence.WriteBinary(stream);
        CStr path;
        ASSERT_TRUE(MakeSequenceFileName(path, "Resources", "You Are Here"));
        Put(std::string("Data/") + path.GetCString(), stream.GetText());
    }
    // Draws the window on a black screen; answers whether the sign's red is at the point.
    static bool SignDrawnAt(CWorldMapWindow& window, std::int32_t x, std::int32_t y)
    {
        CFrame screen;
        screen.Create(CWorldMapWindow::kWidth, CWorldMapWindow::kHeight, 16);
        const CColor black(0, 0, 0, 255);
        screen.Fill(&black);
        COffsetClippedProxyFrame proxy(&screen);
        window.Draw(proxy);
        CColor colour;
        screen.GetPixelColor(x + 4, y + 4, &colour);
        return colour.GetRed() > 150 && colour.GetGreen() < 50;
    }
    CWorldMapWindow* Open(bool selection)
    {
        auto* window = new CWorldMapWindow(m_screen.get(), selection);
        m_screen->AddChildAtBack(window, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        return window;
    }

    const ScopedScreenDepth              m_depth{16};
    std::unique_ptr<CPlainCharacterGame> m_game;
    std::unique_ptr<CJWindow>            m_screen;
};

TEST_F(WorldMapWindowTest, OnlyFoundOrNearPointsHaveTheirButtonsShown)
{
    SetPointPlayerIsNear("C");
    CWorldMapWindow* window = Open(false);
    EXPECT_EQ(window->GetPointButton(0), nullptr) << "point 0 stands for none";
    ASSERT_NE(window->GetPointButton(1), nullptr);
    EXPECT_FALSE(window->GetPointButton(1)->IsShown());
    EXPECT_TRUE(window->GetPointButton(2)->IsShown()) << "the point the player is near";
    EXPECT_EQ(window->GetPointButton(3), nullptr);
}

// A point found while the window is open gets its button at the next draw; with no current map
// (so no current point) the sign stands at point 1's place.
TEST_F(WorldMapWindowTest, APointFoundWhileItIsOpenShowsAtTheNextDrawAndTheSignFallsBackToPointOne)
{
    SetPointPlayerIsNear("C");
    CWorldMapWindow* window = Open(false);
    ASSERT_FALSE(window->GetPointButton(1)->IsShown());
    auto* states = const_cast<CPointsOfInterestStates*>(GetLocalCharacterClientData().GetPointsOfInterestStates());
    states->SetFound(1);
    EXPECT_FALSE(window->GetPointButton(1)->IsShown()) << "not before the draw";
    EXPECT_TRUE(SignDrawnAt(*window, 200, 400)) << "point 1, B, at (200, 400)";
    EXPECT_TRUE(window->GetPointButton(1)->IsShown());
    EXPECT_FALSE(SignDrawnAt(*window, 400, 400)) << "not at C's place";
}

TEST_F(WorldMapWindowTest, TheGamePausesWhileItIsOpenAndEnterSpaceOrEscapeCloseIt)
{
    for (const std::uint32_t key : {CWorldMapWindow::kEnterKey, CWorldMapWindow::kSpaceKey, CWorldMapWindow::kEscapeKey}) {
        EXPECT_FALSE(m_game->IsPaused());
        CWorldMapWindow* window = Open(false);
        EXPECT_TRUE(m_game->IsPaused()) << key;
        if (key == CWorldMapWindow::kEscapeKey)
            EXPECT_TRUE(window->HotKey(key));
        else
            EXPECT_TRUE(window->Key(key));
        EXPECT_FALSE(window->Key('x')) << "other keys are not the window's";
        m_screen->Update(0.0f);  // the close request ends it
        EXPECT_EQ(m_screen->GetFirstChild(), nullptr) << key;
        EXPECT_FALSE(m_game->IsPaused()) << key;
    }
}

TEST_F(WorldMapWindowTest, OnlyAWindowForChoosingTakesAPointAndItsPickClosesIt)
{
    SetPointPlayerIsNear("B");
    CWorldMapWindow* viewing = Open(false);
    viewing->GetPointButton(1)->Click();
    m_screen->Update(0.0f);
    EXPECT_EQ(m_screen->GetFirstChild(), viewing) << "a point of a map to look at does nothing";
    viewing->GetCloseButton()->Click();
    m_screen->Update(0.0f);
    EXPECT_EQ(m_screen->GetFirstChild(), nullptr);

    CWorldMapWindow* choosing = Open(true);
    EXPECT_TRUE(choosing->IsSelectionMode());
    choosing->GetPointButton(1)->Click();
    m_screen->Update(0.0f);
    EXPECT_EQ(m_screen->GetFirstChild(), nullptr) << "a pick is sent and closes the window";
}

}  // namespace
