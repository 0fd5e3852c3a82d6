// The internet matchmaking: the filter texts the lobby service reads, the login and its nick,
// the listed matches' values read as network data, how a host is reached, NAT negotiation and
// the car sets.

#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/tests/CareerTestSupport.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Variable.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Tests the matchmaking calls of vlFeInternet against a fake lobby. A test puts games into the
// fake or calls the module, then reads back what reached the fake (filter texts, nick, cookies) or
// what the module makes of the listed games. The events that end a listing or a negotiation are
// given by hand, through Update, ListingFailed and NatNegotiationCompleted, so the states in
// between can be checked too. The module and its state are shared objects, so the fixture resets
// both before and after each test.
constexpr const char* kProtocol = "protover=554041623";

class Internet : public CareerTest {
protected:
    void SetUp() override
    {
        CareerTest::SetUp();
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        // Installed before Create, because tests add games to the fake right after SetUp, without
        // a login to bring a lobby into being first.
        FakeLobby::Install();
        vlFeInternet::Create();
    }
    void TearDown() override
    {
        vlFeInternet::Destroy();
        vlFeInternet::SetLobbyMaker(nullptr);
        vlFeInternetGetState() = vlFeInternetState{};
        vlFeInternetModule::Get() = vlFeInternetModule{};
        CareerTest::TearDown();
    }
    // Dereferenced without a check, so it may be used only once SetUp has had the fake made.
    FakeLobby& Lobby() { return *FakeLobby::Last(); }
    // Only the vehicles whose indices `open` accepts stay unlocked: the others wait for a race
    // that is never run.
    template <class Open>
    void UnlockOnly(Open open)
    {
        // One row is written for each car that must stay locked. If `open` accepts 3 and 15, every
        // other index gets a row and those two get none.
        std::string rows;
        for (int car = 0; car < vlCarNames.count; ++car)
            if (!open(car))
                rows += std::string("V,") + vlCarNames.names[car] + ",IR,tovan_1\n";
        Rules(rows);
    }
    // An empty text stands for no search at all, so a search that never reached the fake fails the
    // comparison instead of reading from an empty list.
    std::string LastFilter() { return Lobby().filters.empty() ? "" : Lobby().filters.back(); }
    static std::u16string Wide(const char* text)
    {
        std::u16string wide;
        // The step through unsigned char stops sign extension: where char is signed, a byte 0xE9
        // would otherwise become 0xFFE9 instead of 0x00E9.
        for (; *text; ++text)
            wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
        return wide;
    }
    // The result points into the string. A temporary passed as Units(Wide(...)) lives until the
    // end of the full expression, which covers the call it is an argument of and nothing later.
    static const std::uint16_t* Units(const std::u16string& text) { return reinterpret_cast<const std::uint16_t*>(text.c_str()); }
};

TEST_F(Internet, SearchFiltersNameTheAskedValuesAndTheCarSetsThePlayerHasACarFor)
{
    struct Case {
        const char*     what;
        bool            onlyLA, onlyParis;
        // Filled by position: city, type, hook, race, team, time of day, weather, power-ups, car
        // set. A value of -1 leaves its attribute out of the text.
        vlFeMatchFilter filter;
        bool            noPassword;
        std::string     expected;
    };
    // An asked car set widens to the sets within it: 4 gives 1, 2 and 4, and 6 gives 1 to 6. With
    // only cars 0 to 9 unlocked, less 6, an open filter names 0, 1, 4 and 6, since none of those
    // cars fits the other sets.
    const Case cases[] = {
        {"any match, LA cars but the motorcycle only", true, false, {}, true,
         std::string("(cars=0 or cars=1 or cars=4 or cars=6) and haspass=0 and maxplayers>0 and ") + kProtocol},
        {"LA cars asked for without one", false, true, {-1, -1, -1, -1, -1, -1, -1, -1, 1}, false,
         std::string("() and maxplayers>0 and ") + kProtocol},
        {"every attribute, LA or Paris cars", false, false, {0, 1, 2, 3, 0, 2, 0, 1, 4}, false,
         std::string("city=0 and type=1 and hook=2 and race=3 and team=0 and tod=2 and weather=0 and powerups=1 and "
                     "(cars=1 or cars=2 or cars=4) and maxplayers>0 and ") + kProtocol},
        {"the three cities' cars", false, false, {-1, -1, -1, -1, -1, -1, -1, -1, 6}, false,
         std::string("(cars=1 or cars=2 or cars=3 or cars=4 or cars=5 or cars=6) and maxplayers>0 and ") + kProtocol},
    };
    for (const Case& c : cases) {
        // The locks are set again for every case, because those of the case before would otherwise
        // still decide which sets are named.
        if (c.onlyLA)
            UnlockOnly([](int car) { return car <= 9 && car != 6; });   // no motorcycle
        else if (c.onlyParis)
            UnlockOnly([](int car) { return car >= 10 && car <= 18; });
        else
            Rules("");
        vlFeInternet::SearchByAttributes(c.filter, c.noPassword);
        EXPECT_EQ(LastFilter(), c.expected) << c.what;
        EXPECT_EQ(vlFeInternet::GetSearchState(), vlFeInternetState::kSearching) << c.what;
    }
}

