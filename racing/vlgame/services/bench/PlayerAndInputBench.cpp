// PLAYER_AND_INPUT among the eight members of a LAN session in this process, on loopback: a round
// is one send of every member, in which each builds, seals and sends its player state and input
// to the seven others and takes in and handles the seven it is sent (no race is loaded here, so
// no car takes the records). The session paces a member's sends by its size (every 99 ms for
// eight on a LAN, 33 ms for up to three); the virtual clock moves by that interval between rounds,
// so that every call sends, and the work of a round does not depend on it (counter interval_ms). Set against the
// pair timer's two references (PairTimer.h): a memcpy of the same bytes (56 messages of the
// command's length), and a raw sendto/recvfrom loop of as many datagrams of that length between
// eight plain sockets. Counters per round: ours_ns, memcpy_ns / raw_ns, ours_over_memcpy /
// ours_over_raw, and the control.

#include "racing/vlgame/services/NetManager.h"

#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/net/tests/TestPorts.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kMembers = 8;
constexpr int kFrameMs = 10;   // the virtual clock's step while the members join
constexpr int kMessages = kMembers * (kMembers - 1);   // sent in one round

// A member that counts the player states it handles.
class BenchNet : public vlNetManagerDerived {
public:
    explicit BenchNet(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
    void        HandlePlayerAndInput(netPacket& packet, int sender) override
    {
        ++received;
        vlNetManagerDerived::HandlePlayerAndInput(packet, sender);
    }
    int received = 0;
};

// The eight members, once all are in the session; empty when a join did not complete.
struct Session {
    std::array<std::unique_ptr<BenchNet>, kMembers> net;

    bool Open(int base)
    {
        for (int i = 0; i < kMembers; ++i)
            net[i] = std::make_unique<BenchNet>(base + i);
        net[0]->Host(Wide("host").data(), kMembers);
        for (int i = 1; i < kMembers; ++i) {
            net[i]->Join(net[0]->Address(), Wide("member").data(), nullptr);
            if (!Until([&] { return net[i]->GetMyIndex() == i; }))
                return false;
        }
        return Until([&] {
            for (auto& member : net)
                if (member->GetNumPeers() != kMembers)
                    return false;
            return true;
        });
    }
    template <typename Done>
    bool Until(Done done, int frames = 3000, int stepMs = kFrameMs)
    {
        for (int frame = 0; frame < frames; ++frame) {
            for (auto& member : net)
                member->Update();
            if (done())
                return true;
            Sleep(static_cast<DWORD>(stepMs));
        }
        return false;
    }
    int Received() const
    {
        int sum = 0;
        for (const auto& member : net)
            sum += member->received;
        return sum;
    }
};

void BM_PlayerAndInputAmongEight(benchmark::State& state, bool againstRaw)
{
    const int base = FreePortRun(2 * kMembers);
    if (!base) {
        state.SkipWithError("no free ports");
        return;
    }
    Session session;
    if (!session.Open(base)) {
        state.SkipWithError("the members did not all join");
        return;
    }
    const int interval = session.net[1]->GetSendInterval();
    state.counters["interval_ms"] = interval;
    const std::uint8_t record[44] = {1, 2, 3}, input[11] = {4, 5, 6};
    const int          length = vlNetManager::GameCommandLength(VLNET_PLAYER_AND_INPUT);
    bool               lost = false;
    // One round: a send interval later every member sends, then every member takes in what
    // reached it, until all 56 have been handled.
    const auto ours = [&] {
        const int before = session.Received();
        Sleep(static_cast<DWORD>(interval));
        for (auto& member : session.net)
            member->Update();
        for (auto& member : session.net)
            member->SendPlayerAndInput(record, input);
        lost = lost || !session.Until([&] { return session.Received() >= before + kMessages; }, 100, 1);
    };

    std::array<std::uint8_t, kMessages * 128> from{}, to{};
    const auto copied = [&] {
        std::memcpy(to.data(), bench::Opaque(from.data()), static_cast<std::size_t>(kMessages * length));
        benchmark::DoNotOptimize(to.data());
    };

    InitWinSock();
    std::array<SOCKET, kMembers> sockets{};
    for (int i = 0; i < kMembers; ++i)
        sockets[i] = HoldPort(base + kMembers + i);
    const auto raw = [&] {
        char datagram[128] = {}, answer[netMaxPacket];
        for (int i = 0; i < kMembers; ++i)
            for (int j = 0; j < kMembers; ++j) {
                if (i == j)
                    continue;
                sockaddr_in target{};
                target.sin_family = winsock::AF_INET;
                target.sin_addr.s_addr = inet_addr("127.0.0.1");
                target.sin_port = htons(static_cast<winsock::u_short>(base + kMembers + j));
                sendto(sockets[i], datagram, length, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
            }
        for (int j = 0; j < kMembers; ++j)
            for (int k = 0; k < kMembers - 1 && WaitReadable(sockets[j], 5); ++k)
                benchmark::DoNotOptimize(recvfrom(sockets[j], answer, sizeof answer, 0, nullptr, nullptr));
    };
    bool socketsOpen = true;
    for (SOCKET s : sockets)
        socketsOpen = socketsOpen && s != INVALID_SOCKET;
    if (!socketsOpen)
        state.SkipWithError("no sockets for the raw loop");
    else if (againstRaw)
        ComparePair(state, 1.0, ours, raw, "raw");
    else
        ComparePair(state, 1.0, ours, copied, "memcpy");
    for (SOCKET s : sockets)
        if (s != INVALID_SOCKET)
            closesocket(s);
    ShutdownWinSock();
    if (lost)
        state.SkipWithError("a round's messages did not all arrive");
}

} // namespace

BENCHMARK_CAPTURE(BM_PlayerAndInputAmongEight, AgainstMemcpy, false)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_PlayerAndInputAmongEight, AgainstRawSockets, true)->Unit(benchmark::kMicrosecond)->Iterations(50);
