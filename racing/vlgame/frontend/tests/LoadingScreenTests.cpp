// The animated loading band redrawn from file reads, and the loading picture chosen for a race.

#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/frontend/LoadingScreen.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/text/GfxText.h"

#include "platform/win32/system/Clock.h"

#include <functional>

namespace {

using Layers = vlLayerManager;

// Claims to have read everything and leaves the buffer untouched, so the hook can be driven
// without a file; the tests look only at the returned count.
int CountingRead(int, void*, int count) { return count; }

class LoadingScreen : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        device.Read = CountingRead;
        // The flag is static and outlives a test, so it is cleared before each one.
        vlLoadingScreen::Held() = false;
    }
    void TearDown() override
    {
        // Ends a band that a test left running, without the black rectangle and fade that
        // End(true) brings.
        vlLoadingScreen::End(false);
        ShellTest::TearDown();
    }
    // Reads through the hook and answers whether the band was drawn.
    bool ReadDraws()
    {
        // A drawn band shows as a change in the number of presented frames. Drawn or not, the hook
        // must hand back the device's own count of 4.
        const int before = gfxGetFrameStats().presented;
        char      buffer[4];
        EXPECT_EQ(vlLoadingScreen::ReadHook(device, 0, buffer, 4), 4);
        return gfxGetFrameStats().presented != before;
    }
    FileDevice device{};
};

TEST_F(LoadingScreen, ReadsRedrawTheBandAtMostTenTimesASecond)
{
    vlLoadingScreen::Begin();
    // The answer of this first read is left open; the waits are measured from about here. After 50
    // ms a read draws nothing, after 120 ms in all it does, which brackets the 100 ms interval.
    ReadDraws();
    Sleep(50);
    EXPECT_FALSE(ReadDraws());
    Sleep(70);
    EXPECT_TRUE(ReadDraws());

    vlLoadingScreen::Held() = true;   // the network code is waiting for peers
    // The wait is long enough for a redraw, so only the held flag can prevent it. The same wait
    // after End below shows that the end alone stops the drawing as well.
    Sleep(120);
    EXPECT_FALSE(ReadDraws());
    vlLoadingScreen::Held() = false;

    vlLoadingScreen::End(false);
    Sleep(120);
    EXPECT_FALSE(ReadDraws());
}

TEST_F(LoadingScreen, BandFillsTheBottomAndFadesOutAfterTheEnd)
{
    gfxRecorded().screenWidth = 640;
    gfxRecorded().screenHeight = 480;
    vlLoadingScreen::Begin();
    vlLoadingScreen::Draw();
    const int* rect = gfxGetFrameStats().lastRect;
    // Left and right edges adding up to the screen width means equal margins, whatever the band's
    // width. Its height must lie between rows 401 and 441, within 20 of row 421.
    EXPECT_EQ(rect[0] + rect[2], 640);   // centred
    EXPECT_GE(rect[1], 480 - 59 - 20);
    EXPECT_LE(rect[3], 480 - 59 + 20);
    EXPECT_EQ(gfxGetFrameStats().lastDrawnRectColour, 0xFFFFFFFFu);

    // End(true) adds exactly one rectangle, opaque black across the full width of the bottom 80
    // rows.
    const int rects = gfxGetFrameStats().rects;
    vlLoadingScreen::End(true);
    EXPECT_EQ(gfxGetFrameStats().rects, rects + 1);
    const int expected[4] = {0, 400, 640, 480};
    EXPECT_TRUE(std::equal(expected, expected + 4, gfxGetFrameStats().lastRect));
    EXPECT_EQ(gfxGetFrameStats().lastDrawnRectColour, 0xFF000000u);

    vlLoadingScreen::Draw();
    // Each Draw after the end takes 8 off the alpha, which is the top byte of the colour: 255
    // becomes 247.
    EXPECT_EQ(vlLoadingScreen::GetAlpha(), 255 - 8);
    EXPECT_EQ(gfxGetFrameStats().lastDrawnRectColour >> 24, 255u - 8);
    // After 31 steps 7 is left, and the 32nd would go below zero. Running 41 in all proves that
    // the alpha stops at 0.
    for (int i = 0; i < 40; ++i)
        vlLoadingScreen::Draw();
    EXPECT_EQ(vlLoadingScreen::GetAlpha(), 0);
}

TEST_F(LoadingScreen, PictureFitsTheLayerAndTheRace)
{
    // No picture can be loaded here, so the name in the resulting warning tells which one was
    // picked.
    const struct {
        const char*                        name;
        int                                layer;
        std::function<void(vlRaceConfig&)> race;
        const char*                        warning;
    } cases[] = {
        {"front end", Layers::kFrontEnd, [](vlRaceConfig&) {}, ">ui_loadfrontend<"},
        {"race editor", Layers::kRaceEditor, [](vlRaceConfig&) {}, ">ui_loadscreen_raceeditor<"},
        {"network race in LA", Layers::kRace,
         [](vlRaceConfig& c) {
             // A picture is chosen as well, to show that a network race ignores it and goes by the
             // city.
             c.mNetworkRace = 1;
             c.mCity = kCityLosAngeles;
             c.SetLoadingScreen("chosen");
         },
         ">ui_loadscreen_la_0"},
        {"network race elsewhere", Layers::kRace,
         [](vlRaceConfig& c) {
             c.mNetworkRace = 1;
             c.mCity = kCityQualcomm;
         },
         ">ui_loadscreen_tokyo_0"},
        {"chosen picture", Layers::kRace,
         [](vlRaceConfig& c) {
             // With both set, the chosen picture wins over the one named after the race.
             c.SetLoadingScreen("chosen");
             c.SetRaceName("race1");
         },
         ">chosen<"},
        {"named race", Layers::kRace, [](vlRaceConfig& c) { c.SetRaceName("race1"); }, ">race1_ls<"},
        {"city", Layers::kRace, [](vlRaceConfig& c) { c.mCity = kCityQualcomm; }, ">qualcomm_ls<"},
        {"no city", Layers::kRace, [](vlRaceConfig& c) { c.mCity = kCityNone; }, "><"},
    };
    vlLayerManager::Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from a default configuration, so nothing set by an earlier row
        // influences the choice.
        VLCONFIG.mRaceConfig = vlRaceConfig();
        c.race(VLCONFIG.mRaceConfig);
        console.clear();
        const int presented = gfxGetFrameStats().presented;
        vlLayerManager::GetInstance()->GetLayer(c.layer)->DisplayLoadingScreen(0, true);
        EXPECT_TRUE(Printed(std::string("unable to load image: ") + c.warning)) << console;
        EXPECT_EQ(gfxGetFrameStats().presented, presented + 2);   // both screen buffers
    }
    vlLayerManager::Destroy();
}

TEST_F(LoadingScreen, LoadedRaceGivesThePictureWhenAsked)
{
    // The two names differ so that the warning reveals the source: with false as the second
    // argument the loaded configuration is used, not the current one.
    VLCONFIG.mLoadedRaceConfig.SetRaceName("loaded");
    VLCONFIG.mRaceConfig.SetRaceName("current");
    vlLayerManager::Create();
    vlLayerManager::GetInstance()->GetLayer(Layers::kRace)->DisplayLoadingScreen(0, false);
    vlLayerManager::Destroy();
    EXPECT_TRUE(Printed(">loaded_ls<"));
}

} // namespace