TEST_F(Internet, ANameSearchKeepsQuotesPercentAndBackslashInsideThePattern)
{
    // Quotes, percent sign and backslash each get a backslash in front, so typed text can neither
    // end the pattern nor act as a wildcard. Only the outer two percent signs match freely.
    vlFeInternet::SearchByName(Units(Wide("a'b%c\\d\"e")));
    EXPECT_EQ(LastFilter(), std::string("hostname like '%a\\'b\\%c\\\\d\\\"e%' and ") + kProtocol);
    vlFeInternet::SearchByName(nullptr);
    EXPECT_EQ(LastFilter(), std::string("hostname like '%%' and ") + kProtocol);
}

TEST_F(Internet, PingsFallIntoTheListsIconClasses)
{
    // The class rises with the ping: 149 is still 7, 199 is 8 and 200 begins 9. Only 9999 itself
    // means unknown and gives 1, as 100000 is back in class 9.
    const std::pair<int, int> cases[] = {{50, 6}, {199, 8}, {200, 9}, {9999, 1}, {0, 5}, {149, 7}, {100000, 9}};
    for (const auto& [ping, icon] : cases) {
        Lobby().games.clear();
        Lobby().Add({{"cars", "0"}}).ping = ping;
        EXPECT_EQ(vlFeInternet::GetMatchPingIcon(0), icon) << ping;
    }
}

TEST_F(Internet, TheLoginLearnsThePublicAddressThroughAListingThatMatchesNothing)
{
    EXPECT_EQ(vlFeInternet::Login(Units(Wide("HOSTA"))), 0);
    // The nick is the name between a fixed prefix and eight hexadecimal digits, while the plain
    // name is handed over separately.
    EXPECT_TRUE(std::regex_match(Lobby().nick, std::regex("VLFHOSTA[0-9A-F]{8}"))) << Lobby().nick;
    EXPECT_EQ(Lobby().name, "HOSTA");
    // This listing is wanted for the address that comes with its answer, so Login returns 0 while
    // the player does not yet count as logged in.
    EXPECT_EQ(LastFilter(), "city=999");
    EXPECT_EQ(vlFeInternet::GetLoginState(), vlFeInternetState::kDiscoveringAddress);
    EXPECT_FALSE(vlFeInternet::IsLoggedIn());
    vlFeInternet::Update();
    EXPECT_TRUE(vlFeInternet::IsLoggedIn());
    EXPECT_EQ(vlFeInternet::GetLoginState(), vlFeInternetState::kLoggedIn);
    EXPECT_EQ(vlFeInternet::GetPublicAddress(), 0x7F000003u);

    // Known now: the next login is complete at once, without a listing.
    vlFeInternet::Logout();
    // Counted after Logout and before the second login, so that any new listing would show as a
    // difference.
    const std::size_t listings = Lobby().filters.size();
    EXPECT_EQ(vlFeInternet::Login(Units(Wide("HOSTA"))), 0);
    EXPECT_TRUE(vlFeInternet::IsLoggedIn());
    EXPECT_EQ(Lobby().filters.size(), listings);

    // A failed address listing logs out again; a kit that cannot start fails the login.
    vlFeInternetGetState().publicAddress = vlFeInternetState::kUnknownAddress;
    // With the address unknown again, this login has to list once more, which gives ListingFailed
    // a running login to end.
    vlFeInternet::Login(Units(Wide("HOSTA")));
    vlFeInternet::ListingFailed();
    EXPECT_EQ(vlFeInternet::GetLoginState(), vlFeInternetState::kLoggedOut);
    Lobby().initWorks = false;
    EXPECT_EQ(vlFeInternet::Login(Units(Wide("HOSTA"))), vlFeInternetState::kLoggedOut);
}

