// The HUD's button bar in the program itself: QURN, headless, on the demo. The session script
// takes the ready-made Aldric from the menu and begins; the bar stands at the lower right with
// the event log in it once the smith's opening question is answered. F1 opens the help page above the lower HUD with the Help button down, and
// F1 again closes it. The screens equal the kept ones.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/content/log/GameEventLog.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/hud/log/EventLogTextWindow.h"
#include "rpg/screens/hud/log/EventLogWindow.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/controls/ScrollBar.h"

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

using DemoButtonBar = DemoProgramTest;

// The demo's help page has a gold rule 20 pixels below its top; the Help button's pressed picture
// a gold rim at its left edge (x 770, from y 572).
constexpr int kHelpRuleX = 400, kHelpRuleY = 21;
constexpr int kHelpButtonX = 770, kHelpButtonY = 580;
// The smith's first question opens in the bar as the game begins; "Not now." ends it.
constexpr int kNotNowX = 480, kNotNowY = 549;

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
    ASSERT_NO_FATAL_FAILURE(Run(script));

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

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Once the log holds more lines than its area shows, its scroll bar stands at the area's right
// edge; the six buttons stand clear of the area, so that neither the lines nor the bar cover any.
TEST_F(DemoButtonBar, TheButtonsStandClearOfTheLogAndTheScrollBarOfAFullLog)
{
    CreateGameSession();
    if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
    Game().SetActive(true);
    ASSERT_TRUE(Game().StartNewGame(1, nullptr, nullptr, 0));
    CStatBarHoverTextWindow* bar = CStatBarHoverTextWindow::GetInstance();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetEventLogWindow(), nullptr);
    CEventLogTextWindow* area = bar->GetEventLogWindow()->GetTextArea();
    CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_TRUE(area && log);
    for (int line = 0; line < 30; ++line) log->AddEventLocal(kEventTypeCombat, "Goblin hit Corin for 2", -1, false);
    area->SetMode(CEventLogTextWindow::kCombatMode);
    ASSERT_NE(area->GetVerticalScrollBar(), nullptr) << "the log is longer than its area";

    const RECT lines = area->GetScreenRect();
    const RECT scrollBar = area->GetVerticalScrollBar()->GetScreenRect();
    for (const CFlashingButton* button : {bar->GetAttributesButton(), bar->GetJournalButton(), bar->GetPerksButton(),
                                          bar->GetSkillsButton(), bar->GetAutoMapButton(), bar->GetHelpButton()}) {
        ASSERT_NE(button, nullptr);
        const RECT place = button->GetScreenRect();
        EXPECT_FALSE(Overlap(place, scrollBar)) << button->GetCaptionText() << " at x " << place.left;
        EXPECT_FALSE(Overlap(place, lines)) << button->GetCaptionText() << " at x " << place.left << ", the lines end at "
                                             << lines.right;
    }
}

}  // namespace
