// The internet screens on the hub over a test lobby: quick match (nothing listed offers hosting,
// paging, the details), host select (rows, hidden matches, joins that fail at once, password
// entry), the login screen, the user names screen, the network error popup and the filter form
// (its rows and locks).

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/network/internet/FeNetCustomSettings.h"
#include "racing/vlgame/frontend/network/internet/FeNetErrorMessage.h"
#include "racing/vlgame/frontend/network/internet/FeNetworkLoginScreen.h"
#include "racing/vlgame/frontend/network/internet/FeQuickMatchScreen.h"
#include "racing/vlgame/frontend/network/internet/FeUserNames.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the internet screens on a hub much as a player would: a test fills the fake lobby, opens a
// screen, runs frames and sends key events, then checks the screen's state, its texts and the
// screen the hub ends on. The role, the filters and player one's car reach the screens as hub
// selections. Listings move on only when vlFeInternet::Update runs, which Run does in every frame,
// and the fake's autoComplete decides whether they finish. Turning it off holds a screen in its
// waiting state until the test goes on.
class NetworkScreens : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        ASSERT_TRUE(PIPE.Begin());   // the lists slide as they draw
        begun = true;
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        FakeLobby::Install();
        // The hub is built before the module is created, and TearDown goes the other way round:
        // module first, then hub.
        Build(false);
        vlFeInternet::Create();
        ASSERT_TRUE(Settle());
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
    }
    void TearDown() override
    {
        vlFeInternet::Destroy();
        vlFeInternet::SetLobbyMaker(nullptr);
        // The screens work on the module's state, so the hub goes before that state is reset.
        hub.reset();
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        HubTest::TearDown();
    }
    FakeLobby& Lobby() { return *FakeLobby::Last(); }
    // Frames with the matchmaking's update, as the game loop runs them.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The update comes before the hub's frame, so a listing that ends now is seen by the
            // screens in the same frame.
            vlFeInternet::Update();
            Frames(1);
            hub->Draw();
        }
    }
    // Waits until the change has settled, so a test that wants to watch a screen on the way calls
    // RequestScreen itself. Leaving a screen works the same way, with eGoBack as the request.
    bool Open(std::int32_t screen)
    {
        hub->RequestScreen(screen);
        return Settle();
    }
    // Answers the open box `box` with its highlighted button, once its fade is over.
    void Answer(vlFeMsgBox* box)
    {
        // The bound keeps a box that never stops fading from hanging the test; the checks after
        // the answer then fail instead.
        for (int i = 0; i < 320 && box->IsTransitioning(); ++i)
            Run(1);
        box->HandleEvent(box->GetInput(), uiEvent::kKeyAccept, nullptr);
    }
    template <class Screen>
    Screen* Get(std::int32_t id)
    {
        // The result is null both for an unknown id and for a screen of another type.
        return dynamic_cast<Screen*>(hub->GetScreen(id));
    }
    static std::string Narrow(const std::uint16_t* text)
    {
        std::string s;
        // A null text gives an empty string. Each unit is cut to one byte, which is enough because
        // the texts compared here are ASCII.
        for (; text && *text; ++text)
            s += static_cast<char>(*text);
        return s;
    }
    std::string Cell(vlUiListMenu* list, int row, int column) { return Narrow(list->GetCellText(row, column)); }
    vlFeLobbyGame& Match(const char* host, const char* maxPlayers = "4")
    {
        // The haspass pair has to stay last: the password test replaces it through values.back().
        // There is no time of day among the values.
        return Lobby().Add({{"hostname", host}, {"numplayers", "1"}, {"maxplayers", maxPlayers}, {"city", "0"},
                            {"type", "0"}, {"race", "1"}, {"team", "0"}, {"cars", "0"}, {"haspass", "0"}});
    }
};