TEST_F(Internet, ListedValuesAreTakenOnlyWhenTheyAreWholeNumbersAndAtMostFiftyGamesCount)
{
    // Text, a number too large for 32 bits and trailing letters all read as -1, while a minus sign
    // is accepted. The empty cars value makes the match count as one without settings.
    Lobby().Add({{"city", "abc"}, {"type", "99999999999"}, {"race", "3x"}, {"hook", "-2"}, {"cars", ""}, {"haspass", "1"},
                 {"hostname", "A host name much longer than thirty-one characters"}});
    EXPECT_EQ(vlFeInternet::GetMatchCity(0), -1);
    EXPECT_EQ(vlFeInternet::GetMatchType(0), -1);
    EXPECT_EQ(vlFeInternet::GetMatchRace(0), -1);
    EXPECT_EQ(vlFeInternet::GetMatchHook(0), -2);
    EXPECT_FALSE(vlFeInternet::HasMatchFilterSettings(0));
    EXPECT_TRUE(vlFeInternet::GetMatchHasPassword(0));
    // A missing player count reads as 0, unlike the attributes above, which read as -1.
    EXPECT_EQ(vlFeInternet::GetMatchNumPlayers(0), 0);
    // The name is cut after 31 characters.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(vlFeInternet::GetMatchHostName(0))),
              Wide("A host name much longer than th"));
    // Index 7 is past the only game, and the getters answer with a placeholder instead of reading
    // beyond the list.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(vlFeInternet::GetMatchHostName(7))), Wide("Unknown"));
    EXPECT_EQ(vlFeInternet::GetMatchCars(7), -1);
    for (int i = 0; i < 60; ++i)
        Lobby().Add({{"cars", "0"}});
    // The fake now holds 61 games, the first one and sixty more, but the count stops at the limit.
    EXPECT_EQ(vlFeInternet::GetMatchCount(), vlFeLobbyPort::kMaxGames);
}

TEST_F(Internet, AHostIsReachedDirectlyOnItsNatOrThroughNegotiation)
{
    vlFeInternetGetState().publicAddress = 0x7F000003;
    vlFeLobbyGame& sameNat = Lobby().Add({{"cars", "0"}});
    // The host shares our public address, so its private address and port are used, even though it
    // takes no unsolicited packets.
    sameNat.behindNat = true, sameNat.acceptsUnsolicited = false, sameNat.publicAddress = 0x7F000003;
    sameNat.privateAddress = 0x0A000005, sameNat.privatePort = 7100;
    vlFeLobbyGame& open = Lobby().Add({{"cars", "0"}});
    // Being behind a NAT is no obstacle by itself: this host takes unsolicited packets and is
    // reached at its public address.
    open.behindNat = true;
    vlFeLobbyGame& closed = Lobby().Add({{"cars", "0"}});
    closed.behindNat = true, closed.acceptsUnsolicited = false;

    sockaddr_in address{};
    ASSERT_EQ(vlFeInternet::GetMatchAttributeAddress(0, &address), 0);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), 0x0A000005u);
    EXPECT_EQ(ntohs(address.sin_port), 7100);
    EXPECT_FALSE(vlFeInternet::MatchNeedsNatNegotiation(0));
    ASSERT_EQ(vlFeInternet::GetMatchAttributeAddress(1, &address), 0);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), 0x7F000002u);
    EXPECT_EQ(ntohs(address.sin_port), 7000);
    EXPECT_FALSE(vlFeInternet::MatchNeedsNatNegotiation(1));
    EXPECT_EQ(vlFeInternet::GetMatchAttributeAddress(2, &address), vlFeInternet::kAddressBehindNat);
    EXPECT_TRUE(vlFeInternet::MatchNeedsNatNegotiation(2));
    // An index past the end gets the same answer as a host that cannot be reached directly.
    EXPECT_EQ(vlFeInternet::GetMatchAttributeAddress(3, &address), vlFeInternet::kAddressBehindNat);
}

