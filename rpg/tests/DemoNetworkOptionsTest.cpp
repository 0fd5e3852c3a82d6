// The network options in the program itself: QURN, headless, on the demo, in a network of its own
// (the games window's local search broadcasts). The main menu's Multiplayer opens the games
// window, whose Player Setup opens the network options with the turning multiplayer figure in the
// player's two colours (kept screenshot). Dragging the first colour's slider to its end turns the
// figure's tunic from the stored hue to the slider's last one; a name typed there is the games
// window's character name once Close has brought that window back.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The main menu's Multiplayer button; the games window's Player Setup button; the network options'
// first colour slider's thumb (at the stored hue 50), a point past the slider's end, and Close.
constexpr int kMultiplayerX = 600, kMultiplayerY = 250;
constexpr int kPlayerSetupX = 750, kPlayerSetupY = 529;
constexpr int kColour1ThumbX = 365, kColour1Y = 342, kPastSliderEndX = 620;
constexpr int kCloseX = 399, kCloseY = 398;
// Where the preview turns the figure; the games window's title bar and the inside of its character
// name edit.
constexpr RECT kPreview{400, 240, 480, 320};
constexpr RECT kTitle{5, 80, 795, 98};
constexpr RECT kCharacterName{492, 523, 655, 536};

struct SShot {
    int                        width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

SShot Read(const fs::path& shot)
{
    SShot read;
    read.pixels = DecodeScreenshot(ReadBytes(shot), read.width, read.height);
    return read;
}

std::vector<std::uint32_t> Area(const SShot& shot, const RECT& area)
{
    std::vector<std::uint32_t> pixels;
    for (int y = area.top; y < area.bottom && y < shot.height; ++y)
        for (int x = area.left; x < area.right && x < shot.width; ++x)
            pixels.push_back(shot.pixels[static_cast<std::size_t>(y * shot.width + x)]);
    return pixels;
}

// The pixels of the area whose colour is clearly coloured (not grey) with a hue in [from, to]
// degrees.
int CountHue(const SShot& shot, const RECT& area, int from, int to)
{
    int count = 0;
    for (const std::uint32_t pixel : Area(shot, area)) {
        const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                  b = static_cast<int>(pixel & 0xFF);
        const int high = std::max({r, g, b}), low = std::min({r, g, b}), span = high - low;
        if (span < 40) continue;
        int hue = high == r ? 60 * (g - b) / span : high == g ? 120 + 60 * (b - r) / span : 240 + 60 * (r - g) / span;
        if (hue < 0) hue += 360;
        count += hue >= from && hue <= to;
    }
    return count;
}

class DemoNetworkOptions : public DemoProgramTest {
protected:
    void SetUp() override
    {
        if (!CanRunInOwnNetwork()) GTEST_SKIP() << "this machine cannot give the program a network of its own";
        DemoProgramTest::SetUp();
    }
};

TEST_F(DemoNetworkOptions, PlayerSetupShowsTheFigureInThePlayersColoursAndItsNameReachesTheGamesWindow)
{
    const fs::path games = m_root / "games.tga", options = m_root / "options.tga", recoloured = m_root / "recoloured.tga",
                   back = m_root / "back.tga";
    SessionScript script(150);
    script.Click(kMultiplayerX, kMultiplayerY).Wait(20).Hover(10, 590).Wait(2).Screenshot(games);
    script.Click(kPlayerSetupX, kPlayerSetupY).Wait(10).Hover(10, 590).Wait(2).Screenshot(options);
    script.Type("Bryn");  // over the stored name, which the edit holds selected
    script.Drag(kColour1ThumbX, kColour1Y, kPastSliderEndX, kColour1Y).Hover(10, 590).Wait(2).Screenshot(recoloured);
    script.Click(kCloseX, kCloseY).Wait(10).Hover(10, 590).Wait(2).Screenshot(back).Close();
    ASSERT_NO_FATAL_FAILURE(RunInOwnNetwork(script));

    ExpectScreenshotMatches(options, "NetworkOptionsScreen.tga");
    const SShot before = Read(options), after = Read(recoloured);
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_FALSE(after.pixels.empty());
    // The stored first colour is hue 50; the slider's end is hue 315.
    EXPECT_GT(CountHue(before, kPreview, 40, 60), 20) << "the tunic in the stored colour";
    EXPECT_EQ(CountHue(before, kPreview, 300, 330), 0);
    EXPECT_GT(CountHue(after, kPreview, 300, 330), 20) << "the tunic in the slider's colour";

    const SShot shown = Read(games), returned = Read(back);
    ASSERT_FALSE(returned.pixels.empty());
    EXPECT_EQ(Area(returned, kTitle), Area(shown, kTitle)) << "the games window is back";
    const std::vector<std::uint32_t> named = Area(returned, kCharacterName);
    EXPECT_NE(named, Area(shown, kCharacterName)) << "the name where there was none";
    ExpectDigestMatches(std::string(reinterpret_cast<const char*>(named.data()), named.size() * sizeof named[0]),
                        "NetworkOptionsName.txt", "network-options-name.bin");
}

}  // namespace
