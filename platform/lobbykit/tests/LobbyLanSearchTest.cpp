// A hosted game's query answers found by a browser's broadcast on loopback: the search sees the
// answer, its sender's address and the state changes, in the order they happen.
#include "platform/lobbykit/LobbyQueryReporting.h"
#include "platform/lobbykit/LobbyServerList.h"
#include "platform/winsock/Winsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Query ports of this test process, apart from the game's own range and other test processes'.
int TestQueryPort() { return 30000 + static_cast<int>(getpid() % 2000) * 12; }

void Write(char* buffer, int length, const char* text) { std::snprintf(buffer, static_cast<std::size_t>(length), "%s", text); }

// Each callback writes its own run of \key\value pairs. The search test reads back one key from
// each of the first three; `mapname` is in none of them, so asking for it must give the caller's
// fallback.
const LobbyQueryCallbacks kCallbacks = {
    [](char* b, int n, void*) { Write(b, n, "\\hostname\\Demo Game"); },
    [](char* b, int n, void*) { Write(b, n, "\\gamemode\\openplaying\\numplayers\\2\\maxplayers\\4"); },
    [](char* b, int n, void*) { Write(b, n, "\\password\\0"); },
    [](char* b, int n, void*) { Write(b, n, "\\name_0\\Alice\\ping_0\\0"); },
};

struct SSeen {
    std::vector<std::string> events;
    LobbyListedServer        server = 0;
};

// Only a progress message carries a server handle in `first`. For other messages the state is
// asked of the list during the call, so the events keep the state as it was at that moment.
void Record(LobbyServerList* list, int message, void* userData, std::uint32_t first, std::uint32_t)
{
    auto& seen = *static_cast<SSeen*>(userData);
    if (message == LobbyListProgress) seen.server = first;
    seen.events.push_back(message == LobbyListProgress ? "answer"
                                                       : "state " + std::to_string(LobbyServerListState(list)));
}

TEST(LobbyLanSearch, ABroadcastFindsTheReportingGameAtTheAddressItAnsweredFrom)
{
    const int base = TestQueryPort();
    // The first call must get exactly `base`. The second is refused with -1 while the first record
    // lives, and the search below still finds that first game.
    ASSERT_EQ(LobbyQueryInit(nullptr, base, "varnhold", "key", &kCallbacks, nullptr), 0);
    EXPECT_EQ(LobbyQueryPort(), base);
    EXPECT_EQ(LobbyQueryInit(nullptr, base, "varnhold", "key", &kCallbacks, nullptr), -1) << "one record a process";

    SSeen seen;
    LobbyServerList* list = LobbyServerListNew("varnhold", "varnhold", "key", 10, &Record, 1, &seen);
    ASSERT_NE(list, nullptr);
    LobbyServerListLanUpdate(list, true, base, base + kLobbyQueryPortCount - 1, 1);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // One thread plays both sides: `LobbyQueryProcess` lets the game answer and
    // `LobbyServerListThink` lets the browser take the answer, so leaving out either would stall
    // the search. The time limit only keeps a failed search from hanging; the events below would
    // then differ.
    while (LobbyServerListState(list) != LobbyListIdle && std::chrono::steady_clock::now() < limit) {
        LobbyQueryProcess(false);
        LobbyServerListThink(list);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The answer has to come before the change to idle (0), so a listener that acts on idle
    // already has the server.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"state 2", "answer", "state 0"}));
    ASSERT_EQ(LobbyServerListCount(list), 1);
    EXPECT_STREQ(LobbyListedServerString(list, seen.server, "hostname", "(NONE)"), "Demo Game");
    EXPECT_EQ(LobbyListedServerInt(list, seen.server, "numplayers", 0), 2);
    // The fallback is true, so false can only come from the "0" the game sent.
    EXPECT_FALSE(LobbyListedServerBool(list, seen.server, "password", true));
    EXPECT_STREQ(LobbyListedServerString(list, seen.server, "mapname", "(NO MAP)"), "(NO MAP)");
    // Only the top octet is checked: the answer may come from any 127.x.x.x address.
    EXPECT_EQ(LobbyListedServerAddress(list, seen.server) >> 24, 127u);
    // Zero is a valid ping, as a loopback round trip can take less than a millisecond.
    EXPECT_GE(LobbyListedServerPing(list, seen.server), 0);
    // Clearing is allowed here because the search is idle. The old handle may still be asked
    // afterwards and gives the fallback.
    EXPECT_TRUE(LobbyServerListClear(list));
    EXPECT_STREQ(LobbyListedServerString(list, seen.server, "hostname", "(NONE)"), "(NONE)") << "a cleared handle";
    LobbyServerListFree(list);
    LobbyQueryShutdown();
    EXPECT_EQ(LobbyQueryPort(), 0);
}

TEST(LobbyLanSearch, AHaltedSearchIsIdleAndASearchingListCannotBeCleared)
{
    SSeen seen;
    LobbyServerList* list = LobbyServerListNew("varnhold", "varnhold", "key", 10, &Record, 1, &seen);
    ASSERT_NE(list, nullptr);
    const int base = TestQueryPort();
    // This test starts no game and never calls `LobbyServerListThink`, so the search is still
    // running at the next line and the clear is refused.
    LobbyServerListLanUpdate(list, true, base, base, 1);
    EXPECT_FALSE(LobbyServerListClear(list));
    LobbyServerListHalt(list);
    // Both states were recorded without a think in between: the calls report them directly.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"state 2", "state 0"}));
    LobbyServerListFree(list);
}

}  // namespace
