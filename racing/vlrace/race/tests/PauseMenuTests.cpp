// The pause menu: its page for the opener, only the opener's choices acting, an offline restart
// without a question, leaving and quitting behind "PM_AreYouSure" (which covers the page it asks
// about until it closes), continuing a paused game, the
// audio, option, vehicle, race-over and message pages, and the palette file.

#include "racing/vlrace/race/PauseMenu.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    std::vector<int> Requests()
    {
        std::vector<int> out;
        vlGameState& state = *vlGameState::GetInstance();
        for (int i = 0; i < state.PendingCount(); ++i)
            out.push_back(state.PendingRequest(i));
        return out;
    }
    void Choose(int controller, const char* key)
    {
        for (const vlPopup* open : {menu->GetConfirmPopup(), menu->GetThirdPopup(), menu->GetOptionsPopup(), menu->GetPausePopup()})
            if (open->IsOpen()) {
                menu->Choose(controller, open->FindRow(key));
                return;
            }
    }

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
        vlGameState::GetInstance()->ProcessRequests();
        menu->Open(1);
        const vlPopup& page = *menu->GetPausePopup();
        const int      highlighted = page.GetSelection();
        Choose(1, c.row);
        const vlPopup& confirm = *menu->GetConfirmPopup();
        ASSERT_TRUE(confirm.IsOpen()) << c.row;
        EXPECT_STREQ(confirm.GetTitle(), "PM_AreYouSure");
        EXPECT_EQ(confirm.GetOwner(), 1);
        EXPECT_TRUE(Requests().empty());
        // The question stands alone on the screen; the page stays open beneath it, undrawn.
        EXPECT_FALSE(confirm.IsCovered());
        EXPECT_TRUE(page.IsOpen());
        EXPECT_TRUE(page.IsCovered()) << c.row;
        Choose(0, "Yes");   // not the opener
        EXPECT_TRUE(confirm.IsOpen());
        Choose(1, "No");
        EXPECT_FALSE(confirm.IsOpen());
        EXPECT_TRUE(Requests().empty());
        // "No" shows the page again as it was.
        EXPECT_TRUE(page.IsOpen());
        EXPECT_FALSE(page.IsCovered());
        EXPECT_EQ(page.GetSelection(), highlighted);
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
    EXPECT_STREQ(menu->GetPausePopup()->GetTitle(), "Player2Pause");
    EXPECT_GE(menu->GetPausePopup()->FindRow("ContinueCruise"), 0);
    vlGameState::GetInstance()->SetSimPaused(true);
    Choose(1, "ContinueCruise");
    EXPECT_EQ(Requests(), std::vector<int>{kRequestResume});
    EXPECT_EQ(menu->GetOpener(), -1);
    EXPECT_FALSE(menu->IsPausePopupUp());
}

} // namespace

namespace {

TEST_F(PauseMenuTest, AudioVolumesStepAndWrap)
{
    for (int v = 0; v < vlPauseMenu::kVolumes; ++v)
        VLCONFIG.mPlayerSettings.SetVolume(v, 1.0f);
    menu->Open(0);
    Choose(0, "CM_AudioOptions");
    const vlPopup& page = *menu->GetThirdPopup();
    ASSERT_TRUE(page.IsOpen());
    EXPECT_FALSE(menu->GetPausePopup()->IsOpen());
    EXPECT_EQ(menu->GetOpener(), 0);
    const int sfx = page.FindRow("CM_SFX_Volume_10");
    ASSERT_GE(sfx, 0);
    menu->Step(1, sfx, 1);   // not the owner
    EXPECT_EQ(menu->GetVolume(0), 10);
    menu->Step(0, sfx, 1);
    EXPECT_EQ(menu->GetVolume(0), 0);
    EXPECT_STREQ(page.GetRow(sfx).Label(), "CM_SFX_Volume_0");
    EXPECT_TRUE(page.GetRow(sfx).textIsKey) << "the row shows the key's text, not the key";
    EXPECT_FLOAT_EQ(VLCONFIG.mPlayerSettings.GetVolume(0), 0.0f);
    menu->Step(0, sfx, -1);
    EXPECT_EQ(menu->GetVolume(0), 10);
    menu->Step(0, page.FindRow("CM_Music_Volume_10"), -1);
    EXPECT_FLOAT_EQ(VLCONFIG.mPlayerSettings.GetVolume(2), 0.9f);   // music is the third setting
    Choose(0, "BackToPauseMenu");
    EXPECT_FALSE(page.IsOpen());
    EXPECT_TRUE(menu->GetPausePopup()->IsOpen());
}

TEST_F(PauseMenuTest, OptionsAndVehiclePages)
{
    VLCONFIG.mRaceConfig.mNumViews = 2;
    VLCONFIG.mRaceConfig.mPlayers[0].mCar = vlPauseMenu::kCars - 1;
    menu->Open(0);
    Choose(0, "CM_Options");
    const vlPopup& options = *menu->GetOptionsPopup();
    ASSERT_TRUE(options.IsOpen());
    EXPECT_EQ(std::string(options.GetRow(0).Label()).rfind("Device: ", 0), 0u);
    EXPECT_GE(std::max(options.FindRow("CM_CinematicCam_Off"), options.FindRow("CM_CinematicCam_On")), 0);
    Choose(0, "BackToPauseMenu");
    Choose(0, "CM_ChangeVehicle");
    const vlPopup& change = *menu->GetThirdPopup();
    ASSERT_TRUE(change.IsOpen());
    EXPECT_EQ(change.RowCount(), 6);   // both views' car and colour, restart, back
    EXPECT_TRUE(change.GetRow(0).textIsKey && change.GetRow(1).textIsKey);
    menu->Step(0, 0, 1);   // the last car steps on to the first
    EXPECT_EQ(menu->GetCar(0), 0);
    Choose(0, "CM_RestartNewCar");
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[0].mCar, 0);
    EXPECT_EQ(Requests(), std::vector<int>{kRequestGame});
}

