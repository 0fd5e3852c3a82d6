// The lobby server answering listings of 50 games on loopback, against a raw UDP echo that
// answers a datagram of the same size: both are one request datagram in and one reply out,
// served and read in the same thread, so the difference is the server's own work (checking the
// signature, parsing the filter, matching 50 games, writing the reply).
#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "platform/lobbykit/internal/LobbyWire.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"
#include "platform/lobbykit/server/tests/SignedRequests.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace lobbywire;

constexpr int kGames = 50;
const std::vector<std::string> kKeys = {"hostname", "numplayers", "maxplayers", "city", "type", "hook", "race",
                                        "team", "tod", "weather", "powerups", "cars", "haspass", "protover"};

winsock::SOCKET OpenSocket(std::uint16_t& port)
{
    const winsock::SOCKET s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in address = {};
    address.sin_family = winsock::AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000001);
    int length = sizeof address;
    bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address = {};
    address.sin_family = winsock::AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000001);
    address.sin_port = htons(port);
    return address;
}

// Fills the server with 50 answered games, as hosts on 127.0.0.2 would report them.
void Report(LobbyMasterServer& server)
{
    const std::vector<std::uint8_t> heartbeat = signedrequests::Heartbeat();
    for (int i = 0; i < kGames; ++i) {
        sockaddr_in host = Loopback(std::uint16_t(40000 + i));
        host.sin_addr.s_addr = htonl(0x7F000002);
        server.HandleDatagram(heartbeat.data(), int(heartbeat.size()), host);
        signedrequests::Pairs pairs;
        for (const std::string& key : kKeys)
            pairs.emplace_back(key, key == "hostname" ? "HOST" + std::to_string(i) : std::to_string(i % 7));
        const std::vector<std::uint8_t> answer = signedrequests::Answer(1, pairs);
        server.HandleDatagram(answer.data(), int(answer.size()), host);
    }
}

std::vector<std::uint8_t> ListingRequest(const std::string& filter) { return signedrequests::List(kKeys, filter); }

struct Rig {
    LobbyMasterServer         server{[] {
        LobbyServerOptions options;
        options.port = 0;
        return options;
    }()};
    winsock::SOCKET           client = winsock::INVALID_SOCKET;
    winsock::SOCKET           echo = winsock::INVALID_SOCKET;
    std::uint16_t             clientPort = 0, echoPort = 0;
    std::vector<std::uint8_t> request;
    std::vector<std::uint8_t> reply = std::vector<std::uint8_t>(kMaxDatagram);
    int                       replySize = 0;

    Rig()
    {
        int error = 0;
        server.Open(error);
        client = OpenSocket(clientPort);
        echo = OpenSocket(echoPort);
        Report(server);
        // The filter every game passes, so each reply carries all 50.
        request = ListingRequest("(cars=0 or cars=1 or cars=4 or cars=6 or cars>=0) and haspass>=0 and "
                                 "maxplayers>=0 and protover>=0");
        replySize = Exchange(true);
    }
    ~Rig()
    {
        closesocket(client);
        closesocket(echo);
    }

    int Receive()
    {
        return recvfrom(client, reinterpret_cast<char*>(reply.data()), int(reply.size()), 0, nullptr, nullptr);
    }

    // One request and its answer: from the lobby server, or from the raw echo.
    int Exchange(bool lobby)
    {
        const sockaddr_in to = Loopback(lobby ? server.Port() : echoPort);
        sendto(client, reinterpret_cast<const char*>(request.data()), int(request.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (lobby) {
            server.Poll(1000);
        } else {
            std::vector<std::uint8_t> in(kMaxDatagram);
            sockaddr_in from = {};
            int         fromLength = sizeof from;
            recvfrom(echo, reinterpret_cast<char*>(in.data()), int(in.size()), 0, reinterpret_cast<sockaddr*>(&from),
                     &fromLength);
            sendto(echo, reinterpret_cast<const char*>(reply.data()), replySize, 0,
                   reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
        return Receive();
    }
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

// Argument 1: the lobby server; 0: the raw echo; run alternately, three times each, 1,000
// listings a run.
void BM_ListingOfFiftyGames(benchmark::State& state)
{
    Rig&       rig = TheRig();
    const bool lobby = state.range(0) == 1;
    if (rig.replySize <= 0) {
        state.SkipWithError("the lobby server gave no listing");
        return;
    }
    for (auto _ : state) {
        const int received = rig.Exchange(lobby);
        benchmark::DoNotOptimize(received);
        if (received != rig.replySize) {
            state.SkipWithError("a reply of another size");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["reply_bytes"] = rig.replySize;
}
BENCHMARK(BM_ListingOfFiftyGames)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Iterations(1000);

}  // namespace
