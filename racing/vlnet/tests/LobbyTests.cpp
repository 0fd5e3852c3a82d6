// The lobby's game list and NAT pumping, and the derived lobby's listing and NAT results in the
// matchmaking state, driven through the kit's callbacks as the kit would call them.

#include "racing/vlnet/InternetState.h"
#include "racing/vlnet/LobbyDerived.h"
#include "racing/zel/src/core/tests/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The base lobby with its fields in reach.
struct ListLobby : vlLobby {
    using vlLobby::games;
    using vlLobby::listingComplete;
    using vlLobby::natThinkCountdown;
    using vlLobby::selectedGame;
    void Add(LobbyServer server) { HandleListingGames(nullptr, true, ("G" + std::to_string(server)).c_str(), server, false, LobbyListingAdd, 0); }
};

TEST(Lobby, TheGameListHoldsFiftyGamesAndKeepsItsSelectionUntilTheNextThink)
{
    ReportCapture reports;
    ListLobby     lobby;
    for (LobbyServer server = 1; server <= 51; ++server)
        lobby.Add(server);
    EXPECT_EQ(lobby.games.count, 50);
    EXPECT_NE(reports.console.find("Maximum number of games reached (50)"), std::string::npos);
    EXPECT_EQ(lobby.selectedGame, 1);

    lobby.selectedGame = 50;
    lobby.HandleListingGames(nullptr, true, "", 50, false, LobbyListingRemove, 0);
    EXPECT_NE(reports.console.find("My selected staging room just disappeared"), std::string::npos);
    EXPECT_EQ(lobby.selectedGame, 50);
    lobby.Think();
    EXPECT_EQ(lobby.selectedGame, 49);
    lobby.Add(51);   // room again
    EXPECT_EQ(lobby.games.count, 50);
    EXPECT_STREQ(lobby.games.tail->name, "G51");

    lobby.HandleListingGames(nullptr, true, "renamed", 51, false, LobbyListingUpdate, 0);
    EXPECT_STREQ(lobby.games.tail->name, "renamed");
    lobby.HandleListingGames(nullptr, true, "", 999, false, LobbyListingRemove, 0);
    EXPECT_NE(reports.console.find("HandleListingGames() - game server not found"), std::string::npos);

    // An error ends the listing and keeps what was listed.
    lobby.HandleListingGames(nullptr, false, "", 0, false, LobbyListingAdd, 0);
    EXPECT_EQ(lobby.listingComplete, 1);
    EXPECT_EQ(lobby.games.count, 50);
    lobby.HandleListingGames(nullptr, true, "", 0, false, LobbyListingClear, 0);
    EXPECT_EQ(lobby.games.count, 0);
}

TEST(Lobby, NatIsPumpedUntilCancelledAndThenForFiveHundredThinks)
{
    ListLobby lobby;
    lobby.BeginNatNegotiation(5, 1, &lobby);
    for (int i = 0; i < 1000; ++i)
        lobby.Think();
    EXPECT_EQ(lobby.natThinkCountdown, -1);
    lobby.CancelNatNegotiation(5);
    for (int i = 0; i < 499; ++i)
        lobby.Think();
    EXPECT_EQ(lobby.natThinkCountdown, 1);
    lobby.Think();
    EXPECT_EQ(lobby.natThinkCountdown, 0);
    lobby.FreeNatNegotiations();
}

