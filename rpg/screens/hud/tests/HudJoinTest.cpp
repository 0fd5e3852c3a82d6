// The stat bar and the button bar together: one window on each side of the screen (opening one
// closes what stands in its place, and a window's end releases the button that opened it), the
// quest log on the character window's quest-log page, the Target button's two windows from the
// crest's spin to F2, the help window's share of the visible map area, and the buttons that a cut
// scene leaves enabled.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/screens/character/CharacterWindow.h"
#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a bare screen window of 800 by 600 with the two halves of the HUD as its children, placed
// by hand. The tests click the real buttons and then look at which windows exist and which buttons
// are down. The screen owns both bars, so a test that destroys one early has to drop the fixture's
// plain pointer to it.
class HudJoinTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_font = MakeFont(12.0f);
        // The toolkit gets a plain pointer to a font the fixture owns, so TearDown has to clear it
        // before the font goes.
        GetToolkitState().defaultFont = m_font.get();
        // The event log's buttons, then the button bar's.
        for (const char* image : {"Combat Dialog", "Dialog", "MChat", "Mplayer01", "Mplayer02", "Mplayer03", "Mplayer04"})
            for (const char* state : {" Normal", " Pressed", " Hover"}) PutHudPicture(std::string(image) + state, 40, 16);
        // The six buttons stand one below the other, 26 pixels apart, from 442 down to 572.
        std::int32_t y = 442;
        for (const char* button : {"Attributes", "Journal", "Perks", "Skills", "AutoMap", "Help"}) {
            for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(button) + state, 42, 24, 752, y);
            y += 26;
        }
        for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string("Help Window Close Button") + state, 56, 26, 720, 380);
        PutAutoMapWindowPictures();
        std::int32_t x = 160;
        for (const char* part : {"Arms", "Head", "Legs", "Torso"}) {
            // Each body part needs its game object as well as its two pictures. The four stand
            // side by side at 160, 180, 200 and 220.
            Put(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart", Object("CTargetBodyPart", ""));
            for (const char* state : {" Pressed", " Hover"}) PutHudPicture(std::string(part) + state, 20, 20, x, 480);
            x += 20;
        }
        // Comes after all pictures have been put and before any window is made, so that the
        // windows can find their pictures by name.
        GetFrameList().Refresh();
        Rescan();
        m_hero.reset(new CEntityBase);
        m_hero->ResetToDefaults();
        m_hero->AddAI(new CAICharacterProfile);
        // The holder gets a plain pointer while the fixture keeps the ownership, which is why
        // TearDown empties the player list before it deletes the hero.
        CLayerHolder::SetPlayers(1, {m_hero.get()});
        m_screen = std::make_unique<CJWindow>(nullptr, "Screen");
        m_screen->SetFont(m_font.get());
        m_screen->SetSize(800, 600);
        m_stats = new CQurnStatBar(m_screen.get());
        // From here the screen owns the stat bar, and the member only points to it. The same goes
        // for the button bar below.
        m_screen->AddChildAtBack(m_stats, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_stats->MoveTo(0, CQurnStatBar::kTop);
        m_buttons = new CStatBarHoverTextWindow(m_screen.get());
        m_screen->AddChildAtBack(m_buttons, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_buttons->MoveTo(CStatBarHoverTextWindow::kLeft, 436);
    }
    void TearDown() override
    {
        // The windows go first, while the hero and the font they may use still exist. The two
        // checks after it show that the bars really ended with their parent and took back their
        // global pointers.
        m_screen.reset();
        EXPECT_EQ(CQurnStatBar::GetInstance(), nullptr);
        EXPECT_EQ(CStatBarHoverTextWindow::GetInstance(), nullptr);
        CLayerHolder::SetPlayers(0, {});
        m_hero.reset();
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        RolePlayingDataTest::TearDown();
        GetFrameList().Refresh();
    }
    // The end of the crest's spin (the test data has no spin sequence to play).
    void SpinToTarget() { m_stats->GetCrestWindow()->SetState(CStatBarCrestWindow::kTargeting); }

    std::unique_ptr<CFont>       m_font;
    std::unique_ptr<CEntityBase> m_hero;
    std::unique_ptr<CJWindow>    m_screen;
    CQurnStatBar*                m_stats = nullptr;    // a child of the screen
    CStatBarHoverTextWindow*     m_buttons = nullptr;  // a child of the screen
};

// Which windows stand open after one click: before it the inventory opened, then the character
// window, then help or the automap (each of which closes some of those).
TEST_F(HudJoinTest, EachOpeningClosesWhatStandsOnItsSideAndEachEndReleasesItsButton)
{
    enum Click { kHelp, kAutoMap, kQuestLog, kInventory };
    // One row of the table: the state before the click, the click, and the four windows expected
    // to be open after it.
    struct Case {
        const char* what;
        bool        helpBefore;  // else the automap is open before the click
        Click       click;
        bool        help, autoMap, character, inventory;
    };
    // In the row where the character window closes the automap, the inventory stays open, because
    // it stands on the other side. Only help clears both sides at once.
    const Case cases[] = {
        {"help over the automap closes it and both side windows", false, kHelp, true, false, false, false},
        {"the automap over help closes it", true, kAutoMap, false, true, false, false},
        {"the character window closes help", true, kQuestLog, false, false, true, false},
        {"the character window closes the automap", false, kQuestLog, false, false, true, true},
        {"the inventory closes help", true, kInventory, false, false, false, true},
        {"the inventory keeps the automap", false, kInventory, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buttons toggle, so a window left open by the case before would turn the opening
        // clicks below into closing ones.
        m_buttons->CloseAllPanels();
        m_stats->GetInventoryButton()->Click();
        ASSERT_NE(m_stats->GetLeftWindow(), nullptr);
        // Only the cases that start from the automap open the character window first, which gives
        // the automap one to replace on its side.
        if (!c.helpBefore) {
            m_buttons->GetAttributesButton()->Click();
            ASSERT_NE(m_stats->GetRightWindow(), nullptr);
        }
        (c.helpBefore ? m_buttons->GetHelpButton() : m_buttons->GetAutoMapButton())->Click();
        // Stops the test if the starting state was not reached, since the results after the click
        // would then mean nothing.
        ASSERT_NE(c.helpBefore ? m_buttons->GetHelpWindow() : m_buttons->GetAutoMapWindow(), nullptr);
        switch (c.click) {
        case kHelp: m_buttons->GetHelpButton()->Click(); break;
        case kAutoMap: m_buttons->GetAutoMapButton()->Click(); break;
        case kQuestLog: m_buttons->GetJournalButton()->Click(); break;
        case kInventory:
            // Where the inventory is still open its button is down, and one click would only close
            // it. It is released first, so that the click below is an opening one in every case.
            if (m_stats->GetInventoryButton()->GetChecked() != 0) m_stats->GetInventoryButton()->Click();  // up
            m_stats->GetInventoryButton()->Click();
            break;
        }
        // Window and button are checked as a pair, here and below, because a window closed by
        // another one has to release its button without a click on it.
        EXPECT_EQ(m_buttons->GetHelpWindow() != nullptr, c.help);
        EXPECT_EQ(m_buttons->GetHelpButton()->GetChecked() != 0, c.help);
        EXPECT_EQ(m_buttons->GetAutoMapWindow() != nullptr, c.autoMap);
        EXPECT_EQ(m_buttons->GetAutoMapButton()->GetChecked() != 0, c.autoMap);
        EXPECT_EQ(m_stats->GetRightWindow() != nullptr, c.character);
        EXPECT_EQ(m_stats->GetLeftWindow() != nullptr, c.inventory);
        EXPECT_EQ(m_stats->GetInventoryButton()->GetChecked() != 0, c.inventory);
    }
    m_stats->CloseRightWindow();
    // Four buttons share the one character window, so none of them may stay down once no such
    // window is open, whichever page was asked for last.
    for (CFlashingButton* page : {m_buttons->GetAttributesButton(), m_buttons->GetJournalButton(),
                                  m_buttons->GetPerksButton(), m_buttons->GetSkillsButton()})
        EXPECT_EQ(page->GetChecked(), 0) << "the character window's end releases the page buttons";
}

TEST_F(HudJoinTest, ThePageButtonsSwitchTheCharacterWindowsPagesAndItOpensOnTheLastPageShown)
{
    m_buttons->GetJournalButton()->Click();
    // The stat bar hands out the base window type. The cast gives null both for no window and for
    // one of another kind, and the assertion catches either.
    auto* character = dynamic_cast<CCharacterWindow*>(m_stats->GetRightWindow());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetSelectedPage(), CCharacterWindow::kQuestLogPage);
    ASSERT_NE(CQuestLogWindow::GetOpen(), nullptr);
    EXPECT_EQ(CQuestLogWindow::GetOpen(), character->GetQuestLog()) << "the quest log is the window's page";
    EXPECT_TRUE(character->GetQuestLog()->IsShown());
    // Clicking the button of another page must not build a new window, so the pointer is expected
    // to stay the same while the quest log is only hidden.
    m_buttons->GetPerksButton()->Click();
    EXPECT_EQ(m_stats->GetRightWindow(), character) << "another page switches the same window";
    EXPECT_EQ(character->GetSelectedPage(), CCharacterWindow::kPerksPage);
    EXPECT_FALSE(character->GetQuestLog()->IsShown());
    // The same button a second time closes the window. The character pointer is dead from here
    // until it is fetched again.
    m_buttons->GetPerksButton()->Click();
    EXPECT_EQ(m_stats->GetRightWindow(), nullptr) << "the page shown closes the window";
    EXPECT_EQ(CQuestLogWindow::GetOpen(), nullptr) << "and its quest log with it";
    m_buttons->GetSkillsButton()->Click();
    // Fetched anew because the earlier window was closed and this is another object.
    character = dynamic_cast<CCharacterWindow*>(m_stats->GetRightWindow());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetSelectedPage(), CCharacterWindow::kSkillsPage);
    character->Key(27);
    EXPECT_EQ(m_stats->GetRightWindow(), nullptr) << "Escape closes it";
    // Closed on the quest log page, the next window opens on it before the requested page.
    m_buttons->GetJournalButton()->Click();
    m_stats->CloseRightWindow();
    // Made directly and not through a button, so no page is requested and the window shows the
    // page it starts on by itself. That page was remembered beyond the end of the window before
    // it.
    auto* reopened = new CCharacterWindow(m_screen.get());
    EXPECT_EQ(reopened->GetSelectedPage(), CCharacterWindow::kQuestLogPage);
    // No button opened this window, so the test ends it itself.
    reopened->Destroy();
}

