// A host with four clients on loopback, one network frame at a time: every client sends its
// controls, the host reads them and sends each client the changes of 100 synced data objects of
// which 5 change per frame, and the clients take what arrives.
//   - "bytes_per_frame" is what the host sends its clients per frame, "whole_bytes_per_frame" what
//     sending every object whole would take, and "bytes_saved_ratio" the second over the first;
//   - "speed_ratio" is the time of a plain send of the same bytes per frame over the host's frame.
#include "bench/PairTimer.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/screens/frontend/VersionText.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/readers/ControlReaders.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The mirrored test object: four integers, each registered as a property of its own, so that a
// change to one can travel without the other three.
class CBenchSyncedData : public CObject {
    DECLARE_CLASS_INFO(CBenchSyncedData)

public:
    ~CBenchSyncedData() override { DestroyOwnFields(); }
    std::int32_t m_nValues[4] = {};
};

IMPLEMENT_CLASS_INFO(CBenchSyncedData, CObject, 1.0f)

void CBenchSyncedData::RegisterProperties(CClassInfo& info)
{
    using C = CBenchSyncedData;
    static const char* const kNames[] = {"Health", "Mana", "Armour", "Level"};
    // The offset steps by the 4 bytes of one integer: "Armour", i = 2, lies 8 bytes into
    // m_nValues.
    for (std::uint32_t i = 0; i < 4; ++i)
        info.AddProperty(new CIntProperty(kNames[i], MemberOffset(&C::m_nValues) + 4 * i, 4, 0, 0, nullptr, -1000000, 1000000));
}

namespace {

// The clients become players 1 to 4; index 0 is the host's own player.
constexpr std::uint32_t kClients = 4;
constexpr std::uint32_t kObjects = 100;
// Objects 0 to 4 get a new value each frame; the other 95 are rewritten with the same values and
// should cost no bytes.
constexpr std::uint32_t kChanging = 5;

// A client that only takes what arrives.
class CQuietClient : public CNetSessionCallbacks {
public:
    // Counts the bytes without reading the messages, so applying the changes on a client is not
    // part of the measured time.
    bool OnReceive(std::uint32_t, const std::uint8_t*, std::uint32_t length) override
    {
        m_nBytes += length;
        return true;
    }
    void OnSessionTerminated(const char*, const char*) override {}
    void OnPlayerJoined(std::uint32_t) override {}
    void OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }
    std::uint64_t m_nBytes = 0;
};

