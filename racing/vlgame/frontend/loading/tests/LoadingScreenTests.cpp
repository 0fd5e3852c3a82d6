// The animated loading band redrawn from file reads, and the loading picture chosen for a race.

#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/text/GfxText.h"

#include "platform/win32/system/Clock.h"

#include <functional>

namespace {

using Layers = vlLayerManager;

// Reports the full count without touching the buffer, so a result of 4 from the hook shows that
// the read went on to the previous device.
int CountingRead(int, void*, int count) { return count; }

class LoadingScreen : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        device.Read = CountingRead;
        // The flag is static and outlives a test, so one that stopped while holding the band would
        // otherwise block the redraws of the next.
        vlLoadingScreen::Held() = false;
    }
    void TearDown() override
    {
        // Ends the band even when a test stopped halfway, so that later file reads do not go on
        // drawing it.
        vlLoadingScreen::End(false);
        ShellTest::TearDown();
    }
    // Reads through the hook and answers whether the band was drawn.
    bool ReadDraws()
    {
        // Each scene the band draws raises the frame count, so comparing it before and after the
        // read is enough and no pixels are needed.
        const unsigned before = PIPE.FrameCount();
        char           buffer[4];
        EXPECT_EQ(vlLoadingScreen::ReadHook(device, 0, buffer, 4), 4);
        return PIPE.FrameCount() != before;
    }
    FileDevice device{};
};

TEST_F(LoadingScreen, ReadsRedrawTheBandAtMostTenTimesASecond)
{
    vlLoadingScreen::Begin();
    // The result is not checked, because whether this read draws depends on how long ago the last
    // redraw was. The next read, 50 ms later, is expected to come too early.
    ReadDraws();
    Sleep(50);
    EXPECT_FALSE(ReadDraws());
    // Together with the 50 ms before, this makes 120 ms, above the interval of 0.1 s.
    Sleep(70);
    EXPECT_TRUE(ReadDraws());

    vlLoadingScreen::Held() = true;   // the network code is waiting for peers
    // A redraw would be due after this wait, so only the hold can keep the band from being drawn.
    Sleep(120);
    EXPECT_FALSE(ReadDraws());
    vlLoadingScreen::Held() = false;

    vlLoadingScreen::End(false);
    // Again long enough for a redraw, so the missing one comes from End having cleared the active
    // flag.
    Sleep(120);
    EXPECT_FALSE(ReadDraws());
}

TEST_F(LoadingScreen, BandFillsTheBottomAndFadesOutAfterTheEnd)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no OpenGL context: the band is not drawn";
    Write("texture/ui_vl2load_logo.tga", TgaPicture(64, 32, [](int, int) { return 0x00FF00u; }));
    Write("texture/ui_vl2load_nowloading.tga", TgaPicture(64, 32, [](int, int) { return 0xFF8000u; }));
    const char* folder = gfxSetTextureFolder("texture");
    gfxPruneTextureTable();   // earlier tests found no such pictures
    vlLoadingScreen::LoadImages();
    gfxSetTextureFolder(folder);
    PIPE.BeginFrame();
    // A background that is not black lets the checks tell the band from screen it did not touch.
    gfxClear(0xFF102030u, 1.0f);
    PIPE.EndFrame();

    // 1.4 s after the start the sine is near 1: the "now loading" card, twice as wide as its
    // picture and 2 x 19 pixels high, centred 59 pixels above the bottom of the black band.
    vlLoadingScreen::Begin();
    Sleep(1400);
    vlLoadingScreen::Draw();
    Picture drawn = BackBufferPicture();
    // On the 640 x 480 screen the card's centre row is 480 - 59 = 421. It covers columns 256 to
    // 383 and rows 402 to 439, so the first three points lie inside it, two of them in opposite
    // corners, and the next three in the black around it.
    EXPECT_EQ(drawn.At(320, 421), 0xFF8000u);
    EXPECT_EQ(drawn.At(256, 402), 0xFF8000u);
    EXPECT_EQ(drawn.At(383, 439), 0xFF8000u);
    EXPECT_EQ(drawn.At(255, 421), 0u);
    EXPECT_EQ(drawn.At(320, 400), 0u);
    EXPECT_EQ(drawn.At(320, 441), 0u);
    EXPECT_EQ(drawn.At(0, 479), 0u);
    EXPECT_EQ(drawn.At(639, 400), 0u);
    EXPECT_EQ(drawn.At(320, 399), 0x102030u);   // above the band the screen stays

    // The end fills the band once; later draws fade the card out.
    vlLoadingScreen::End(true);
    // Checked before any further Draw, since End itself has to paint over the card.
    EXPECT_EQ(BackBufferPicture().At(320, 421), 0u);
    vlLoadingScreen::Draw();
    EXPECT_EQ(vlLoadingScreen::GetAlpha(), 255 - 8);
    const std::uint32_t faded = BackBufferPicture().At(320, 421);
    // The card is blended over the black band at alpha 247: red 255 becomes 247 and green 128
    // becomes about 124. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(int(faded >> 16), 0xFF * 247 / 255, 1);
    EXPECT_NEAR(int(faded >> 8 & 255), 0x80 * 247 / 255, 1);
    // One fading draw is done and 31 more bring the alpha to 0, so the rest of these 40 also check
    // that it stays there.
    for (int i = 0; i < 40; ++i)
        vlLoadingScreen::Draw();
    EXPECT_EQ(vlLoadingScreen::GetAlpha(), 0);
    vlLoadingScreen::ReleaseImages();
}

