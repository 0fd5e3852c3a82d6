// The pause menu: its page for the opener, only the opener's choices acting, an offline restart
// without a question, leaving and quitting behind "PM_AreYouSure", and continuing a paused game.

#include "racing/vlrace/PauseMenu.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlhud/Popup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts from a reset configuration and newly created singletons. The menu opens popups
// and files requests with the game state, so it is created last and destroyed first.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vlConfig::Reset();
        vlGameState::Create();
        vlPopupMgr::Create();
        menu = vlPauseMenu::Create();
        menu->Reset();
    }
    void TearDown() override
    {
        vlPauseMenu::Destroy();
        vlPopupMgr::Destroy();
        vlGameState::Destroy();
        vlConfig::Reset();
    }
    // Copies the pending requests in queue order without processing them, so a test compares the
    // whole queue and an unexpected second request fails it.
    std::vector<int> Requests()
    {
        std::vector<int> out;
        vlGameState& state = *vlGameState::GetInstance();
        for (int i = 0; i < state.PendingCount(); ++i)
            out.push_back(state.PendingRequest(i));
        return out;
    }
    // Answers the confirmation when it is open, else the pause page, so one call serves both
    // steps. A key that the popup lacks reaches the menu as a negative row.
    void Choose(int controller, const char* key)
    {
        const vlPopup* open = menu->GetConfirmPopup()->IsOpen() ? menu->GetConfirmPopup() : menu->GetPausePopup();
        menu->Choose(controller, open->FindRow(key));
    }

    // Borrowed from the singleton: set by SetUp and valid until TearDown destroys the menu.
    vlPauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, OpenerOwnsThePageAndAnOfflineRestartRunsAtOnce)
{
    VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
    menu->Open(0);
    const vlPopup& page = *menu->GetPausePopup();
    ASSERT_TRUE(page.IsOpen());
    EXPECT_STREQ(page.GetTitle(), "PauseMenu");
    EXPECT_EQ(menu->GetOpener(), 0);
    EXPECT_TRUE(menu->IsPausePopupUp());
    for (const char* key : {"ContinueRace", "RestartRace", "GE_EXIT_TO_FE", "PM_Quit"})
        EXPECT_GE(page.FindRow(key), 0) << key;
    EXPECT_LT(page.FindRow("GE_EXIT_TO_RE"), 0);   // not a custom race

    Choose(1, "RestartRace");   // not the opener
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(page.IsOpen());
    Choose(0, "RestartRace");
    // The request is pending straight after the choice, with no confirmation answered in between.
    EXPECT_EQ(Requests(), std::vector<int>{kRequestGame});
    EXPECT_FALSE(page.IsOpen());
    EXPECT_EQ(menu->GetOpener(), -1);
}

TEST_F(PauseMenuTest, LeavingAndQuittingAskFirst)
{
    struct Case {
        const char* row;
        int         request;
    };
    for (const Case& c : {Case{"PM_Quit", kRequestQuit}, Case{"GE_EXIT_TO_FE", kRequestFrontEnd}}) {
        // Empties the queue: without this the second case would still find the first case's
        // kRequestQuit and fail its checks for an empty queue.
        vlGameState::GetInstance()->ProcessRequests();
        menu->Open(1);
        Choose(1, c.row);
        const vlPopup& confirm = *menu->GetConfirmPopup();
        ASSERT_TRUE(confirm.IsOpen()) << c.row;
        EXPECT_STREQ(confirm.GetTitle(), "PM_AreYouSure");
        EXPECT_EQ(confirm.GetOwner(), 1);
        EXPECT_TRUE(Requests().empty());
        Choose(0, "Yes");   // not the opener
        EXPECT_TRUE(confirm.IsOpen());
        // "No" closes the confirmation only. The next Choose therefore goes to the pause page,
        // which must still accept the row without being opened again.
        Choose(1, "No");
        EXPECT_FALSE(confirm.IsOpen());
        EXPECT_TRUE(Requests().empty());
        Choose(1, c.row);
        Choose(1, "Yes");
        EXPECT_EQ(Requests(), std::vector<int>{c.request}) << c.row;
    }
}

TEST_F(PauseMenuTest, PagesTitleThePlayerWithTwoPlayersAndContinueResumesAPausedGame)
{
    VLCONFIG.mRaceConfig.mNumPlayers = 2;
    VLCONFIG.mRaceConfig.mRaceType = 0;   // cruise
    menu->Open(1);
    // Controllers count from 0 and the titles from 1, so opener 1 gets "Player2Pause".
    EXPECT_STREQ(menu->GetPausePopup()->GetTitle(), "Player2Pause");
    EXPECT_GE(menu->GetPausePopup()->FindRow("ContinueCruise"), 0);
    // Set by hand, so that the choice below has a paused game to resume.
    vlGameState::GetInstance()->SetSimPaused(true);
    Choose(1, "ContinueCruise");
    EXPECT_EQ(Requests(), std::vector<int>{kRequestResume});
    EXPECT_EQ(menu->GetOpener(), -1);
    EXPECT_FALSE(menu->IsPausePopupUp());
}

} // namespace