// Serves the host and all clients from this one thread, since a join needs both ends polled. The
// condition is tested before the deadline, so a state reached at the last moment still counts;
// after 60 seconds the answer is false.
bool PollUntil(CLayerHolder& host, std::vector<std::unique_ptr<CNetSession>>& clients, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        host.GetNetSession()->Poll();
        for (auto& client : clients) client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs in stages that depend on each other: host, connect the clients, have them admitted, switch
// to the network state, send one full frame, and only then measure. A failed host or join skips
// the benchmark with an error.
void BM_HostFrameOfFourClients(benchmark::State& state)
{
    // The process id spreads parallel runs over ports 20000 to 29999: process 123456 gets 20000 +
    // 3456 = 23456.
    CDirectPlay8Session::SetPort(static_cast<std::uint16_t>(20000 + getpid() % 10000));
    CTestLayerHolder host(800, 600);
    CGameSessionCallbacks& callbacks = host.GetSessionCallbacks();
    setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2", 1);
    CPlayerOptions hostPlayer;
    hostPlayer.m_Name = "Host";
    SHostSettings settings;
    if (!host.GetNetSession()->PrepareObjects(true, nullptr) || !host.GetNetSession()->Host(hostPlayer, settings)) {
        state.SkipWithError("cannot host on loopback");
        return;
    }
    // Declared before the sessions that are created with them, so that on every return the
    // sessions are destroyed first and never outlive their callbacks.
    CQuietClient quiet[kClients];
    std::vector<std::unique_ptr<CNetSession>> clients;
    std::vector<std::unique_ptr<CMessageBlock>> controls;
    for (std::uint32_t i = 0; i < kClients; ++i) {
        // Each client takes a loopback address of its own, set before its session is created and
        // connected.
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", ("127.0.0." + std::to_string(3 + i)).c_str(), 1);
        clients.emplace_back(CreateNetSession(quiet[i]));
        CPlayerOptions guest;
        guest.m_Name = "Guest";
        if (!clients.back()->PrepareObjects(false, nullptr) || !clients.back()->Connect("127.0.0.2", nullptr, guest)) {
            state.SkipWithError("cannot join on loopback");
            return;
        }
        controls.push_back(std::make_unique<CMessageBlock>());
        controls.back()->BuildReaderList(1);
    }
    unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
    // The host counts as a player, so four clients make five.
    if (!PollUntil(host, clients, [&] { return callbacks.GetPlayerCount() == kClients + 1; })) {
        state.SkipWithError("the clients did not join");
        return;
    }
    // Every client passes the join checks.
    for (std::uint32_t i = 0; i < kClients; ++i) {
        // Sent once per client through its own session. Host and clients run in one program, so
        // the build number sent is also the host's.
        CMessageBlock& block = *controls[i];
        block.BeginBlock(CClientOptionsToServerBlockReader::Get(), 0);
        block.WriteString("Guest");
        block.WriteU32(0);
        block.WriteU32(0);
        block.WriteBool(false);
        block.WriteU32(GetBuildNumber());
        block.WriteString("");
        clients[i]->SendAndReset(0, block);
    }
    PollUntil(host, clients, [&] {
        for (std::uint32_t i = 1; i <= kClients; ++i)
            if (!callbacks.GetConnection(i)->m_bAdmitted) return false;
        return true;
    });

    // Must precede the first frame: outside a network game GetDataForWriting would hand out
    // baseline 0 and SendChanges would open no message block, so nothing would be sent.
    SetGameNetworkState(true, true);
    std::vector<std::unique_ptr<CSyncedToClientDataPackage>> packages;
    for (std::uint32_t i = 0; i < kObjects; ++i) packages.push_back(std::make_unique<CSyncedToClientDataPackage>());
    // The same controls go out every frame, which keeps the clients' share of the traffic
    // constant.
    CBitSet pad(7);
    pad.SetBit(1);
    std::int32_t frame = 0;
    std::uint64_t sentBytes = 0, wholeBytes = 0, frames = 0;
    CMessageBlock whole;
    whole.BuildReaderList(2);
    CMessageBlock plain;
    plain.BuildReaderList(2);

    auto hostFrame = [&] {
        // Advanced first, so the changing objects always differ from the baseline of the frame
        // before.
        ++frame;
        for (std::uint32_t i = 0; i < kClients; ++i) {
            CClientConfigControlBlockReader::Get().Send(*controls[i], pad, 0.25f, -0.5f, false, false);
            clients[i]->SendAndReset(0, *controls[i]);
        }
        host.GetNetSession()->Poll();
        // The data is filled again for each player because SendChanges empties it, so GetOrCreate
        // makes a new object each time.
        for (std::uint32_t player = 1; player <= kClients; ++player) {
            for (std::uint32_t object = 0; object < kObjects; ++object) {
                auto* data = static_cast<CBenchSyncedData*>(
                    packages[object]->GetDataForWriting().GetOrCreate(CBenchSyncedData::GetStaticClassInfo()));
                for (std::int32_t& value : data->m_nValues) value = static_cast<std::int32_t>(object);
                // Only the first of the four values changes. Per frame that is 5 of 400 values for
                // a player, or 20 of 1600 for all four.
                if (object < kChanging) data->m_nValues[0] = frame;
                packages[object]->SendChanges(player);
            }
            // Read before the flush, while the block still holds this player's changes.
            sentBytes += callbacks.GetServerToClientBlock(player)->GetSize();
            callbacks.FlushToClient(player);
        }
        // Clients take their messages within the frame, so arrivals do not pile up from one frame
        // to the next.
        for (auto& client : clients) client->Poll();
        ++frames;
    };
    // The same bytes per client, sent as they are.
    std::vector<std::uint8_t> filler;
    // The yardstick for hostFrame: the same polling and number of sends to clients, but without
    // building, comparing or writing any objects.
    auto plainFrame = [&] {
        for (std::uint32_t i = 0; i < kClients; ++i) clients[i]->SendAndReset(0, *controls[i]);
        host.GetNetSession()->Poll();
        // The average of the host frames so far: 4000 bytes over 10 frames and 4 clients give 100
        // each. Before any frame is counted, 64 is used, which also avoids a division by zero.
        const std::uint64_t perClient = frames ? sentBytes / frames / kClients : 64;
        filler.assign(perClient, 0x5A);
        for (std::uint32_t player = 1; player <= kClients; ++player) {
            plain.AppendBytes(filler.data(), static_cast<std::uint32_t>(filler.size()));
            host.GetNetSession()->SendAndReset(player, plain);
        }
        for (auto& client : clients) client->Poll();
    };
    hostFrame();  // the first frame sends every object whole to every player
    // Cleared so that the full first frame does not raise the average of the difference frames.
    sentBytes = 0;
    frames = 0;
    ReportSpeedRatio(state, "speed_ratio", hostFrame, plainFrame);

    // What sending every object whole takes per frame.
    for (std::uint32_t player = 1; player <= kClients; ++player)
        for (std::uint32_t object = 0; object < kObjects; ++object) {
            // A fresh array and a null baseline for every object leave nothing to compare with, so
            // all of it is written.
            CSyncedToClientDataArray array;
            auto* data = static_cast<CBenchSyncedData*>(array.AddNew(CBenchSyncedData::GetStaticClassInfo()));
            for (std::int32_t& value : data->m_nValues) value = static_cast<std::int32_t>(object);
            // The reader is looked up by name because its object is private to another source
            // file.
            whole.BeginBlock(*CFunctionBlockReader::Find("CSyncedToClientDataPackage::Client_ReciveDataChanges"), 0);
            // The index stands in for a package id; both are written as 32 bits, so the size is
            // the same.
            whole.WriteU32(object);
            array.WriteToMessage(whole, nullptr);
        }
    // Holds 4 x 100 = 400 blocks, one per player and object, and so compares with sentBytes, which
    // also sums over the four players.
    wholeBytes = whole.GetSize();
    const double perFrame = frames ? static_cast<double>(sentBytes) / frames : 0;
    state.counters["bytes_per_frame"] = perFrame;
    state.counters["whole_bytes_per_frame"] = static_cast<double>(wholeBytes);
    // A whole size of 40000 against 2000 bytes per frame gives 20; with nothing sent the ratio is
    // reported as 0.
    state.counters["bytes_saved_ratio"] = perFrame > 0 ? wholeBytes / perFrame : 0;
    // The network state is shared by the whole program, so it is put back before the benchmark
    // returns.
    SetGameNetworkState(false, true);
    for (auto& client : clients) client->Close();
    host.GetNetSession()->Close();
}
// The iteration count is fixed, so the library does not pick one from the measured time.
BENCHMARK(BM_HostFrameOfFourClients)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