TEST(Lobby, ListingAndNatResultsSetTheMatchmakingState)
{
    ReportCapture      reports;
    vlLobbyDerived*    lobby = vlLobbyDerived::Create();
    vlFeInternetState& internet = vlFeInternetGetState();
    ASSERT_EQ(vlLobby::GetInstance(), lobby);

    // A listing error while learning the public address logs the player out.
    internet = {};
    internet.loginState = vlFeInternetState::kDiscoveringAddress;
    internet.loggedIn = true;
    internet.publicAddress = 0x7F000002;
    lobby->HandleListingGames(nullptr, false, "", 0, false, 0, 0);
    EXPECT_EQ(internet.loginState, vlFeInternetState::kLoggedOut);
    EXPECT_FALSE(internet.loggedIn);
    EXPECT_EQ(internet.publicAddress, vlFeInternetState::kUnknownAddress);
    EXPECT_EQ(internet.searchState, vlFeInternetState::kSearchFailed);

    // The same error in an ordinary search leaves the login alone; completing during the login
    // leaves the search state alone.
    internet = {};
    internet.loginState = vlFeInternetState::kLoggedIn;
    lobby->HandleListingGames(nullptr, false, "", 0, false, 0, 0);
    EXPECT_EQ(internet.loginState, vlFeInternetState::kLoggedIn);
    EXPECT_EQ(internet.searchState, vlFeInternetState::kSearchFailed);
    internet.loginState = vlFeInternetState::kDiscoveringAddress;
    internet.searchState = vlFeInternetState::kSearching;
    lobby->HandleListingGames(nullptr, true, "", 0, false, LobbyListingComplete, 100);
    EXPECT_EQ(internet.searchState, vlFeInternetState::kSearching);
    internet.loginState = vlFeInternetState::kLoggedIn;
    lobby->HandleListingGames(nullptr, true, "", 0, false, LobbyListingComplete, 100);
    EXPECT_EQ(internet.searchState, vlFeInternetState::kSearchComplete);

    struct Case {
        int result, natState;
    };
    const Case cases[] = {{LobbyNatSuccess, vlFeInternetState::kNatSucceeded},
                          {LobbyNatDeadbeatPartner, vlFeInternetState::kNatPartnerMissing},
                          {LobbyNatInitTimeout, vlFeInternetState::kNatServerUnreachable},
                          {LobbyNatPingTimeout, vlFeInternetState::kNatPortGuessFailed},
                          {LobbyNatUnknownError, vlFeInternetState::kNatUnknownError}};
    sockaddr_in partner = {};
    partner.sin_addr.s_addr = htonl(0x7F000002);
    partner.sin_port = htons(9741);
    for (const Case& test : cases) {
        // Through the kit's callback, as the kit calls it for a negotiation the lobby began.
        vlLobby::NegotiateCompletedCallback(test.result, winsock::INVALID_SOCKET, &partner, lobby);
        EXPECT_EQ(internet.natState, test.natState) << test.result;
    }
    vlLobby::NegotiateCompletedCallback(LobbyNatSuccess, winsock::INVALID_SOCKET, &partner, lobby);
    EXPECT_EQ(internet.negotiatedAddress.sin_family, winsock::AF_INET);
    EXPECT_EQ(internet.negotiatedAddress.sin_port, htons(9741));
    EXPECT_EQ(internet.negotiatedAddress.sin_addr.s_addr, htonl(0x7F000002));

    internet = {};
    vlLobbyDerived::Destroy();
    EXPECT_EQ(vlLobby::GetInstance(), nullptr);
}


// Two lobbies in one process (two sides of a test): the newer is the instance, and whichever
// ends first, the instance is then the one still alive, never the one deleted.
struct EndingOrder {
    const char* name;
    bool        newerFirst;
};
class LobbiesInOneProcess : public ::testing::TestWithParam<EndingOrder> {};

TEST_P(LobbiesInOneProcess, TheInstanceIsAlwaysALobbyStillAlive)
{
    ASSERT_EQ(vlLobby::GetInstance(), nullptr);
    vlLobby* older = vlLobbyDerived::Create();
    vlLobby* newer = vlLobbyDerived::Create();
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(vlLobby::GetInstance(), newer);

    vlLobby* first = GetParam().newerFirst ? newer : older;
    vlLobby* second = first == newer ? older : newer;
    delete first;
    EXPECT_EQ(vlLobby::GetInstance(), second);
    vlLobby::Destroy();
    EXPECT_EQ(vlLobby::GetInstance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Order, LobbiesInOneProcess,
                         ::testing::Values(EndingOrder{"NewerFirst", true}, EndingOrder{"OlderFirst", false}),
                         [](const ::testing::TestParamInfo<EndingOrder>& info) { return std::string(info.param.name); });

}  // namespace
