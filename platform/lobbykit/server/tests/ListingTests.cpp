// Hosts report to our lobby server through the kit and a client lists them: key values and
// filters, the seen address, the bound of 50 games, updates and removal, and refused keys; and
// hostile hosts, whose answers and numbers cannot empty the listing or the game table.
#include "LobbyTestBed.h"

#include "platform/lobbykit/server/tests/SignedRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace {

// A reporting host: answers its server keys from a table, two players.
struct Host {
    std::map<int, std::string> keys;
    int                        natCookie = 0;
    bool                       listsCounts = true;   // its key list names numplayers and maxplayers

    static Host& Of(void* param) { return *static_cast<Host*>(param); }

    LobbyCallbacks Callbacks()
    {
        LobbyCallbacks callbacks = {};
        callbacks.qrServerKey = [](LobbyPeer*, int key, LobbyReply* reply, void* param) {
            const auto& keys = Of(param).keys;
            LobbyReplyAddString(reply, keys.count(key) ? keys.at(key).c_str() : "");
        };
        callbacks.qrPlayerKey = [](LobbyPeer*, int key, int index, LobbyReply* reply, void*) {
            if (key == LobbyKeyPing)
                LobbyReplyAddInt(reply, 10 * index);
            else
                LobbyReplyAddString(reply, index == 0 ? "HOSTA" : "JOINB");
        };
        callbacks.qrKeyList = [](LobbyPeer*, LobbyKeyKind kind, LobbyKeyList* list, void* param) {
            if (kind == LobbyServerKeys)
                for (const auto& [key, value] : Of(param).keys)
                    if (Of(param).listsCounts || (key != LobbyKeyNumPlayers && key != LobbyKeyMaxPlayers))
                        LobbyKeyListAdd(list, key);
        };
        callbacks.qrCount = [](LobbyPeer*, LobbyKeyKind kind, void*) { return kind == LobbyPlayerKeys ? 2 : 0; };
        callbacks.qrNatNegotiate = [](LobbyPeer*, int cookie, void* param) { Of(param).natCookie = cookie; };
        callbacks.param = this;
        return callbacks;
    }
};

// What a client's listing delivered.
struct Listing {
    std::vector<std::pair<int, LobbyServer>> events;   // (event, server)
    std::vector<std::string>                 names;
    bool                                     failed = false;
    bool                                     complete = false;

    static void Callback(LobbyPeer*, bool success, const char* name, LobbyServer server, bool, int event, int, void* param)
    {
        auto& listing = *static_cast<Listing*>(param);
        if (!success)
            listing.failed = true;
        else if (event == LobbyListingComplete)
            listing.complete = true;
        else
            listing.events.push_back({event, server});
        if (success && event == LobbyListingAdd)
            listing.names.push_back(name);
    }
    bool Done() const { return failed || complete; }
};

constexpr int kKeys[] = {8, 10, 50, 58, 59, 63};

class LobbyListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        LobbyRegisterKey(8, "numplayers");
        LobbyRegisterKey(10, "maxplayers");
        LobbyRegisterKey(50, "city");
        LobbyRegisterKey(58, "cars");
        LobbyRegisterKey(59, "haspass");
        LobbyRegisterKey(63, "protover");
    }

    // A host on 127.0.0.<address> reporting `keys`; true once the server has its answer.
    LobbyPeer* StartHost(Host& host, int address, GameSocket*& game)
    {
        LobbyPeer* peer = bed.MakePeer(host.Callbacks());
        game = &bed.OpenGameSocket(address);
        game->peer = peer;
        const std::size_t before = bed.reports.size();
        EXPECT_EQ(LobbyStartReporting(peer, game->socket, game->port), 1);
        EXPECT_TRUE(bed.PumpUntil([&] { return bed.reports.size() > before; }));
        return peer;
    }

    Listing List(LobbyPeer* client, const char* filter)
    {
        Listing listing;
        LobbyStartListingGames(client, kKeys, int(std::size(kKeys)), filter, &Listing::Callback, &listing);
        EXPECT_TRUE(bed.PumpUntil([&] { return listing.Done(); }));
        LobbyStopListingGames(client);   // the listing object goes out of scope
        return listing;
    }

    LobbyTestBed bed;
};

