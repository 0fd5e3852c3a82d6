// The map windows in the program itself: QURN, headless, on the demo. The session script takes
// the ready-made Aldric from the menu and begins. In the town the button bar's AutoMap button opens
// the automap (the town's picture under its frame, the view's outline and the hero's dot) with the
// button down; its close button ends it and releases the button. On a game whose first map is the road, the hero arrives on
// the trigger whose script opens the world map for travel: the town's and the road's icons show,
// the crypt's (not found) does not, and the sign stands on the road; a click on the town's icon
// takes the party to the town. The screens equal the kept ones; the quick save taken at the end,
// loaded by this process, has the hero in the town.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DemoMapWindows : public DemoProgramTest {
protected:
    void StartOnTheRoad()
    {
        const fs::path rules = m_root / "Data" / "Rules.txt";
        std::ifstream  in(rules);
        std::string    text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        Replace(text, std::string("First Map Name=") + demo::kTownMap, std::string("First Map Name=") + demo::kRoadMap);
        Replace(text, std::string("First Map Spawn Point=") + demo::kTownStart,
                std::string("First Map Spawn Point=") + demo::kRoadStart);
        std::ofstream(rules) << text;
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

// The smith's first question opens in the bar as the game begins in the town; "Not now." ends it.
constexpr int kNotNowX = 480, kNotNowY = 549;
// The button bar's AutoMap button (the fifth of its column; its pressed picture's rim runs down its
// left edge) and the automap window's close button; a point of the automap's wooden frame.
constexpr int kAutoMapButtonX = 773, kAutoMapButtonY = 558, kAutoMapRimX = 770;
constexpr int kAutoMapCloseX = 131, kAutoMapCloseY = 135;
constexpr int kFrameX = 4, kFrameY = 4;

TEST_F(DemoMapWindows, TheAutoMapButtonOpensTheAutoMapAndItsCloseButtonEndsIt)
{
    const fs::path open = m_root / "automap.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(30);  // Start Game, Aldric, Begin
    script.Click(kNotNowX, kNotNowY).Wait(40);
    script.Click(kAutoMapButtonX, kAutoMapButtonY).Wait(5).Hover(600, 300).Wait(5).Screenshot(open);
    const fs::path closed = m_root / "closed.tga";
    script.Click(kAutoMapCloseX, kAutoMapCloseY).Wait(5).Hover(600, 300).Wait(5).Screenshot(closed).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));

    ExpectScreenshotMatches(open, "AutoMapScreen.tga");
    const std::uint32_t wood = 0x5C462C, pressedRim = 0xF0C85A;  // (92, 70, 44), (240, 200, 90)
    EXPECT_TRUE(Shows(open, kFrameX, kFrameY, wood));
    EXPECT_TRUE(Shows(open, kAutoMapRimX, kAutoMapButtonY, pressedRim));
    EXPECT_FALSE(Shows(closed, kFrameX, kFrameY, wood));
    EXPECT_FALSE(Shows(closed, kAutoMapRimX, kAutoMapButtonY, pressedRim)) << "the AutoMap button is released";
}

TEST_F(DemoMapWindows, AScriptOpensTheWorldMapAndAPickTakesThePartyToTheTown)
{
    StartOnTheRoad();
    const fs::path worldMap = m_root / "world-map.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(40);  // Start Game, Aldric, Begin
    script.Hover(600, 100).Wait(5).Screenshot(worldMap);
    script.Click(demo::kTownIconX, demo::kTownIconY).Wait(60);
    script.Key("F9").Wait(10).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));

    ExpectScreenshotMatches(worldMap, "WorldMapScreen.tga");
    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kTownMap);
}

}  // namespace
