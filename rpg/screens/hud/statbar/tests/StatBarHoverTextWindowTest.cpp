// The HUD's button bar: its place at rest and while it hosts a dialogue, the event log giving
// way to a hover text, the AutoMap and Help toggles (each closing the other, Escape closing
// help and releasing its button), the quest log's flash, Skills and Perks flashing while the sheet
// offers them, and the hover-text box of a hidden HUD.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/common/ScrollingStaticText.h"
#include "rpg/screens/hud/log/EventLogWindow.h"
#include "rpg/screens/hud/panels/HelpWindow.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/screens/maps/AutoMapWindow.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each test gets an 800 by 600 screen with the bar at its lower right, one player character and
// pictures for the buttons. The depth, default font, frame list and player list are global state,
// so TearDown has to undo what SetUp changes there.
class StatBarHoverTextWindowTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        m_font = MakeFont(12.0f);
        GetToolkitState().defaultFont = m_font.get();
        for (const char* image : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
            for (const char* state : {" Normal", " Pressed", " Hover"}) PutHudPicture(std::string(image) + state, 40, 16);
        // The six buttons stand 26 pixels apart from y 442, so Help, the sixth, lands at 442 + 5 *
        // 26 = 572. The tests repeat this sum, so a change of order or spacing here has to be made
        // there too.
        std::int32_t y = 442;
        for (const char* button : {"Attributes", "Journal", "Perks", "Skills", "AutoMap", "Help"}) {
            for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(button) + state, 42, 24, 752, y);
            y += 26;
        }
        for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string("Help Window Close Button") + state, 56, 26, 720, 380);
        PutAutoMapWindowPictures();
        // The pictures have to be in the frame list before the bar is made, since its buttons take
        // their places from them.
        GetFrameList().Refresh();
        m_hero.reset(new CEntityBase);
        m_hero->ResetToDefaults();
        m_hero->AddAI(new CAICharacterProfile);
        CLayerHolder::SetPlayers(1, {m_hero.get()});
        m_screen = std::make_unique<CJWindow>(nullptr, "Screen");
        m_screen->SetFont(m_font.get());
        m_screen->SetSize(800, 600);
        m_bar = new CStatBarHoverTextWindow(m_screen.get());
        m_screen->AddChildAtBack(m_bar, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_bar->MoveTo(CStatBarHoverTextWindow::kLeft, 436);
    }
    void TearDown() override
    {
        // The screen goes first, taking the bar with it, while the font and the character still
        // exist. The player list and the default font hold plain pointers, so both are cleared
        // before their objects are freed.
        m_screen.reset();
        CLayerHolder::SetPlayers(0, {});
        m_hero.reset();
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        SetScreenBitsPerPixel(m_savedDepth);
        RolePlayingDataTest::TearDown();
        // Read again after the base fixture has torn down, so that this test's pictures don't
        // linger in the global list.
        GetFrameList().Refresh();
    }

    std::unique_ptr<CFont>      m_font;
    std::unique_ptr<CEntityBase> m_hero;
    std::unique_ptr<CJWindow>   m_screen;
    CStatBarHoverTextWindow*    m_bar = nullptr;  // a child of the screen
    std::uint32_t               m_savedDepth = 16;
};