Host MatchHost(const char* name, const char* cars, const char* maxPlayers)
{
    Host host;
    host.keys = {{1, name}, {11, "openstaging"}, {8, "2"}, {10, maxPlayers}, {50, "3"}, {58, cars}, {59, "0"},
                 {63, "554041623"}};
    return host;
}

TEST_F(LobbyListing, AHostsReportIsListedWithItsValuesAddressesAndTheRequestersSeenAddress)
{
    Host        host = MatchHost("HOSTA", "1", "4");
    GameSocket* game = nullptr;
    StartHost(host, 2, game);
    ASSERT_FALSE(bed.reports.empty());
    EXPECT_NE(bed.reports.back().find("report vlcar2pc 127.0.0.2:" + std::to_string(game->port)), std::string::npos);
    EXPECT_NE(bed.reports.back().find(" hostname=HOSTA"), std::string::npos);
    EXPECT_NE(bed.reports.back().find(" numplayers=2 maxplayers=4"), std::string::npos);
    EXPECT_NE(bed.reports.back().find(" player_1=JOINB ping_1=10"), std::string::npos);

    LobbyPeer* client = bed.MakePeer({});
    Listing    listing;
    LobbyStartListingGames(client, kKeys, int(std::size(kKeys)), "", &Listing::Callback, &listing);
    ASSERT_TRUE(bed.PumpUntil([&] { return listing.Done(); }));
    ASSERT_EQ(listing.names, std::vector<std::string>{"HOSTA"});
    const LobbyServer server = listing.events.front().second;
    EXPECT_EQ(LobbyGameGetInt(client, server, "maxplayers", 0), 4);
    EXPECT_EQ(LobbyGameGetInt(client, server, "CARS", -1), 1);   // key names without regard to case
    EXPECT_STREQ(LobbyGameGetString(client, server, "mapname", "none"), "none");   // not asked for
    EXPECT_EQ(LobbyGameGetInt(client, server, "hostname", 7), 7);                  // not a number
    EXPECT_EQ(LobbyGameGetPublicAddress(client, server), 0x7F000002u);
    EXPECT_EQ(LobbyGameGetPublicPort(client, server), game->port);
    EXPECT_FALSE(LobbyGameHasPrivateAddress(client, server));
    EXPECT_TRUE(LobbyGameAcceptsUnsolicited(client, server));
    EXPECT_LT(LobbyGameGetPing(client, server), 9999);
    EXPECT_EQ(LobbyGetPublicIP(client), 0x7F000001u);
    EXPECT_EQ(LobbyGameGetInt(client, server + 100, "maxplayers", -5), -5);   // a stale id reads the default
    LobbyStopListingGames(client);
}

TEST_F(LobbyListing, ThePlayerCountsAreReportedAlsoWhenTheHostsKeyListLeavesThemOut)
{
    Host host = MatchHost("HOSTA", "1", "4");
    host.listsCounts = false;
    GameSocket* game = nullptr;
    StartHost(host, 2, game);
    ASSERT_FALSE(bed.reports.empty());
    EXPECT_NE(bed.reports.back().find(" numplayers=2 maxplayers=4 city=3"), std::string::npos) << bed.reports.back();
}