TEST_F(HudJoinTest, TheTargetButtonsWindowsAppearAfterTheSpinAndGoWithTheButtonOrF2)
{
    CFlashingButton* target = m_stats->GetTargetButton();
    target->Click();
    // Both targeting windows are made at the click, before the crest has turned, and merely stay
    // hidden until it reaches its targeting state.
    CJWindow* bodyPart = m_stats->GetBodyPartWindow();
    ASSERT_NE(bodyPart, nullptr);
    ASSERT_NE(m_stats->GetAccuracyWindow(), nullptr);
    EXPECT_EQ(bodyPart->GetParent(), m_stats->GetCrestWindow());
    EXPECT_EQ(bodyPart->GetWidth(), m_stats->GetCrestWindow()->GetWidth());
    EXPECT_FALSE(bodyPart->IsShown()) << "hidden while the crest spins";
    EXPECT_FALSE(m_stats->GetAccuracyWindow()->IsShown());
    // Sets the final state directly, which has to show both windows in the same step without an
    // update in between.
    SpinToTarget();
    EXPECT_TRUE(bodyPart->IsShown());
    EXPECT_TRUE(m_stats->GetAccuracyWindow()->IsShown());

    target->Click();  // up
    EXPECT_EQ(m_stats->GetBodyPartWindow(), nullptr);
    EXPECT_EQ(m_stats->GetAccuracyWindow(), nullptr);
    // The two windows are gone at once, while the crest still has its way back to go.
    EXPECT_EQ(m_stats->GetCrestWindow()->GetState(), CStatBarCrestWindow::kSpinningToRest);

    target->Click();
    SpinToTarget();
    // Hiding the HUD ends the targeting windows for good and does not just hide them, so the
    // Target button has to come up as well.
    m_stats->ToggleVisibility();  // F2
    EXPECT_FALSE(m_stats->IsShown());
    EXPECT_FALSE(m_buttons->IsShown()) << "F2 hides both halves of the HUD";
    EXPECT_EQ(m_stats->GetBodyPartWindow(), nullptr);
    EXPECT_EQ(m_stats->GetAccuracyWindow(), nullptr);
    EXPECT_EQ(target->GetChecked(), 0);

    // One click does two things here: it brings both bars back and opens the targeting windows
    // anew, as the next steps rely on.
    target->Click();
    EXPECT_TRUE(m_stats->IsShown()) << "Target on a hidden HUD shows it first";
    EXPECT_TRUE(m_buttons->IsShown());
    // Ends the window from outside the stat bar. If the bar did not hear of it, it would keep a
    // pointer to a deleted window and a button stuck down.
    m_stats->GetBodyPartWindow()->Destroy();
    EXPECT_EQ(m_stats->GetBodyPartWindow(), nullptr) << "a targeting window's end reaches the stat bar";
    EXPECT_EQ(target->GetChecked(), 0);
}

