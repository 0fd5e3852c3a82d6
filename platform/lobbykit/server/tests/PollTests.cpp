// One Poll of our lobby server under a flood: it reads a bounded number of datagrams and returns,
// so that the program around it keeps its clock, its --max-seconds and its signals.
#include "LobbyTestBed.h"
#include "platform/lobbykit/server/tests/SignedRequests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A listing request with 64 long keys and a wrong signature: the server reads it all and checks
// the signature before it refuses it, so each costs it more than it costs the sender.
std::vector<std::uint8_t> CostlyRequest()
{
    std::vector<std::string> keys;
    for (int i = 0; i < lobbywire::kMaxKeys; ++i)
        keys.push_back(std::string(255, char('a' + i % 26)));
    return signedrequests::List(keys, "", "wrong!");
}

TEST(LobbyPoll, AFloodDoesNotHoldOnePoll)
{
    LobbyServerOptions options;
    options.port = 0;
    LobbyMasterServer server(options);
    int               error = 0;
    ASSERT_TRUE(server.Open(error)) << error;

    // The flood is bounded in count; a Poll that read until the socket stayed empty would only
    // return once it is over.
    constexpr int     kFlood = 1000000;
    std::atomic<bool> polled{false};
    std::atomic<int>  sent{0};
    std::thread       flooder([&] {
        const winsock::SOCKET s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
        const std::vector<std::uint8_t> request = CostlyRequest();
        const sockaddr_in               to = Loopback(1, server.Port());
        while (!polled && sent < kFlood) {
            sendto(s, reinterpret_cast<const char*>(request.data()), int(request.size()), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
            ++sent;
        }
        closesocket(s);
    });
    while (sent < 64)
        std::this_thread::yield();   // the flood has begun
    server.Poll(0);
    const int sentDuringPoll = sent;
    polled = true;
    flooder.join();
    EXPECT_LT(sentDuringPoll, kFlood) << sentDuringPoll;
}

}  // namespace