TEST_F(LobbyListing, FiltersPickTheGamesTheyDescribe)
{
    Host        a = MatchHost("HOSTA", "1", "4"), b = MatchHost("Bob's 100%", "6", "8"), c = MatchHost("carl", "2", "0");
    GameSocket* game = nullptr;
    StartHost(a, 2, game);
    StartHost(b, 3, game);
    StartHost(c, 4, game);
    LobbyPeer* client = bed.MakePeer({});
    struct Case {
        const char*              filter;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {"HOSTA", "Bob's 100%", "carl"}},
        {"city=999", {}},
        {"(cars=0 or cars=1 or cars=4 or cars=6) and haspass=0 and maxplayers>0 and protover=554041623",
         {"HOSTA", "Bob's 100%"}},
        {"()", {}},
        {"hostname like '%hos%'", {"HOSTA"}},
        {"hostname like '%\\'s 100\\%%'", {"Bob's 100%"}},
        {"hostname like '%\\%'", {"Bob's 100%"}},
        {"maxplayers >= 4 AND NOT_A_KEY = 1 or cars < 2", {"HOSTA"}},
        {"hostname = 'carl' or (maxplayers <> 4 and maxplayers != 0)", {"Bob's 100%", "carl"}},
    };
    for (const Case& test : cases) {
        const Listing listing = List(client, test.filter);
        EXPECT_FALSE(listing.failed) << test.filter;
        EXPECT_EQ(listing.names, test.names) << test.filter;
    }
    EXPECT_TRUE(List(client, "hostname like").failed);   // a filter the server cannot read fails the listing
    EXPECT_TRUE(List(client, std::string(1100, ' ').c_str()).failed);
}

TEST_F(LobbyListing, AListingHoldsAtMostFiftyGames)
{
    std::vector<Host> hosts(51);
    GameSocket*       game = nullptr;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        hosts[i] = MatchHost(("H" + std::to_string(i)).c_str(), "0", "4");
        StartHost(hosts[i], 10 + int(i), game);
    }
    LobbyPeer* client = bed.MakePeer({});
    EXPECT_EQ(List(client, "").names.size(), 50u);
}

TEST_F(LobbyListing, AnUpdateBringsNewValuesAndAGameThatStoppedIsRemoved)
{
    Host        host = MatchHost("HOSTA", "1", "4");
    GameSocket* game = nullptr;
    LobbyPeer*  hostPeer = StartHost(host, 2, game);
    LobbyPeer*  client = bed.MakePeer({});
    Listing     listing;
    LobbyStartListingGames(client, kKeys, int(std::size(kKeys)), "", &Listing::Callback, &listing);
    ASSERT_TRUE(bed.PumpUntil([&] { return listing.Done(); }));
    const LobbyServer server = listing.events.front().second;

    host.keys[8] = "3";
    const std::size_t before = bed.reports.size();
    LobbyStateChanged(hostPeer);
    ASSERT_TRUE(bed.PumpUntil([&] { return bed.reports.size() > before; }));
    LobbyUpdateGame(client, server, false);
    ASSERT_TRUE(bed.PumpUntil([&] { return listing.events.size() == 2; }));
    EXPECT_EQ(listing.events.back(), std::make_pair(int(LobbyListingUpdate), server));
    EXPECT_EQ(LobbyGameGetInt(client, server, "numplayers", 0), 3);

    LobbyStopGame(hostPeer);
    bed.Pump(20);
    LobbyUpdateGame(client, server, false);
    ASSERT_TRUE(bed.PumpUntil([&] { return listing.events.size() == 3; }));
    EXPECT_EQ(listing.events.back(), std::make_pair(int(LobbyListingRemove), server));
    EXPECT_EQ(LobbyGameGetPublicPort(client, server), 0);
    LobbyStopListingGames(client);
}

// A server that drops a game after 200 ms without a heartbeat, far below the kit's heartbeat period.
class LobbyExpiry : public LobbyListing {
protected:
    static LobbyServerOptions ShortExpiry()
    {
        LobbyServerOptions options;
        options.port = 0;
        options.gameExpiryMs = 200;
        return options;
    }
    LobbyTestBed shortBed{ShortExpiry()};
};