TEST_F(HudJoinTest, TheHelpWindowLeavesTheMapFromRow198)
{
    m_buttons->GetHelpButton()->Click();
    RECT area{0, 0, 800, 600};
    // The area is narrowed in place: the help window takes the rows above 198, and the stat bar
    // takes kSolidHeight rows at the bottom.
    m_stats->AdjustVisibleArea(area);
    EXPECT_EQ(area.top, 198);
    EXPECT_EQ(area.bottom, 600 - CQurnStatBar::kSolidHeight);
    m_buttons->GetHelpButton()->Click();
    // Set back to the whole screen, because the first call has changed it and the old top of 198
    // would otherwise still be there.
    area = {0, 0, 800, 600};
    m_stats->AdjustVisibleArea(area);
    EXPECT_EQ(area.top, 0);
}

// Without a stat bar (the HUD being taken down) a help window's end still reaches the button bar,
// which would otherwise keep a pointer to the deleted window.
TEST_F(HudJoinTest, WithoutAStatBarTheButtonBarStillForgetsAClosedPanel)
{
    m_stats->Destroy();
    // The bar is deleted by now, so the fixture's pointer to it must not be used again.
    m_stats = nullptr;
    m_buttons->GetHelpButton()->Click();
    ASSERT_NE(m_buttons->GetHelpWindow(), nullptr);
    // Ended directly and not by its button, so the button bar can learn of it only through the
    // window's own end.
    m_buttons->GetHelpWindow()->Destroy();
    EXPECT_EQ(m_buttons->GetHelpWindow(), nullptr);
    EXPECT_EQ(m_buttons->GetHelpButton()->GetChecked(), 0);
}

}  // namespace