TEST_F(NetworkScreens, AQuickMatchThatFindsNothingOffersHostingWhateverTheAnswerItLeaves)
{
    struct Case {
        int  button;   // 0 yes (highlighted), 1 no
        int  role;
        bool hosting;
    };
    for (const Case c : {Case{0, 4, true}, Case{1, 4, false}}) {
        // The role and the player count start at values other than 4, so a 4 found afterwards was
        // set on the way through the screen.
        hub->SetSelection(kInternetRoleVar, 1);
        hub->SetSelection(kNetworkNumberOfPlayersVar, 2);
        // Holds the listing open, so the frames below show that the box waits for the end of the
        // search and not for a period of time.
        Lobby().autoComplete = false;
        ASSERT_TRUE(Open(eQuickMatch));
        auto* screen = Get<vlFeQuickMatchScreen>(eQuickMatch);
        ASSERT_NE(screen, nullptr);
        Run(200);   // the listing is still running: no box
        EXPECT_EQ(screen->GetState(), vlFeQuickMatchScreen::kSearching);
        Lobby().autoComplete = true;
        Run(2);
        ASSERT_EQ(screen->GetState(), vlFeQuickMatchScreen::kNoHosts);
        EXPECT_EQ(BoxText("MessageBox_Host_Game"), "!!QM_NoHostsAvailable!!");
        // Row 0, yes, is highlighted when the box opens. Moving the cursor to row 1 makes the same
        // accept key answer no.
        if (c.button == 1)
            screen->GetHostBox()->GetList()->SetCursorRow(1);
        Answer(screen->GetHostBox());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
        // Hosting shows in the player count: yes raises it from 2 to 4, and no must not.
        EXPECT_EQ(hub->Selection(kNetworkNumberOfPlayersVar) == 4, c.hosting);
        // Declining still leaves the role changed from 1 to 4, the one that stands for quick
        // match.
        if (!c.hosting) {
            EXPECT_EQ(hub->Selection(kInternetRoleVar), c.role);
        }
    }
}

TEST_F(NetworkScreens, QuickMatchPagesThroughTheListedMatchesAndShowsOnlyKnownValues)
{
    Match("First");
    vlFeLobbyGame& second = Match("Second");
    // Replaces all the values that Match gave. City 5 and type 42 are numbers the screen has no
    // text for, and there is no race or weather at all.
    second.values = {{"hostname", "Second"}, {"numplayers", "2"}, {"maxplayers", "8"}, {"city", "5"}, {"type", "42"},
                     {"team", "4"}, {"tod", "1"}, {"cars", "3"}, {"haspass", "1"}};
    ASSERT_TRUE(Open(eQuickMatch));
    auto* screen = Get<vlFeQuickMatchScreen>(eQuickMatch);
    Run(2);
    ASSERT_EQ(screen->GetState(), vlFeQuickMatchScreen::kShowing);
    vlFeQuickMatchList* list = screen->GetList();
    // Column 0 holds a row's label and column 1 its value. The first rows are host name, players
    // and city.
    EXPECT_EQ(Cell(list, 0, 1), "First");
    EXPECT_EQ(Cell(list, 2, 1), "LA");
    // Keys go straight to the screen, with its own input as the sender.
    const auto press = [&](std::uint32_t key) { screen->HandleEvent(screen->GetInput(), key, nullptr); };
    press(uiEvent::kKeyUp);   // from the first to the last
    Run(1);
    EXPECT_EQ(screen->GetCurrentMatch(), 1);
    EXPECT_EQ(Cell(list, 0, 1), "Second");
    EXPECT_EQ(Cell(list, 1, 1), "2/8");
    EXPECT_EQ(Cell(list, 2, 1), "");   // not city 0
    EXPECT_EQ(Cell(list, 3, 1), "");   // an unknown race type
    // No team row for team 4: time of day follows the race type.
    EXPECT_EQ(Cell(list, 4, 0), "!!QM_TimeOfDay!!");
    EXPECT_EQ(Cell(list, 4, 1), "!!QM_Midnight!!");
    // The number of rows depends on the match, so the last one is found through the count and not
    // by a fixed index.
    EXPECT_EQ(Cell(list, list->GetShownRowCount() - 1, 1), "!!QM_Voice!!");
    // Down from the last match wraps round to the first: with two matches, 1 becomes 0.
    press(uiEvent::kKeyDown);
    Run(1);
    EXPECT_EQ(screen->GetCurrentMatch(), 0);
    // The shown match leaves the list: the details empty.
    Lobby().games.clear();
    // One frame is enough for the screen to notice that the match it shows has gone.
    Run(1);
    EXPECT_EQ(list->GetShownRowCount(), 0);
}