TEST_F(LobbyExpiry, AGameWhoseHostFellSilentIsDroppedFromTheList)
{
    Host        host = MatchHost("HOSTA", "1", "4");
    GameSocket* game = nullptr;
    LobbyPeer*  hostPeer = shortBed.MakePeer(host.Callbacks());
    game = &shortBed.OpenGameSocket(2);
    game->peer = hostPeer;
    ASSERT_EQ(LobbyStartReporting(hostPeer, game->socket, game->port), 1);
    ASSERT_TRUE(shortBed.PumpUntil([&] { return !shortBed.reports.empty(); }));
    // The host's next heartbeat is seconds away: once the expiry has passed, the game is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    shortBed.Pump(1);
    ASSERT_FALSE(shortBed.reports.empty());
    EXPECT_EQ(shortBed.reports.back().rfind("expired vlcar2pc 127.0.0.2:", 0), 0u) << shortBed.reports.back();
    LobbyPeer* client = shortBed.MakePeer({});
    Listing    listing;
    LobbyStartListingGames(client, kKeys, int(std::size(kKeys)), "", &Listing::Callback, &listing);
    ASSERT_TRUE(shortBed.PumpUntil([&] { return listing.Done(); }));
    EXPECT_TRUE(listing.complete);
    EXPECT_TRUE(listing.names.empty());
    LobbyStopListingGames(client);
}

TEST_F(LobbyListing, RequestsSignedWithAnotherKeyOrForAnUnknownGameAreRefused)
{
    Host        host = MatchHost("HOSTA", "1", "4");
    LobbyPeer*  wrongHost = bed.MakePeer(host.Callbacks(), "vlcar2pc", "wrong!");
    GameSocket& game = bed.OpenGameSocket(2);
    game.peer = wrongHost;
    LobbyStartReporting(wrongHost, game.socket, game.port);
    bed.Pump(30);
    EXPECT_TRUE(bed.reports.empty());   // the server never asked: the heartbeat was refused

    EXPECT_TRUE(List(bed.MakePeer({}, "vlcar2pc", "wrong!"), "").failed);
    EXPECT_TRUE(List(bed.MakePeer({}, "othergame", "abcdef"), "").failed);
}

TEST_F(LobbyListing, QueriesAndCookiesAreTakenOnlyFromTheServer)
{
    Host        host = MatchHost("HOSTA", "1", "4");
    GameSocket* game = nullptr;
    LobbyPeer*  hostPeer = StartHost(host, 2, game);
    // A stranger sends the host a cookie and a key query from another port.
    GameSocket&  stranger = bed.OpenGameSocket(5);
    std::uint8_t cookie[] = {0xFE, 0xFD, lobbywire::kNatCookie, 1, 2, 3, 4};
    std::uint8_t query[] = {0xFE, 0xFD, lobbywire::kQueryKeys, 9, 0, 0, 0};
    const sockaddr_in strangerAddress = Loopback(5, stranger.port);
    LobbyParseQuery(hostPeer, cookie, sizeof cookie, &strangerAddress);
    LobbyParseQuery(hostPeer, query, sizeof query, &strangerAddress);
    bed.Pump(10);
    EXPECT_EQ(host.natCookie, 0);
    EXPECT_EQ(stranger.foreign, 0);   // no answer went anywhere

    // Through the server, a client's cookie reaches the host.
    LobbyPeer* client = bed.MakePeer({});
    LobbySendNatCookie(client, 0x7F000002, game->port, 0x1234567);
    ASSERT_TRUE(bed.PumpUntil([&] { return host.natCookie != 0; }));
    EXPECT_EQ(host.natCookie, 0x1234567);
}

using signedrequests::Pairs;

