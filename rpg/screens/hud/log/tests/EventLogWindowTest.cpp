// The log window on the local event log: the text area's content height, where it scrolls, the
// colour of each line, when it redraws; the tabs of a single-player and of a network window, the
// lists they switch to, and which dialogue tab flashes.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/hud/log/EventLogTextWindow.h"
#include "rpg/screens/hud/log/EventLogWindow.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds red, green and blue into one rough brightness, so that the colour test can pick the
// strongest pixel of a line; alpha is left out.
int Sum(const CColor& c) { return c.GetRed() + c.GetGreen() + c.GetBlue(); }

// Sets up a one-player game with a font and tab pictures but no window: a test calls MakeWindow
// itself, after any change to the network state, because the tabs that a window gets depend on it.
// The fixture keeps the font, the hero and the parent window, while the toolkit state and the
// layer holder are given plain pointers to them.
class EventLogWindowTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The old depth is kept for TearDown. The depth is 16 bits before the font and the
        // pictures are made, and the colour test's tolerance rests on it.
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        m_font = MakeFont(12.0f);
        GetToolkitState().defaultFont = m_font.get();
        // Seven images in three states make 21 pictures, with names such as "MChat Hover". The
        // frame list is refreshed after the last of them.
        for (const char* image : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
            for (const char* state : {" Normal", " Pressed", " Hover"}) PutHudPicture(std::string(image) + state, 40, 16);
        GetFrameList().Refresh();
        // Player 0 of a single-player game, whose profile keeps the local log.
        m_hero.reset(new CEntityBase);
        m_hero->ResetToDefaults();
        m_hero->AddAI(new CAICharacterProfile);
        CLayerHolder::SetPlayers(1, {m_hero.get()});
    }
    // Takes things down in the order of their use: the window goes before the font it was given,
    // the player list is emptied before the hero it points to is deleted, and the default font
    // pointer is nulled before the font itself goes.
    void TearDown() override
    {
        m_parent.reset();
        CLayerHolder::SetPlayers(0, {});
        m_hero.reset();
        // Runs after each test, so a failed ASSERT in the network test, which leaves the test body
        // early, cannot hand the client state on to the next test.
        SetGameNetworkState(false, true);
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        SetScreenBitsPerPixel(m_savedDepth);
        RolePlayingDataTest::TearDown();
        GetFrameList().Refresh();
    }

    // Puts a new log window under a new parent that has the test font. A second call replaces
    // m_parent, so use the returned pointer only until the next call or TearDown.
    CEventLogWindow* MakeWindow()
    {
        m_parent = std::make_unique<CJWindow>(nullptr, "HUD");
        m_parent->SetFont(m_font.get());
        auto* window = new CEventLogWindow(m_parent.get());
        m_parent->AddChildAtBack(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        return window;
    }
    static void AddLines(std::int32_t type, int count)
    {
        for (int i = 0; i < count; ++i) GetLocalEventLog()->AddEventLocal(type, ("Line " + std::to_string(i)).c_str(), -1, false);
    }

    std::uint32_t               m_savedDepth = 16;
    std::unique_ptr<CFont>      m_font;
    std::unique_ptr<CEntityBase> m_hero;
    std::unique_ptr<CJWindow>   m_parent;
};

// Content height is the number of lines times 16 pixels, but at least the client height. The
// scroll position at the bottom is the content height less the client height.
TEST_F(EventLogWindowTest, TheContentIsAsTallAsTheListAndAGrowingListShowsItsNewestLines)
{
    CEventLogTextWindow& text = *MakeWindow()->GetTextArea();
    ASSERT_EQ(text.GetLineHeight(), 16) << "point size 12 plus 4";
    text.UpdateScrollRange();
    EXPECT_EQ(text.GetContentHeight(), text.ClientHeight()) << "an empty list";
    EXPECT_EQ(text.GetScrollY(), 0);

    // 30 lines of 16 pixels make 480. The single line added afterwards makes 496, and the scroll
    // position must follow by the same 16 pixels.
    AddLines(kEventTypeCombat, 30);
    text.UpdateScrollRange();
    EXPECT_EQ(text.GetContentHeight(), 480);
    EXPECT_EQ(text.GetScrollY(), 480 - text.ClientHeight()) << "scrolled to its bottom";
    AddLines(kEventTypeCombat, 1);
    text.UpdateScrollRange();
    EXPECT_EQ(text.GetScrollY(), 496 - text.ClientHeight());

    AddLines(kEventTypeDialog, 2);
    // The mode switch must bring the scroll range up to date by itself, since no UpdateScrollRange
    // call follows. Two lines need at most 32 pixels, so the content falls back to the client
    // height.
    text.SetMode(CGameCharacterEventLog::kDialog0);
    EXPECT_EQ(text.GetContentHeight(), text.ClientHeight());
    EXPECT_EQ(text.GetScrollY(), 0) << "a shorter list starts at its top";
    text.SetMode(9);
    EXPECT_TRUE(text.Refresh()) << "a mode past the lists draws nothing, once";
    EXPECT_FALSE(text.Refresh());
}