TEST_F(Internet, ANegotiationEndsOnlyOnTheAnswerToItsOwnCookie)
{
    Lobby().Add({{"cars", "0"}}).acceptsUnsolicited = false;
    // Starts as true, so the false expected below must have been written by the call.
    bool        succeeded = true;
    sockaddr_in address{};
    EXPECT_TRUE(vlFeInternet::GetNatResult(&succeeded, &address));   // idle: finished, nothing found
    EXPECT_FALSE(succeeded);
    vlFeInternet::StartNatNegotiation(0);
    ASSERT_EQ(Lobby().cookies.size(), 1u);
    const std::uint32_t cookie = Lobby().cookies[0];
    EXPECT_FALSE(vlFeInternet::GetNatResult(&succeeded, &address));
    sockaddr_in found{};
    found.sin_port = htons(7200);
    // A success with a foreign cookie is ignored and the negotiation goes on running.
    vlFeInternet::NatNegotiationCompleted(cookie + 1, vlFeInternetState::kNatSucceeded, found);
    EXPECT_FALSE(vlFeInternet::GetNatResult(&succeeded, &address));
    vlFeInternet::NatNegotiationCompleted(cookie, vlFeInternetState::kNatSucceeded, found);
    ASSERT_TRUE(vlFeInternet::GetNatResult(&succeeded, &address));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(ntohs(address.sin_port), 7200);

    vlFeInternet::StartNatNegotiation(0);
    vlFeInternet::CancelNat();
    EXPECT_EQ(Lobby().natCancels, 1);
    // A cancelled negotiation counts as finished without success, so a caller polling for the
    // result stops waiting.
    ASSERT_TRUE(vlFeInternet::GetNatResult(&succeeded, &address));
    EXPECT_FALSE(succeeded);
    // The cookie is the right one this time, yet a late success does not undo the cancelling.
    vlFeInternet::NatNegotiationCompleted(Lobby().cookies.back(), vlFeInternetState::kNatSucceeded, found);
    EXPECT_EQ(vlFeInternetGetState().natState, vlFeInternetState::kNatCancelled);
}

TEST_F(Internet, TheBestCarOfASetIsTheHighestUnlockedAndWithoutOneTheCarStays)
{
    uiRef<uiBase>     root(new uiBase("~Base"));
    // SelectBestCarForSet is given only a set number, so the player's car is found and changed
    // through this variable's name.
    uiRef<uiVariable> vehicle(new uiVariable("VehiclePlayer1Var"));
    vehicle->SetInt(12);
    UnlockOnly([](int car) { return car == 3 || car == 15; });
    // Membership does not depend on the locks: car 12 is locked here and still belongs to set 4.
    EXPECT_TRUE(vlFeInternet::IsVehicleInCarSet(4, 12));
    EXPECT_FALSE(vlFeInternet::IsVehicleInCarSet(3, 12));
    EXPECT_TRUE(vlFeInternet::IsVehicleInCarSet(7, 15));
    // Set -1 takes any car.
    EXPECT_TRUE(vlFeInternet::IsVehicleInCarSet(-1, 31));
    // Of the unlocked cars 3 and 15 only 3 is in set 1, so it replaces the locked 12.
    vlFeInternet::SelectBestCarForSet(1);
    EXPECT_EQ(vehicle->GetInt(), 3);
    vlFeInternet::SelectBestCarForSet(7);
    EXPECT_EQ(vehicle->GetInt(), 15);
    vlFeInternet::SelectBestCarForSet(3);   // no Tokyo car unlocked
    EXPECT_EQ(vehicle->GetInt(), 15);
    // Neither unlocked car is in set 8, so the choice stays at 15.
    vlFeInternet::SelectBestCarForSet(8);
    EXPECT_EQ(vehicle->GetInt(), 15);
    vehicle->Destroy();
}

}  // namespace