TEST_F(StatBarHoverTextWindowTest, TheBarStandsAtTheLowerRightAndGrowsForADialogue)
{
    EXPECT_EQ(CStatBarHoverTextWindow::GetInstance(), m_bar);
    EXPECT_EQ(m_bar->GetRect().left, 400);
    EXPECT_EQ(m_bar->GetRect().top, 436);
    EXPECT_EQ(m_bar->GetHeight(), 164);
    // The buttons take their places from their pictures, moved into the bar.
    EXPECT_EQ(m_bar->GetAttributesButton()->GetRect().left, 352);
    EXPECT_EQ(m_bar->GetHelpButton()->GetRect().top, 442 + 5 * 26 - 436);

    // The height is the content plus 32, held between the resting 164 and the screen's 600; the
    // top is 600 minus that. So 500 gives 532 at 68, 700 would give 732 and is cut to 600 at 0,
    // and 20 would give 52 and stays at 164.
    const struct {
        std::int32_t content, height, top;
    } dialogues[] = {{500, 532, 68}, {700, 600, 0}, {20, 164, 436}};
    for (const auto& dialogue : dialogues) {
        SCOPED_TRACE(dialogue.content);
        m_bar->SetDialogueMode(true, dialogue.content);
        EXPECT_EQ(m_bar->GetHeight(), dialogue.height);
        EXPECT_EQ(m_bar->GetRect().top, dialogue.top);
        EXPECT_FALSE(m_bar->GetHoverLabel()->IsShown());
        // A button's place is relative to the bar, so it must move down inside as the bar grows
        // upwards: with the top at 68, Help lies at 504 in the bar and still at 572 on the screen.
        EXPECT_EQ(m_bar->GetHelpButton()->GetRect().top + dialogue.top, 442 + 5 * 26) << "fixed on the screen";
        m_bar->Update(1.0f);
        EXPECT_EQ(m_bar->GetHeight(), dialogue.height) << "no shrinking during the dialogue";
        EXPECT_FALSE(m_bar->GetEventLogWindow()->IsShown());
        m_bar->SetDialogueMode(false, 0);
        EXPECT_EQ(m_bar->GetHeight(), 164);
        EXPECT_EQ(m_bar->GetRect().top, 436);
        EXPECT_TRUE(m_bar->GetHoverLabel()->IsShown());
    }
}

TEST_F(StatBarHoverTextWindowTest, AHoverTextTakesTheEventLogsPlace)
{
    // Which of the two is shown is settled in Update, so each caption change needs one before the
    // check; zero seconds is enough.
    m_bar->Update(0.0f);
    EXPECT_TRUE(m_bar->GetEventLogWindow()->IsShown());
    m_bar->GetHoverLabel()->SetCaption("A locked door");
    m_bar->Update(0.0f);
    EXPECT_FALSE(m_bar->GetEventLogWindow()->IsShown());
    m_bar->GetHoverLabel()->SetCaption("");
    m_bar->Update(0.0f);
    EXPECT_TRUE(m_bar->GetEventLogWindow()->IsShown());
}

TEST_F(StatBarHoverTextWindowTest, AutoMapAndHelpToggleAndCloseEachOther)
{
    m_bar->GetHelpButton()->Click();
    ASSERT_NE(dynamic_cast<CHelpWindow*>(m_bar->GetHelpWindow()), nullptr);
    RECT free{0, 0, 800, 436};
    m_bar->AdjustFreeArea(free);
    EXPECT_EQ(free.top, 198);

    // Here the other window goes at once, within the click, while the Escape path below needs an
    // update.
    m_bar->GetAutoMapButton()->Click();
    EXPECT_EQ(m_bar->GetHelpWindow(), nullptr);
    EXPECT_FALSE(m_bar->GetHelpButton()->IsLatched());
    ASSERT_NE(dynamic_cast<CAutoMapWindow*>(m_bar->GetAutoMapWindow()), nullptr);
    free = {0, 0, 800, 436};
    m_bar->AdjustFreeArea(free);
    EXPECT_EQ(free.top, 0) << "the automap leaves the area";
    m_bar->GetAutoMapButton()->Click();
    EXPECT_EQ(m_bar->GetAutoMapWindow(), nullptr);
    EXPECT_FALSE(m_bar->GetAutoMapButton()->IsLatched());

    // Escape closes help (at its next update) and releases the button.
    m_bar->GetHelpButton()->Click();
    // Held just for the key calls: once the screen's update has closed the window, this pointer
    // must not be used.
    CJWindow* help = m_bar->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->HotKey('x'));
    EXPECT_TRUE(help->HotKey(CHelpWindow::kEscapeKey));
    m_screen->Update(0.0f);
    EXPECT_EQ(m_bar->GetHelpWindow(), nullptr);
    EXPECT_FALSE(m_bar->GetHelpButton()->IsLatched());
}