TEST_F(EventLogWindowTest, EachLineIsDrawnInItsTypesColourAndOnlyChangesRedraw)
{
    CEventLogTextWindow& text = *MakeWindow()->GetTextArea();
    const struct {
        std::int32_t type;
        CColor       colour;
    } lines[] = {{kEventTypeEmphasized, CColor(255, 252, 8, 255)},
                 {kEventTypeCombat2, CColor(255, 133, 19, 255)},
                 {kEventTypeEvent, CColor(150, 150, 150, 255)}};
    // The window starts in combat mode, so these three types must all show in the combat list, one
    // below the other in the order they are added.
    for (const auto& line : lines) GetLocalEventLog()->AddEventLocal(line.type, "WWWW", -1, false);
    text.UpdateScrollRange();
    ASSERT_TRUE(text.Refresh());
    EXPECT_FALSE(text.Refresh()) << "nothing changed";
    const CFrame& frame = text.GetLinesFrame();
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // The brightest pixel of the line's band is the line's colour (16-bit precision).
        CColor brightest(0, 0, 0, 255);
        for (std::int32_t y = static_cast<std::int32_t>(i) * 16; y < static_cast<std::int32_t>(i + 1) * 16; ++y)
            for (std::int32_t x = 0; x < 40; ++x) {
                CColor c;
                // A pixel for which GetPixelColor returns false is skipped. If a band held no text
                // at all, brightest would stay black and the checks below would fail.
                if (frame.GetPixelColor(x, y, &c) && Sum(c) > Sum(brightest)) brightest = c;
            }
        // A channel stored in five bits moves in steps of 8: 133 has its low three bits cut and
        // becomes 128, which is 5 off and still within the tolerance.
        EXPECT_NEAR(brightest.GetRed(), lines[i].colour.GetRed(), 8) << "line " << i;
        EXPECT_NEAR(brightest.GetGreen(), lines[i].colour.GetGreen(), 8) << "line " << i;
        EXPECT_NEAR(brightest.GetBlue(), lines[i].colour.GetBlue(), 8) << "line " << i;
    }
    AddLines(kEventTypeCombat, 1);
    EXPECT_TRUE(text.Refresh()) << "the shown list changed";
    AddLines(kEventTypeChat, 1);
    EXPECT_FALSE(text.Refresh()) << "another list changed";
}

TEST_F(EventLogWindowTest, ASinglePlayerWindowHasOneDialogueTabAndNoTabFlashes)
{
    CEventLogWindow& window = *MakeWindow();
    ASSERT_NE(window.GetDialogTab(), nullptr);
    EXPECT_EQ(window.GetChatTab(), nullptr);
    EXPECT_EQ(window.GetPlayerTab(0), nullptr);
    EXPECT_TRUE(window.GetCombatTab()->IsLatched());
    EXPECT_EQ(window.GetTextArea()->GetMode(), CEventLogTextWindow::kCombatMode);
    // Calling NotifyParent with the tab as sender stands in for a click, so the test needs no
    // mouse input.
    window.NotifyParent(window.GetDialogTab(), kNotifyClicked);
    EXPECT_EQ(window.GetTextArea()->GetMode(), static_cast<std::uint32_t>(CGameCharacterEventLog::kDialog0));
    GetLocalEventLog()->AddEventLocal(kEventTypeDialog, "Hello", 0, true);
    EXPECT_FALSE(window.GetDialogTab()->IsFlashingNow());
}

TEST_F(EventLogWindowTest, ANetworkWindowFlashesThePlayersTabUnlessItIsShown)
{
    SetGameNetworkState(true, false);  // a client: the program-wide log
    // The program-wide log outlives a single test, unlike the log in the hero's profile, which is
    // new each time. It is cleared after the state change, because that change decides which log
    // GetLocalEventLog returns.
    GetLocalEventLog()->Clear(true);
    CEventLogWindow& window = *MakeWindow();
    ASSERT_NE(window.GetChatTab(), nullptr);
    EXPECT_EQ(window.GetDialogTab(), nullptr);
    const struct {
        CJWindow*     tab;
        std::uint32_t mode;
    } tabs[] = {{window.GetChatTab(), CEventLogTextWindow::kChatMode},
                {window.GetPlayerTab(2), CGameCharacterEventLog::kDialog2},
                {window.GetCombatTab(), CEventLogTextWindow::kCombatMode}};
    // The combat tab is clicked last, so that no player's tab is the one shown when the flash
    // checks begin.
    for (const auto& tab : tabs) {
        window.NotifyParent(tab.tab, kNotifyClicked);
        EXPECT_EQ(window.GetTextArea()->GetMode(), tab.mode);
    }

    // The third argument picks the tab: a line from player 1 must start tab 1 flashing for the
    // full default time and leave tab 0 still.
    GetLocalEventLog()->AddEventLocal(kEventTypeDialog, "Ann speaks", 1, true);
    EXPECT_TRUE(window.GetPlayerTab(1)->IsFlashingNow());
    EXPECT_FLOAT_EQ(window.GetPlayerTab(1)->GetRemainingFlashTime(), CFlashingButton::kDefaultFlashSeconds);
    EXPECT_FALSE(window.GetPlayerTab(0)->IsFlashingNow());
    GetLocalEventLog()->AddEventLocal(kEventTypeDialog, "Quietly", 3, false);
    EXPECT_FALSE(window.GetPlayerTab(3)->IsFlashingNow()) << "flash off";
    // Checks the tab directly instead of clicking it. The next line from player 2 asks for a
    // flash, yet this tab must stay still.
    window.GetPlayerTab(2)->SetChecked(1);
    GetLocalEventLog()->AddEventLocal(kEventTypeDialog, "Bob speaks", 2, true);
    EXPECT_FALSE(window.GetPlayerTab(2)->IsFlashingNow()) << "the tab shown";

    window.UpdatePlayerTabs();  // the sheet lists no players yet
    for (std::uint32_t i = 0; i < CEventLogWindow::kPlayerTabs; ++i) EXPECT_FALSE(window.GetPlayerTab(i)->IsShown());
}

}  // namespace