namespace {

// A cut scene leaves the player the game menu, quick save and quick load: every other button of
// the stat bar (the quick slots among them) and all of the button bar's wait for its end.
TEST_F(HudJoinTest, ACutSceneDisablesEveryButtonButTheMenuAndTheQuickSaveAndLoad)
{
    CTestLayerHolder session(800, 600);  // the cut scene plays in the session's saved-game data
    // Collects direct children only, and the cast drops those that are not buttons. Buttons inside
    // a nested window are therefore not looked at.
    const auto buttonsOf = [](const CJWindow& bar) {
        std::vector<const CJButton*> buttons;
        for (const CJWindow* child = bar.GetFirstChild(); child; child = child->GetNextSibling())
            if (const auto* button = dynamic_cast<const CJButton*>(child)) buttons.push_back(button);
        return buttons;
    };
    const auto staysEnabled = [](const CJButton& button) {
        const std::string caption = button.GetCaptionText();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and a caption may go on after the name.
        for (const char* kept : {"Game Options", "Quick Save", "Quick Load"})
            if (caption.rfind(kept, 0) == 0) return true;
        return false;
    };
    const auto expectButtons = [&](bool playing) {
        int kept = 0;
        for (const CJButton* button : buttonsOf(*m_stats)) {
            kept += staysEnabled(*button);
            // Outside a cut scene every button is expected to be enabled, and during one only the
            // three kept ones.
            EXPECT_EQ(button->IsEnabled(), !playing || staysEnabled(*button)) << button->GetCaptionText();
        }
        // The counts keep the loops from passing emptily: a changed caption or a missing button
        // would otherwise go unnoticed. The six are the button bar's own, as listed in SetUp.
        EXPECT_EQ(kept, 3);
        EXPECT_EQ(buttonsOf(*m_buttons).size(), 6u);
        for (const CJButton* button : buttonsOf(*m_buttons)) EXPECT_EQ(button->IsEnabled(), !playing);
    };

    CBeginNonInteractiveSequenceAction begin;
    begin.ResetToDefaults();
    // The action is run without map, part or AI, so it has to find the session by other means than
    // its arguments.
    ASSERT_TRUE(begin.Execute(nullptr, nullptr, nullptr, nullptr));
    // The screen is updated before the check so that both bars, as its children, get to react to
    // the cut scene's start. The same is done after its end.
    m_screen->Update(0.0f);
    {
        // The inner block ends this trace before the second one begins, so a failure names only
        // its own phase.
        SCOPED_TRACE("during the cut scene");
        expectButtons(true);
    }
    CEndNonInteractiveSequenceAction end;
    end.Execute(nullptr, nullptr, nullptr, nullptr);
    m_screen->Update(0.0f);
    SCOPED_TRACE("after it");
    // Checks every button again, so one that was disabled and not given back would show here.
    expectButtons(false);
}

}  // namespace