TEST_F(NetworkScreens, HostSelectListsJoinableMatchesAndAJoinWithoutAnAddressFailsAtOnce)
{
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    Match("HOSTA");
    // A match with room for no players is left out of the list.
    Match("Empty", "0");
    // Carries only a name and a player limit, without the settings a match can be judged by, and
    // so stays hidden as well.
    Lobby().Add({{"hostname", "Unqueried"}, {"maxplayers", "4"}});
    vlFeLobbyGame& behind = Match("Behind");
    behind.behindNat = true, behind.acceptsUnsolicited = false;
    ASSERT_TRUE(Open(eHostSelect));
    auto* screen = Get<vlFeHostSelectScreen>(eHostSelect);
    Run(2);
    vlFeHostListMenu* list = screen->GetHostList();
    ASSERT_EQ(list->GetShownRowCount(), 2);
    EXPECT_EQ(Cell(list, 0, 2), "HOSTA");
    EXPECT_EQ(Cell(list, 0, 5), "1/4");
    // Rows count only the matches shown: "Behind" is row 1 of the list but game 3 in the lobby.
    EXPECT_EQ(Cell(list, 1, 2), "Behind");
    EXPECT_EQ(screen->GetTextUp(), vlFeHostSelectScreen::kNoText);
    // The host behind a NAT without negotiation (no lobby kit running): no address to join.
    vlFeInternetModule::Get().lobby->Shutdown();
    // JoinMatch takes the lobby's index, 3, and not the row. The error is up as soon as the call
    // returns, with no frame in between.
    screen->JoinMatch(3, nullptr);
    EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kErrorBox);
    EXPECT_EQ(BoxText("HostSelectError"), "!!HS_ConnectionFailedMsgBox!!");
    Answer(screen->GetErrorBox());
    Run(1);
    // Answering the box returns to browsing on the same screen, so another match can be tried.
    EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kBrowsing);
    EXPECT_EQ(hub->GetCurrentScreen(), eHostSelect);
}

TEST_F(NetworkScreens, CancellingTheConnectingBoxEndsTheNegotiationAndAResultArrivingLaterJoinsNothing)
{
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    // A negotiation needs a running lobby. Without this the join would end in the error box, as it
    // does after the Shutdown in the test above.
    Lobby().Init("HOSTA", "VLFHOSTA00000000");
    vlFeLobbyGame& behind = Match("Behind");
    behind.behindNat = true, behind.acceptsUnsolicited = false;
    ASSERT_TRUE(Open(eHostSelect));
    auto* screen = Get<vlFeHostSelectScreen>(eHostSelect);
    Run(2);
    ASSERT_EQ(screen->GetHostList()->GetShownRowCount(), 1);
    screen->JoinMatch(0, nullptr);
    // The join stops at this state because the host is behind a NAT and takes no unsolicited
    // packets, so there is no address to connect to yet.
    ASSERT_EQ(screen->GetState(), vlFeHostSelectScreen::kNegotiating);
    ASSERT_EQ(Lobby().cookies.size(), 1u);
    EXPECT_EQ(BoxText("HostSelectConnecting"), "!!HS_Connecting!!");
    // The highlighted button of the connecting box is the one that cancels.
    Answer(screen->GetConnectingBox());
    Run(1);
    EXPECT_EQ(Lobby().natCancels, 1);
    EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kBrowsing);
    // The cancelled negotiation's answer still comes: it leads nowhere.
    sockaddr_in found{};
    found.sin_port = htons(7200);
    // The cookie is the one the screen's own negotiation used, so it is the cancelling and not a
    // mismatch that makes the answer count for nothing.
    vlFeInternet::NatNegotiationCompleted(Lobby().cookies[0], vlFeInternetState::kNatSucceeded, found);
    Run(2);
    EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kBrowsing);
    EXPECT_EQ(hub->GetCurrentScreen(), eHostSelect);
}

