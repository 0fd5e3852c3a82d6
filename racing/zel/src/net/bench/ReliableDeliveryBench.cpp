// 1,000 reliable packets of 36 bytes from one session member to another over loopback while 30 %
// of all datagrams are lost (seeded), and a raw sendto/recvfrom loop of as many datagrams
// without loss or reliability; ENet's reliable channel under the same loss is in
// EnetDeliveryBench.cpp. Both ends run in this process (ours on the virtual clock, so resends
// are not waited for); what is measured is the CPU both ends spend.
//
// Counters: items_per_second of delivered packets; CPU time per item is the cost of one
// delivery. Compare Deliver/Ours with Deliver/Enet and Deliver/RawSocket.

#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kPackets = 1000;
constexpr int           kLossPercent = 30;
constexpr std::uint32_t kLossSeed = 20240601;
constexpr int           kGameCommand = 41;

void DeliverOurs(benchmark::State& state)
{
    const int base = FreePortRun(2);
    if (!base) {
        state.SkipWithError("no free ports");
        return;
    }
    TestPeer host(base), member(base + 1, base);
    host.Host(Wide("H").data(), 2);
    member.Join(host.Address(), Wide("M").data(), nullptr);
    if (!Pump({&host, &member}, [&] { return member.GetMyIndex() == 1; })) {
        state.SkipWithError("the member did not join");
        return;
    }
    WinsockSetDatagramLoss(kLossPercent, kLossSeed);
    for (auto _ : state) {
        host.received.clear();
        std::uint32_t sent = 0;
        const bool    done = Pump(
            {&host, &member},
            [&] {
                while (sent < kPackets && member.GetPeer(0).m_Queue.Size() < netReliableQueue::kCapacity &&
                       member.SendGame(kGameCommand, sent, 1))
                    ++sent;
                return host.received.size() >= kPackets;
            },
            200000);
        if (!done) {
            state.SkipWithError("not every packet arrived");
            break;
        }
    }
    WinsockSetDatagramLoss(0, 0);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPackets);
}

void DeliverRawSocket(benchmark::State& state)
{
    const int base = FreePortRun(2);
    InitWinSock();
    const SOCKET from = HoldPort(base), to = HoldPort(base + 1);
    if (from == INVALID_SOCKET || to == INVALID_SOCKET) {
        state.SkipWithError("no sockets");
    } else {
        sockaddr_in target{};
        target.sin_family = winsock::AF_INET;
        target.sin_addr.s_addr = inet_addr("127.0.0.1");
        target.sin_port = htons(static_cast<winsock::u_short>(base + 1));
        char datagram[36] = {}, answer[netMaxPacket];
        for (auto _ : state) {
            // In rounds of 32, as many as a member's queue holds, so the receiver never overflows.
            for (std::uint32_t sent = 0; sent < kPackets;) {
                const std::uint32_t round = std::min<std::uint32_t>(32, kPackets - sent);
                for (std::uint32_t i = 0; i < round; ++i)
                    sendto(from, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
                for (std::uint32_t i = 0; i < round && WaitReadable(to, 5); ++i)
                    benchmark::DoNotOptimize(recvfrom(to, answer, sizeof answer, 0, nullptr, nullptr));
                sent += round;
            }
        }
    }
    if (from != INVALID_SOCKET)
        closesocket(from);
    if (to != INVALID_SOCKET)
        closesocket(to);
    ShutdownWinSock();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPackets);
}

} // namespace

// A few rounds: a round waits for resends.
BENCHMARK(DeliverOurs)->Name("Deliver/Ours")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DeliverRawSocket)->Name("Deliver/RawSocket")->Unit(benchmark::kMillisecond);