// A host that speaks the wire itself, straight into the server: its heartbeat from
// 127.0.0.<host>:<port>, then its answer to the first query with `pairs`.
void ReportRaw(LobbyMasterServer& server, int host, std::uint16_t port, const Pairs& pairs)
{
    const std::vector<std::uint8_t> heartbeat = signedrequests::Heartbeat();
    const std::vector<std::uint8_t> answer = signedrequests::Answer(1, pairs);
    ASSERT_FALSE(answer.empty());
    server.HandleDatagram(heartbeat.data(), int(heartbeat.size()), Loopback(host, port));
    server.HandleDatagram(answer.data(), int(answer.size()), Loopback(host, port));
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(LobbyListing, AnAnswerKeepsTheFirstPairOfEachKeyAndABoundedNumberOfBytes)
{
    const std::string long255(255, 'x');
    Pairs             pairs = {{"hostname", "EVIL"}};
    for (int i = 0; i < 199; ++i)
        pairs.push_back({i % 2 ? "hostname" : "k" + std::to_string(i), long255});
    ReportRaw(bed.Server(), 5, 40000, pairs);
    ASSERT_EQ(bed.reports.size(), 1u);
    EXPECT_EQ(Occurrences(bed.reports.back(), "hostname="), 1u);
    EXPECT_NE(bed.reports.back().find(" hostname=EVIL "), std::string::npos);
    EXPECT_LT(bed.reports.back().size(), LobbyMasterServer::kMaxAnswerBytes + 2 * pairs.size());
}

TEST_F(LobbyListing, HostsWithRepeatedOrHugeValuesLeaveTheOtherGamesListed)
{
    const std::string long255(255, 'x');
    struct Case {
        const char* what;
        int         games;   // hostile games, each from its own source port
        Pairs       pairs;
    };
    const Case cases[] = {
        {"one key 200 times", 1, Pairs(200, {"hostname", long255})},
        {"more than one reply holds", 40,
         {{"hostname", long255}, {"numplayers", long255}, {"maxplayers", long255}, {"city", long255},
          {"cars", long255}, {"haspass", long255}, {"protover", long255}}},
    };
    for (const Case& test : cases) {
        LobbyTestBed fresh;
        Host         host = MatchHost("HOSTA", "1", "4");
        LobbyPeer*   hostPeer = fresh.MakePeer(host.Callbacks());
        GameSocket&  game = fresh.OpenGameSocket(2);
        game.peer = hostPeer;
        ASSERT_EQ(LobbyStartReporting(hostPeer, game.socket, game.port), 1);
        ASSERT_TRUE(fresh.PumpUntil([&] { return !fresh.reports.empty(); }));
        for (int i = 0; i < test.games; ++i)
            ReportRaw(fresh.Server(), 5, std::uint16_t(40000 + i), test.pairs);

        LobbyPeer* client = fresh.MakePeer({});
        Listing    listing;
        LobbyStartListingGames(client, kKeys, int(std::size(kKeys)), "", &Listing::Callback, &listing);
        ASSERT_TRUE(fresh.PumpUntil([&] { return listing.Done(); })) << test.what;
        LobbyStopListingGames(client);
        EXPECT_FALSE(listing.failed) << test.what;
        ASSERT_FALSE(listing.names.empty()) << test.what;
        EXPECT_EQ(listing.names.front(), "HOSTA") << test.what;
        EXPECT_LE(listing.names.size(), std::size_t(test.games) + 1) << test.what;
        EXPECT_GT(listing.names.size(), 1u) << test.what;   // what fits of the others is listed too
    }
}

TEST_F(LobbyListing, OneAddressHoldsABoundedShareOfTheGameTable)
{
    const int flooded = LobbyMasterServer::kMaxGamesPerAddress + 36;
    for (int i = 0; i < flooded; ++i)
        ReportRaw(bed.Server(), 5, std::uint16_t(40000 + i), {{"hostname", "FLOOD"}});
    EXPECT_EQ(bed.reports.size(), std::size_t(LobbyMasterServer::kMaxGamesPerAddress));
    // A host elsewhere is still taken.
    Host        host = MatchHost("HOSTA", "1", "4");
    GameSocket* game = nullptr;
    StartHost(host, 2, game);
    ASSERT_FALSE(bed.reports.empty());
    EXPECT_NE(bed.reports.back().find("report vlcar2pc 127.0.0.2:"), std::string::npos);
}

TEST_F(LobbyListing, AStoppedServerEndsThePeersConnection)
{
    struct Lost {
        std::string reason;
    } lost;
    LobbyCallbacks callbacks = {};
    callbacks.disconnected = [](LobbyPeer*, const char* reason, void* param) { static_cast<Lost*>(param)->reason = reason; };
    callbacks.param = &lost;
    bed.MakePeer(callbacks);
    bed.Pump(5);
    EXPECT_EQ(lost.reason, "");
    bed.StopServer();
    ASSERT_TRUE(bed.PumpUntil([&] { return !lost.reason.empty(); }));
    EXPECT_EQ(lost.reason, "connection lost");
}

}  // namespace