TEST_F(LoadingScreen, PictureFitsTheLayerAndTheRace)
{
    const struct {
        const char*                        name;
        int                                layer;
        std::function<void(vlRaceConfig&)> race;
        // The pictures do not exist here, so loading fails and the warning carries the name that
        // was chosen. The network rows leave out the closing mark because the end of the name is
        // picked at random.
        const char*                        warning;
    } cases[] = {
        {"front end", Layers::kFrontEnd, [](vlRaceConfig&) {}, ">ui_loadfrontend<"},
        {"race editor", Layers::kRaceEditor, [](vlRaceConfig&) {}, ">ui_loadscreen_raceeditor<"},
        {"network race in LA", Layers::kRace,
         [](vlRaceConfig& c) {
             c.mNetworkRace = 1;
             c.mCity = kCityLosAngeles;
             // The race's own picture is set as well, to show that a network race passes over it.
             c.SetLoadingScreen("chosen");
         },
         ">ui_loadscreen_la_0"},
        {"network race elsewhere", Layers::kRace,
         [](vlRaceConfig& c) {
             c.mNetworkRace = 1;
             // This row expects a tokyo picture for the city, while the same city without a
             // network race gives "qualcomm_ls" further down.
             c.mCity = kCityQualcomm;
         },
         ">ui_loadscreen_tokyo_0"},
        {"chosen picture", Layers::kRace,
         [](vlRaceConfig& c) {
             c.SetLoadingScreen("chosen");
             // Both a picture and a race name are set, so the row fails if the name is looked at
             // first.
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
        // Each case starts from a default configuration, so settings of the row before cannot
        // decide its picture.
        VLCONFIG.mRaceConfig = vlRaceConfig();
        c.race(VLCONFIG.mRaceConfig);
        console.clear();
        const unsigned presented = PIPE.FrameCount();
        vlLayerManager::GetInstance()->GetLayer(c.layer)->DisplayLoadingScreen(0, true);
        EXPECT_TRUE(Printed(std::string("unable to load image: ") + c.warning)) << console;
        EXPECT_EQ(PIPE.FrameCount(), presented + 2);   // both screen buffers
    }
    vlLayerManager::Destroy();
}

TEST_F(LoadingScreen, LoadedRaceGivesThePictureWhenAsked)
{
    // The two configurations get different names, so reading the wrong one would show up in the
    // warning.
    VLCONFIG.mLoadedRaceConfig.SetRaceName("loaded");
    VLCONFIG.mRaceConfig.SetRaceName("current");
    vlLayerManager::Create();
    vlLayerManager::GetInstance()->GetLayer(Layers::kRace)->DisplayLoadingScreen(0, false);
    vlLayerManager::Destroy();
    EXPECT_TRUE(Printed(">loaded_ls<"));
}

} // namespace