TEST_F(StatBarHoverTextWindowTest, TheQuestLogFlashesForItsDefaultTimeAndAgainRestartsTheTime)
{
    m_bar->FlashQuestLogIcon();
    EXPECT_TRUE(m_bar->IsQuestLogIconFlashing());
    m_bar->Update(5.0f);
    m_bar->FlashQuestLogIcon();
    // The second flash sets the time anew instead of adding to it: without it 5.5 seconds would be
    // left after the 5 that passed, and adding would give 16.
    EXPECT_FLOAT_EQ(m_bar->GetJournalButton()->GetRemainingFlashTime(), 10.5f);
    m_bar->StopQuestLogFlash();
    EXPECT_FALSE(m_bar->IsQuestLogIconFlashing());
}

TEST_F(StatBarHoverTextWindowTest, AHiddenHudShowsTheHoverTextAsABoxAtTheLowerRight)
{
    CFrame screen;
    screen.Create(800, 600, 16);
    const CColor white(255, 255, 255, 255);
    // A pixel counts as covered when its red has dropped below 200 from the white 255 the frame is
    // filled with, so the frame must be filled again before each drawing or an earlier box would
    // still count.
    const auto isFilled = [&](std::int32_t x, std::int32_t y) {
        CColor colour;
        screen.GetPixelColor(x, y, &colour);
        return colour.GetRed() < 200;
    };
    m_bar->GetHoverLabel()->SetCaption("A locked door");
    screen.Fill(&white);
    CStatBarHoverTextWindow::DrawHoverTextOverlay(screen);
    EXPECT_FALSE(isFilled(500, 590)) << "the bar is shown";

    m_bar->ToggleShown();
    screen.Fill(&white);
    CStatBarHoverTextWindow::DrawHoverTextOverlay(screen);
    EXPECT_TRUE(isFilled(500, 590));
    EXPECT_TRUE(isFilled(500, 446));
    EXPECT_FALSE(isFilled(500, 443)) << "a short text starts at 446";

    std::string tall;
    for (int line = 0; line < 20; ++line) tall += "Line\n";
    m_bar->GetHoverLabel()->SetCaption(tall.c_str());
    screen.Fill(&white);
    CStatBarHoverTextWindow::DrawHoverTextOverlay(screen);
    // The tall box ends near the bottom and grows upwards, so its top follows from the wrapped
    // text's height: a text 300 pixels high would reach up to 295, and the pixel at 292 must stay
    // white.
    const std::int32_t height = m_font->GetTextHeight(m_font->WrapText(CStr(tall.c_str()), 385), 2);
    EXPECT_TRUE(isFilled(500, 595 - height));
    EXPECT_FALSE(isFilled(500, 595 - height - 3)) << "kept above the screen's bottom";
}

}  // namespace

namespace {

// Skills flashes while the local sheet holds skill points to spend, Perks while it may choose
// another perk; each stops when its offer goes.
TEST_F(StatBarHoverTextWindowTest, SkillsAndPerksFlashWhileTheSheetOffersThem)
{
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    const auto set = [&](const char* property, const char* value) {
        // The value goes in by property name, as text; the name must be one the sheet has, since
        // the result of the search is used directly.
        sheet.GetClassInfo()->FindProperty(property)->ReadValueText(&sheet, value, nullptr);
    };
    const struct {
        const char* points;
        const char* perk;
        // The rows run on one bar in this order, so they also test the changes: the third stops
        // Skills as it starts Perks, and the last stops both.
        bool        skills, perks;
    } cases[] = {{"0", "0", false, false}, {"3", "0", true, false}, {"0", "1", false, true},
                 {"2", "1", true, true},   {"0", "0", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.points) + " points, perk " + c.perk);
        set("Skill Points Spendable", c.points);
        set("Is Allowed To Select Another Perk", c.perk);
        m_bar->Update(0.1f);
        EXPECT_EQ(m_bar->GetSkillsButton()->IsFlashingNow(), c.skills);
        EXPECT_EQ(m_bar->GetPerksButton()->IsFlashingNow(), c.perks);
        EXPECT_FALSE(m_bar->GetAttributesButton()->IsFlashingNow());
    }
    sheet.Reset();
}

}  // namespace