TEST_F(PauseMenuTest, RaceOverAndMessagePages)
{
    VLCONFIG.mGameMode = kModeArcade;
    menu->ShowPage("Race Over");
    const vlPopup& page = *menu->GetPausePopup();
    EXPECT_STREQ(page.GetTitle(), "Race Over");
    ASSERT_GE(page.FindRow("NextRace"), 0);
    EXPECT_TRUE(page.GetRow(page.FindRow("NextRace")).greyed);   // no city list: no further race
    EXPECT_LT(page.FindRow("ContinueRace"), 0);
    for (const auto& [reason, title] : {std::pair{1, "PM_Host_Quit"}, std::pair{10, "PM_Ejected"},
                                        std::pair{11, "PM_Connection_Lost"}, std::pair{4, "PM_Disconnected"}}) {
        menu->ShowDisconnect(reason);
        EXPECT_STREQ(menu->GetThirdPopup()->GetTitle(), title);
        EXPECT_GE(menu->GetThirdPopup()->FindRow("GE_EXIT_TO_FE"), 0);
    }
}

// The race-over page and a lost peer's message open by themselves; they belong to this machine's
// player, in a network race its own slot, so that its keys answer them and the others' do not.
TEST_F(PauseMenuTest, PagesThatNoPlayerOpenedBelongToThisMachinesPlayer)
{
    const struct {
        int network, slot, owner;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("network " + std::to_string(c.network) + ", slot " + std::to_string(c.slot));
        vlGameState::GetInstance()->ProcessRequests();
        VLCONFIG.mLoadedRaceConfig.mNetworkRace = static_cast<std::uint8_t>(c.network);
        VLCONFIG.mLoadedRaceConfig.mLocalNetworkSlot = c.slot;
        menu->Reset();
        menu->ShowPage("Race Over");
        EXPECT_EQ(menu->GetOpener(), c.owner);
        menu->ShowDisconnect(1);
        EXPECT_EQ(menu->GetOpener(), c.owner);
        Choose(c.owner == 0 ? 1 : 0, "GE_EXIT_TO_FE");   // another player's keys
        EXPECT_FALSE(menu->GetConfirmPopup()->IsOpen());
        Choose(c.owner, "GE_EXIT_TO_FE");
        ASSERT_TRUE(menu->GetConfirmPopup()->IsOpen());
        EXPECT_EQ(menu->GetConfirmPopup()->GetOwner(), c.owner);
        Choose(c.owner, "Yes");   // no session left: straight to the front end
        EXPECT_EQ(Requests(), std::vector<int>{kRequestFrontEnd});
    }
}

TEST_F(PauseMenuTest, PaletteEntriesUpToTheEndOfTheFile)
{
    std::string text = "car vp_a\ncolor: 1 0 0 0\ncar vp_b\ncolor: 0 0 0 0\ncar vp_c\ncolor: 4 1 1 1\n";
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    ASSERT_NE(stream, nullptr);
    datAsciiTokenizer tokenizer("index.carpal", stream);
    menu->ReadPalette(tokenizer);
    stream->Close();
    EXPECT_TRUE(menu->CarHasColours(0));
    EXPECT_FALSE(menu->CarHasColours(1));
    EXPECT_TRUE(menu->CarHasColours(2));
    EXPECT_FALSE(menu->CarHasColours(3));   // past the file's end
}

} // namespace

namespace {

// Continuing, restarting and going on to the next race set the popups' opening back, so that
// the next page shown opens again from its start.
TEST_F(PauseMenuTest, LeavingThePageSetsThePopupsOpeningBack)
{
    const std::pair<const char*, void (vlPauseMenu::*)()> leaves[] = {
        {"Continue", &vlPauseMenu::Continue}, {"DoResetRace", &vlPauseMenu::DoResetRace}, {"NextRace", &vlPauseMenu::NextRace}};
    for (const auto& [name, leave] : leaves) {
        menu->Open(0);
        vlPopupOpening& opening = vlPopupOpeningNow();
        for (int i = 0; i < 40; ++i)
            opening.Tick();
        (menu->*leave)();
        EXPECT_EQ(opening.counter, vlPopupOpening::kCounterRestart) << name;
        EXPECT_FLOAT_EQ(opening.top, vlPopupOpening::kTopRestart) << name;
        EXPECT_FLOAT_EQ(opening.height, vlPopupOpening::kHeightRestart) << name;
    }
}

} // namespace
