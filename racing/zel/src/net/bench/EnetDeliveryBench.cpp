// 1,000 reliable packets of 36 bytes through ENet's reliable channel from a client to a server
// over loopback while 30 % of the datagrams each side receives are dropped (seeded), the
// counterpart of Deliver/Ours in ReliableDeliveryBench.cpp. ENet resends on real time, so a
// round takes wall time; what is measured is the CPU both ends spend.
//
// Counters: items_per_second of delivered packets; compare with Deliver/Ours.

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kPackets = 1000;
constexpr int           kLossPercent = 30;
constexpr std::uint32_t kLossSeed = 20240601;

// Drops the seeded share of the datagrams a host receives.
std::uint32_t g_enetLoss = kLossSeed;
int ENET_CALLBACK DropSome(ENetHost*, ENetEvent*)
{
    g_enetLoss = g_enetLoss * 1664525u + 1013904223u;
    return (g_enetLoss >> 8) % 100 < kLossPercent ? 1 : 0;
}

void DeliverEnet(benchmark::State& state)
{
    if (enet_initialize() != 0) {
        state.SkipWithError("no ENet");
        return;
    }
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;   // a free port, which the host then holds in its address
    ENetHost* server = enet_host_create(&address, 1, 1, 0, 0);
    if (server)
        address = server->address;
    ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetPeer* peer = server && client ? enet_host_connect(client, &address, 1, 0) : nullptr;
    ENetEvent event;
    // Connected once the client's side has the server's verification, not only the server's.
    bool      connected = false;
    for (int i = 0; i < 2000 && peer && !connected; ++i) {
        enet_host_service(server, &event, 1);
        enet_host_service(client, &event, 1);
        connected = peer->state == ENET_PEER_STATE_CONNECTED;
    }
    if (!connected) {
        state.SkipWithError("no ENet connection");
    } else {
        // Under this much loss ENet's default time-outs would give the peer up.
        enet_peer_timeout(peer, 1000, 60000, 120000);
        for (std::size_t i = 0; i < server->peerCount; ++i)
            enet_peer_timeout(&server->peers[i], 1000, 60000, 120000);
        server->intercept = client->intercept = DropSome;
        std::uint8_t payload[36] = {};
        for (auto _ : state) {
            std::uint32_t received = 0;
            for (std::uint32_t i = 0; i < kPackets; ++i) {
                std::memcpy(payload, &i, sizeof i);
                ENetPacket* packet = enet_packet_create(payload, sizeof payload, ENET_PACKET_FLAG_RELIABLE);
                if (enet_peer_send(peer, 0, packet) != 0)
                    enet_packet_destroy(packet);
            }
            for (int pass = 0; received < kPackets && pass < 100000; ++pass) {
                enet_host_service(client, &event, 0);
                while (enet_host_service(server, &event, 1) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                        ++received;
                        enet_packet_destroy(event.packet);
                    }
            }
            if (received < kPackets) {
                state.SkipWithError(("not every packet arrived: " + std::to_string(received) + ", peer state " + std::to_string(peer->state)).c_str());
                break;
            }
        }
        server->intercept = client->intercept = nullptr;
    }
    if (client)
        enet_host_destroy(client);
    if (server)
        enet_host_destroy(server);
    enet_deinitialize();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPackets);
}

} // namespace

// A few rounds: a round waits for ENet's resends.
BENCHMARK(DeliverEnet)->Name("Deliver/Enet")->Unit(benchmark::kMillisecond)->Iterations(2);
