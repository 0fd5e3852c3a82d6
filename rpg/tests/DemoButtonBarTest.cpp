// The HUD's button bar in the program itself: QURN, headless, on the demo. The session script
// takes the ready-made Aldric from the menu and begins; the bar stands at the lower right with
// the event log in it once the smith's opening question is answered. F1 opens the help page above the lower HUD with the Help button down, and
// F1 again closes it. The screens equal the kept ones.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/SessionScript.h"

#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"

#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DemoButtonBar : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CopyDemoGame(m_root);
        fs::copy_file(QURN_PROGRAM, m_root / "QURN");
    }

    void Run(const SessionScript& script)
    {
        std::ofstream(m_root / "session.txt") << script.Text();
        CStartedProgram qurn;
        {
            CScopedVariable backend("PLATFORM_BACKEND", "headless");
            CScopedVariable session("PLATFORM_SCRIPT", (m_root / "session.txt").c_str());
            CScopedVariable locks("PLATFORM_LOCK_DIR", m_root.c_str());
            CScopedVariable registry("PLATFORM_REGISTRY_DIR", (m_root / "registry").c_str());
            ASSERT_TRUE(qurn.Start('"' + (m_root / "QURN").string() + "\" /SkipMovies"));
        }
        EXPECT_EQ(qurn.Finish(kScriptedRunBoundMilliseconds), 0u);
    }
    // Whether the screenshot's pixel shows the colour (0x00RRGGBB), as near as the screen's 16 bits
    // per pixel keep it.
    static bool Shows(const fs::path& shot, int x, int y, std::uint32_t colour)
    {
        int                               width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
        if (pixels.empty()) return false;
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(pixel >> shift & 0xFFu) - static_cast<int>(colour >> shift & 0xFFu)) > 8)
                return false;
        return true;
    }
};

// The demo's help page has a gold rule 20 pixels below its top; the Help button's pressed picture
// a gold rim at its left edge (x 752, from y 572).
constexpr int kHelpRuleX = 400, kHelpRuleY = 21;
constexpr int kHelpButtonX = 752, kHelpButtonY = 580;
// The smith's first question opens in the bar as the game begins; "Not now." ends it.
constexpr int kNotNowX = 472, kNotNowY = 523;

TEST_F(DemoButtonBar, TheBarStandsAtTheLowerRightAndF1OpensAndClosesTheHelpPage)
{
    const fs::path playing = m_root / "playing.tga";
    const fs::path help = m_root / "help.tga";
    const fs::path closed = m_root / "closed.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(30);  // Start Game, Aldric, Begin
    script.Click(kNotNowX, kNotNowY).Wait(40);                          // the smith's question
    script.Hover(300, 200).Wait(5).Screenshot(playing);
    script.Key("F1").Wait(5).Screenshot(help);
    script.Key("F1").Wait(5).Screenshot(closed).Close();
    Run(script);

    ExpectScreenshotMatches(playing, "ButtonBarScreen.tga");
    ExpectScreenshotMatches(help, "ButtonBarHelpScreen.tga");
    const std::uint32_t gold = 0xAA8C50;  // (170, 140, 80)
    EXPECT_FALSE(Shows(playing, kHelpRuleX, kHelpRuleY, gold));
    EXPECT_TRUE(Shows(help, kHelpRuleX, kHelpRuleY, gold));
    EXPECT_FALSE(Shows(closed, kHelpRuleX, kHelpRuleY, gold));
    const std::uint32_t pressedRim = 0xF0C85A;  // (240, 200, 90)
    EXPECT_TRUE(Shows(help, kHelpButtonX, kHelpButtonY, pressedRim));
    EXPECT_FALSE(Shows(closed, kHelpButtonX, kHelpButtonY, pressedRim));
}

}  // namespace