TEST_F(NetworkScreens, AFailedSearchShowsItsBoxAndLeavesAndAnEmptyOneSaysSo)
{
    ASSERT_TRUE(Open(eHostSelect));
    auto* screen = Get<vlFeHostSelectScreen>(eHostSelect);
    Run(2);
    // The search ended without a match, which is an ordinary result: a text on the screen, with no
    // box and no way out forced.
    EXPECT_EQ(screen->GetTextUp(), vlFeHostSelectScreen::kNoGamesText);
    // Leaving and entering again starts a new search. The pointer is used again afterwards, as the
    // hub keeps the same screen object.
    ASSERT_TRUE(Open(eGoBack));
    // The second search must still be running when ListingFailed arrives, so it is not allowed to
    // finish by itself.
    Lobby().autoComplete = false;
    ASSERT_TRUE(Open(eHostSelect));
    vlFeInternet::ListingFailed();
    Run(1);
    EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kSearchFailedBox);
    EXPECT_EQ(BoxText("HostSelectError"), "!!HS_SearchFailedMsgBox!!");
    Answer(screen->GetErrorBox());
    // Unlike a failed join, a failed search leaves the screen once its box is answered.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(NetworkScreens, TheLoginScreenLogsInUnderTheStoredNameAndSkipsTheUserNamesScreenBack)
{
    const std::u16string name = u"HOSTA";
    // The login screen takes the name from the player settings, so it has to be stored before that
    // screen opens.
    VLCONFIG.mPlayerSettings.SetUserName(reinterpret_cast<const std::uint16_t*>(name.c_str()));
    Lobby().autoComplete = false;
    // Opened first so that the user names screen lies on the way back, where a finished login has
    // to pass over it.
    ASSERT_TRUE(Open(eNetworkUserNames));
    // Requested without settling, because the loop below follows the screen's states frame by
    // frame.
    hub->RequestScreen(eNetworkLogin);
    auto* screen = Get<vlFeNetworkLoginScreen>(eNetworkLogin);
    // Ends as soon as the state is reached. The bound only keeps a screen that never gets there
    // from looping for ever, and the assertion after it reports that.
    for (int i = 0; i < 640 && screen->GetState() != vlFeNetworkLoginScreen::kWaitingForLogin; ++i)
        Run(1);
    ASSERT_EQ(screen->GetState(), vlFeNetworkLoginScreen::kWaitingForLogin);
    EXPECT_EQ(Lobby().name, "HOSTA");
    Run(50);   // the public address is still being learned
    EXPECT_EQ(screen->GetState(), vlFeNetworkLoginScreen::kWaitingForLogin);
    Lobby().autoComplete = true;
    Run(2);
    EXPECT_EQ(screen->GetState(), vlFeNetworkLoginScreen::kLoggedIn);
    ASSERT_TRUE(Settle());
    // The screen leaves by itself after the login: no key is sent here.
    for (int i = 0; i < 640 && hub->GetCurrentScreen() == eNetworkLogin; ++i)
        Run(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
    EXPECT_TRUE(vlFeInternet::IsLoggedIn());

    // Entered again while logged in, it logs out.
    ASSERT_TRUE(Open(eNetworkLogin));
    Run(2);
    EXPECT_FALSE(vlFeInternet::IsLoggedIn());
}

TEST_F(NetworkScreens, AFailedLoginShowsItsBoxAndGoesBack)
{
    // The lobby refuses to start, so Login reports the failure at once and no listing takes part.
    Lobby().initWorks = false;
    ASSERT_TRUE(Open(eNetworkLogin));
    auto* screen = Get<vlFeNetworkLoginScreen>(eNetworkLogin);
    for (int i = 0; i < 640 && screen->GetState() != vlFeNetworkLoginScreen::kFailed; ++i)
        Run(1);
    ASSERT_EQ(screen->GetState(), vlFeNetworkLoginScreen::kFailed);
    EXPECT_EQ(BoxText("LoginError"), "!!NET_LoginFailed!!");
    Answer(screen->GetErrorBox());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(NetworkScreens, TheUserNameIsStoredWithoutTheSpacesAroundIt)
{
    // Only the outer spaces go; the one inside the name stays.
    EXPECT_EQ(vlFeUserNames::Trim("  HOST A "), "HOST A");
    EXPECT_EQ(vlFeUserNames::Trim("   "), "");
    ASSERT_TRUE(Open(eNetworkUserNames));
    auto* screen = Get<vlFeUserNames>(eNetworkUserNames);
    // Spaces alone trim to an empty name, which is not accepted: the screen goes on typing and
    // stores nothing.
    screen->GetKeyboard()->SetText("   ");
    screen->HandleEvent(screen->GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(screen->GetState(), vlFeUserNames::kTyping);
    screen->GetKeyboard()->SetText(" JOIN B ");
    screen->HandleEvent(screen->GetInput(), uiEvent::kKeyAccept, nullptr);
    ASSERT_TRUE(Settle());
    // Room for 31 characters and the terminator.
    std::uint16_t stored[32];
    EXPECT_EQ(Narrow(vlFeInternet::CopyUserName(stored)), "JOIN B");
    // An accepted name leads straight on to the login.
    EXPECT_EQ(hub->GetCurrentScreen(), eNetworkLogin);
}

TEST_F(NetworkScreens, ALostConnectionOrSecondLogonOpensThePopupWhoseAnswerReturnsToTheMainMenu)
{
    const std::pair<bool, const char*> cases[] = {{false, "!!IO_Connection_Lost!!"}, {true, "!!IO_Duplicate_Logon!!"}};
    for (const auto& [duplicate, text] : cases) {
        hub->SetSelection(kMainSelectionVar, kFeNetwork);
        ASSERT_TRUE(Open(eHostSelect));
        // The flag tells the two causes apart: false for a lost connection, true for a second
        // logon under the same name.
        vlFeInternet::ConnectionLost(duplicate);
        // The test asks for no screen here. The hub goes to the popup by itself because of the
        // reported loss.
        ASSERT_TRUE(Settle());
        ASSERT_EQ(hub->GetCurrentScreen(), eNetErrorPopup);
        EXPECT_EQ(BoxText("NetErrorMsgBox"), text);
        auto* popup = Get<vlFeNetErrorMessage>(eNetErrorPopup);
        EXPECT_EQ(popup->GetKind() == vlFeNetErrorMessage::kDuplicateLogon, duplicate);
        Answer(popup->GetBox());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
        // The reason is cleared by the answer, so the second round starts without one left over
        // from the first.
        EXPECT_EQ(hub->GetNetErrorReason(), vlFeHUB::kNoNetError);
    }
}

TEST_F(NetworkScreens, TheFilterFormGoesThroughTheHookmanRowsOnlyForCareerRacesOfTheFirstCity)
{
    // The city data is changed directly: one hookman with one race, index 1, which is what the
    // filtered race must match.
    vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
    city.hookmanCount = 1;
    city.hookmanNames[0] = "veska";
    city.hookmen[0].raceCount = 1;
    city.hookmen[0].races[0] = 1;
    // Built again after the change, so the form comes from the new city data. The pointer to it
    // may be taken only after this, as the hub of SetUp is replaced.
    Build(false);
    ASSERT_TRUE(Settle());
    auto* form = Get<vlFeNetCustomSettings>(eNetworkSettings);
    ASSERT_NE(form, nullptr);
    struct Case {
        int         city, type, hookman, race, raceVar;
        // City 0 with type 1 adds the hookman row, and a chosen hookman adds his races: 9 rows.
        // Without a chosen hookman it is 8, and without the city or with type 0 it is 7. The last
        // case loses the power-ups as well, which leaves 6.
        std::size_t rows;
    };
    // City, race type, [hookman, [its races]], cars, teams, weather, time of day, [power-ups]. The
    // filtered race (1, the hookman's) picks its hookman.
    for (const Case c : {Case{0, 1, 0, 1, 0, 9}, Case{0, 1, -1, -1, 0, 8}, Case{-1, 1, 0, 1, 0, 7},
                         Case{0, 0, -1, -1, 0, 7}, Case{-1, -1, -1, -1, 4, 6}}) {
        hub->SetSelection(kFilterCityVar, c.city);
        hub->SetSelection(kFilterRaceTypeVar, c.type);
        hub->SetSelection(kFilterRaceHookmenVar, c.hookman);
        hub->SetSelection(kFilterRaceIndexVar, c.race);
        hub->SetSelection(kRaceVar, c.raceVar);
        // The order matters: the selections are first copied into the form's rows, and Restart
        // then works out the path from those rows.
        form->SyncWithSettings();
        form->GetFlow()->Restart();
        EXPECT_EQ(static_cast<std::size_t>(form->GetFlow()->GetCurrentPath().count), c.rows)
            << c.city << " " << c.type << " " << c.hookman << " " << c.raceVar;
    }
    // Accept leads to the screen of the internet role: quick match for role 4, else host select.
    hub->SetSelection(kMainSelectionVar, kFeNetwork);
    for (const auto& [role, next] : {std::pair{4, eQuickMatch}, std::pair{3, eHostSelect}}) {
        hub->SetSelection(kInternetRoleVar, role);
        ASSERT_TRUE(Open(eNetworkSettings));
        form->HandleEvent(form->GetInput(), uiEvent::kKeyAccept, nullptr);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(hub->GetCurrentScreen(), next);
        // Two steps back are needed, one from the screen that accept led to and one from the
        // settings, so the next round enters the form afresh.
        ASSERT_TRUE(Open(eGoBack));
        ASSERT_TRUE(Open(eGoBack));
    }
}

// A match with a password asks for it before the join: an empty entry is not taken, cancelling
// returns to the list, a password for the match still listed joins with it and waits for the
// host's answer, and one for a match that left meanwhile says that the host left.
TEST_F(NetworkScreens, AMatchWithAPasswordAsksForItBeforeTheJoin)
{
    hub->SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    using State = vlFeHostSelectScreen::State;
    struct Case {
        const char* what;
        // At most one of the two is set. A host that leaves does so while the password is being
        // typed, before the second entry.
        bool        cancel, hostLeaves;
        State       after;
        const char* box;
    };
    const Case cases[] = {
        {"cancelled", true, false, vlFeHostSelectScreen::kBrowsing, ""},
        {"typed", false, false, vlFeHostSelectScreen::kJoining, ""},
        {"typed after the host left", false, true, vlFeHostSelectScreen::kErrorBox, "!!HS_HostLeftMsgBox!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lobby().games.clear();
        // Match puts haspass last, so back() is the pair to replace.
        Match("Locked").values.back() = {"haspass", "1"};
        ASSERT_TRUE(Open(eHostSelect));
        auto* screen = Get<vlFeHostSelectScreen>(eHostSelect);
        Run(2);
        ASSERT_EQ(screen->GetHostList()->GetShownRowCount(), 1);
        // Accept on the list picks the highlighted row, which is the only one.
        screen->HandleEvent(screen->GetInput(), uiEvent::kKeyAccept, nullptr);
        Run(1);
        ASSERT_EQ(screen->GetState(), vlFeHostSelectScreen::kPassword);
        vlFeKeyboard* keyboard = screen->GetPasswordKeyboard();
        keyboard->SetText("");
        // The event carries the keyboard as its sender, as if the player had finished typing on
        // it.
        screen->HandleEvent(keyboard, vlUiKeyboard::kTextAccepted, nullptr);
        EXPECT_EQ(screen->GetState(), vlFeHostSelectScreen::kPassword);
        // The game goes from the lobby while the password is still asked for, so the entry below
        // has no listed match left to join.
        if (c.hostLeaves)
            Lobby().games.clear();
        if (c.cancel) {
            screen->HandleEvent(keyboard, vlUiKeyboard::kCancelled, nullptr);
        } else {
            keyboard->SetText("SECRET");
            screen->HandleEvent(keyboard, vlUiKeyboard::kTextAccepted, nullptr);
        }
        Run(1);
        EXPECT_EQ(screen->GetState(), c.after);
        // An empty text means that the case ends without an error box.
        if (*c.box) {
            EXPECT_EQ(BoxText("HostSelectError"), c.box);
        }
        // Leaves the screen from whatever state the case reached, so the next one starts with a
        // fresh search.
        ASSERT_TRUE(Open(eGoBack));
    }
}

// The filter form offers the first city only once it is unlocked, and only the car sets that
// hold player one's car ("any" always).
TEST_F(NetworkScreens, TheFilterFormOffersTheFirstCityOnceUnlockedAndTheCarSetsOfPlayerOnesCar)
{
    // The plain number lines fill the space above the header row. The C row ties the first city to
    // a race that is never run, so it stays locked.
    Write("tune/unlockingrules_demo.csv", "1\n2\n3\n4\n5\n6\nItem,Name,Cond1,Value1\nC,losangeles,IR,tovan_1\n");
    // The manager is made anew so that it takes its locks from the file just written.
    vlProgressManager::Destroy();
    vlProgressManager::Create();
    auto* form = Get<vlFeNetCustomSettings>(eNetworkSettings);
    // With no race type chosen, the hookman rows drop out of the path. That is what puts the
    // allowed cars at index 2 below.
    hub->SetSelection(kFilterRaceTypeVar, -1);
    form->SyncWithSettings();
    form->GetFlow()->Restart();
    const vlUiFlowControl::Path& path = form->GetFlow()->GetCurrentPath();
    // Asserted and not just expected, because groups[2] is read right after it.
    ASSERT_GE(path.count, 3);
    vlFeNetCustomSettings::Group* city = path.groups[0].Get();
    vlFeNetCustomSettings::Group* cars = path.groups[2].Get();   // city, race type, allowed cars
    // Gives the values in the form's own order, without sorting, which is why the expected sets
    // run 0, 6, 5, 3 for a Tokyo car.
    auto open = [](vlFeNetCustomSettings::Group* row) {
        std::vector<std::int32_t> values;
        for (int e = 0; e < row->GetEntryCount(); ++e)
            if (!row->GetEntry(e)->item->IsDisabled())
                values.push_back(row->GetEntry(e)->item->GetValue());
        return values;
    };
    struct Case {
        const char*               what;
        int                       car;
        bool                      citiesSwitchedOn;
        std::vector<std::int32_t> cities, carSets;
    };
    // Car 20 fits set 3 and the wider sets 5 and 6. Car 6 fits 1, 4 and 6, and also 7. Car 30 fits
    // only 8. Set 0 is open to each of them.
    const Case cases[] = {
        {"a Tokyo car, the first city locked", 20, false, {-1}, {0, 6, 5, 3}},
        {"an LA car, every city open", 6, true, {-1, 0}, {0, 1, 4, 6, 7}},
        {"a police car", 30, true, {-1, 0}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The switch opens the first city although its race has not been won, so 0 joins -1 among
        // the cities.
        VLCONFIG.mUnlockCities = c.citiesSwitchedOn;
        hub->SetSelection(kVehiclePlayer1Var, c.car);
        // Must follow both changes: the entries keep the locks of the case before until they are
        // worked out again.
        form->RefreshLocks();
        EXPECT_EQ(open(city), c.cities);
        EXPECT_EQ(open(cars), c.carSets);
    }
    // The settings are shared, so the switch is turned off again for the tests that follow.
    VLCONFIG.mUnlockCities = 0;
    // This manager holds the locks of this test's file, so it must not be left for others to use.
    vlProgressManager::Destroy();
}

}  // namespace
