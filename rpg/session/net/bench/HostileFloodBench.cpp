// The frames of the side that a hostile peer floods, on loopback. A host runs its game frames
// (CLayerHolder::Update, which reads what arrived) while a client that passed the join checks
// sends one hostile message an iteration: 2,000 ready-to-spawn blocks, a 1 MiB chat line; or a
// new connection sends options with a 15 MiB password; or four connections join and never send
// their options until the admission time is over. A client game reads one message of its host
// holding 3,000 player-number calls. "worst_frame_ms" is the longest frame of the side under
// attack (the host's frames until it has read the message, or the client's read of it), and
// "worst_frame_cpu_ms" the most processor time the frame's thread took in one frame, which a busy
// machine does not inflate; a Release build keeps both under 50 ms.
#include "platform/win32/Backend.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "rpg/screens/frontend/VersionText.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/readers/ChatReaders.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr char  kHostAddress[] = "127.0.0.2";

// The time of a frame, in milliseconds: on the wall clock and in this thread's processor time.
class CFrameTimer {
public:
    void Start()
    {
        m_wall = std::chrono::steady_clock::now();
        m_cpu = ThreadCpuMs();
    }
    void Stop()
    {
        m_worstWallMs = std::max(m_worstWallMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall).count());
        m_worstCpuMs = std::max(m_worstCpuMs, ThreadCpuMs() - m_cpu);
    }
    void Report(benchmark::State& state) const
    {
        state.counters["worst_frame_ms"] = m_worstWallMs;
        state.counters["worst_frame_cpu_ms"] = m_worstCpuMs;
    }

private:
    static double ThreadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    std::chrono::steady_clock::time_point m_wall;
    double                                m_cpu = 0, m_worstWallMs = 0, m_worstCpuMs = 0;
};
constexpr float kFrameSeconds = 1.0f / 30.0f;

// A client that takes whatever arrives.
class CQuietClient : public CNetSessionCallbacks {
public:
    bool OnReceive(std::uint32_t, const std::uint8_t*, std::uint32_t) override { return true; }
    void OnSessionTerminated(const char*, const char*) override { m_bEnded = true; }
    void OnPlayerJoined(std::uint32_t) override {}
    void OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }
    bool m_bEnded = false;
};

// A connection of a quiet client from the address, with its stream to the host.
struct SHostileClient {
    CQuietClient                 callbacks;
    std::unique_ptr<CNetSession> session;
    CMessageBlock                toServer;

    explicit SHostileClient(const char* address)
    {
        // The connection binds the address as it connects: the host counts waiting joins per
        // address, so each client must come from the address it was given.
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
        session.reset(CreateNetSession(callbacks));
        toServer.BuildReaderList(1);
        CPlayerOptions guest;
        guest.m_Name = "Guest";
        if (!session->PrepareObjects(false, nullptr) || !session->Connect(kHostAddress, nullptr, guest)) session.reset();
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
    }
    ~SHostileClient()
    {
        if (session) session->Close();
    }

    void SendOptions(const std::string& password)
    {
        toServer.BeginBlock(CClientOptionsToServerBlockReader::Get(), 0);
        toServer.WriteString("Guest");
        toServer.WriteU32(0);
        toServer.WriteU32(0);
        toServer.WriteBool(false);
        toServer.WriteU32(GetBuildNumber());
        toServer.WriteString(password.c_str());
        session->SendAndReset(0, toServer);
    }
};

// A game hosting on loopback from its own folder, with what makes its frames.
class CHostBench {
public:
    explicit CHostBench(benchmark::State& state) : m_state(state)
    {
        // The game's clock is the back end's virtual one, which a sleep moves at once (an empty
        // script keeps it from waiting in real time too): the admission wait costs no real time.
        SelectBackend("headless");
        LoadHeadlessScript("", nullptr);
        CDirectPlay8Session::SetPort(static_cast<std::uint16_t>(20000 + getpid() % 10000));
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", kHostAddress, 1);
        CPlayerOptions host;
        host.m_Name = "Host";
        m_bHosting = m_game.GetNetSession()->PrepareObjects(true, nullptr) && m_game.GetNetSession()->Host(host, SHostSettings{});
        unsetenv("DIRECTPLAY8_LOCAL_ADDRESS");
        if (!m_bHosting) state.SkipWithError("cannot host on loopback");
    }
    ~CHostBench() { m_game.GetNetSession()->Close(); }

    bool             IsHosting() const { return m_bHosting; }
    CLayerHolder&    Game() { return m_game; }
    CGameSessionCallbacks& Callbacks() { return m_game.GetSessionCallbacks(); }

    // Runs the host's frames, and polls the clients, until the condition holds; false after 60 s.
    // Times the host's frames when `timed`.
    bool RunUntil(const std::function<bool()>& done, const std::vector<SHostileClient*>& clients, bool timed)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            if (timed) m_timer.Start();
            m_game.Update(kFrameSeconds);
            if (timed) m_timer.Stop();
            for (SHostileClient* client : clients)
                if (client->session) client->session->Poll();
        }
        return true;
    }

    // A client that passed the join checks; null (and the benchmark skipped) when it cannot join.
    std::unique_ptr<SHostileClient> AdmittedClient(const char* address)
    {
        auto client = std::make_unique<SHostileClient>(address);
        const std::uint32_t before = Callbacks().GetPlayerCount();
        if (!client->session || !RunUntil([&] { return Callbacks().GetPlayerCount() == before + 1; }, {client.get()}, false)) {
            m_state.SkipWithError("the client did not join");
            return nullptr;
        }
        CGameConnection* record = Callbacks().GetConnection(before);
        client->SendOptions("");
        if (!RunUntil([&] { return record->m_bAdmitted; }, {client.get()}, false)) {
            m_state.SkipWithError("the client was not admitted");
            return nullptr;
        }
        return client;
    }

    // Sends the message and times the host's frames until it has read it.
    void Flood(SHostileClient& client, std::uint32_t player, CMessageBlock& message)
    {
        const std::uint64_t read = Callbacks().GetClientToServerBlock(player)->GetTotalBytes() + message.GetSize();
        client.session->SendAndReset(0, message);
        if (!RunUntil([&] { return Callbacks().GetClientToServerBlock(player)->GetTotalBytes() >= read; }, {&client}, true))
            m_state.SkipWithError("the host did not read the flood");
    }

    void Report() { m_timer.Report(m_state); }

private:
    benchmark::State& m_state;
    CTestLayerHolder  m_game{800, 600};
    bool              m_bHosting = false;
    CFrameTimer       m_timer;
};

// Runs the benchmark in a folder of its own (the host's and the client's "Servers.txt").
class CScratchFolder {
public:
    CScratchFolder()
    {
        char pattern[] = "/tmp/rpg-flood-bench-XXXXXX";
        if (mkdtemp(pattern)) m_path = pattern;
        m_previous = std::filesystem::current_path();
        if (!m_path.empty()) std::filesystem::current_path(m_path);
    }
    ~CScratchFolder()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_path, m_previous;
};

void BM_HostFrameUnderReadyToSpawnFlood(benchmark::State& state)
{
    CScratchFolder folder;
    CHostBench host(state);
    if (!host.IsHosting()) return;
    std::unique_ptr<SHostileClient> client = host.AdmittedClient("127.0.0.3");
    if (!client) return;
    for (auto _ : state) {
        // Each block claims a number this host never handed out, with no character file.
        for (std::uint32_t i = 0; i < 2000; ++i) CClientReadyToSpawnBlockReader::Get().Send(client->toServer, 12345);
        host.Flood(*client, 1, client->toServer);
    }
    host.Report();
}
BENCHMARK(BM_HostFrameUnderReadyToSpawnFlood)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_HostFrameUnderOneMebibyteChatLine(benchmark::State& state)
{
    CScratchFolder folder;
    CHostBench host(state);
    if (!host.IsHosting()) return;
    std::unique_ptr<SHostileClient> client = host.AdmittedClient("127.0.0.3");
    if (!client) return;
    const std::string line(1u << 20, 'w');
    for (auto _ : state) {
        CChatMessageFromClientBlockReader::Get().Send(client->toServer, line.c_str());
        host.Flood(*client, 1, client->toServer);
    }
    host.Report();
}
BENCHMARK(BM_HostFrameUnderOneMebibyteChatLine)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_HostFrameUnderFifteenMebibytePassword(benchmark::State& state)
{
    CScratchFolder folder;
    CHostBench host(state);
    if (!host.IsHosting()) return;
    const std::string password(15u << 20, 'p');
    for (auto _ : state) {
        SHostileClient client("127.0.0.3");
        if (!client.session || !host.RunUntil([&] { return host.Callbacks().GetPlayerCount() == 2; }, {&client}, false)) {
            state.SkipWithError("the client did not join");
            return;
        }
        client.SendOptions(password);
        if (!host.RunUntil([&] { return host.Callbacks().GetPlayerCount() == 1; }, {&client}, true)) {
            state.SkipWithError("the client was not refused");
            return;
        }
    }
    host.Report();
}
BENCHMARK(BM_HostFrameUnderFifteenMebibytePassword)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_HostFrameWhileFourJoinsNeverSendTheirOptions(benchmark::State& state)
{
    CScratchFolder folder;
    CHostBench host(state);
    if (!host.IsHosting()) return;
    for (auto _ : state) {
        std::vector<std::unique_ptr<SHostileClient>> clients;
        std::vector<SHostileClient*> polled;
        for (const char* address : {"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}) {
            clients.push_back(std::make_unique<SHostileClient>(address));
            polled.push_back(clients.back().get());
        }
        if (!host.RunUntil([&] { return host.Callbacks().GetPlayerCount() == 5; }, polled, true)) {
            state.SkipWithError("the connections did not join");
            return;
        }
        Sleep(CDirectPlay8Session::kAdmissionLimitMs + 1);  // the game's clock: virtual without a display
        if (!host.RunUntil([&] { return host.Callbacks().GetPlayerCount() == 1; }, polled, true)) {
            state.SkipWithError("the connections were not dropped");
            return;
        }
    }
    host.Report();
}
BENCHMARK(BM_HostFrameWhileFourJoinsNeverSendTheirOptions)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ClientReadOfPlayerNumberFlood(benchmark::State& state)
{
    CScratchFolder folder;
    CTestLayerHolder client(800, 600);
    CGameSessionCallbacks& callbacks = client.GetSessionCallbacks();
    callbacks.GetConnection(0)->m_nJoinedServerId = 77;  // the server of the join
    CMessageBlock flood;
    flood.BuildReaderList(2);
    const CBlockReader& call = *CFunctionBlockReader::Find("Client_RecieveClientPlayerID");
    for (std::uint32_t i = 0; i < 3000; ++i) {
        flood.BeginBlock(call, 0);
        flood.WriteU32(i % 2 ? 77 : 1000 + i);
        flood.WriteU32(500 + i);
    }
    CGameConnection& server = *callbacks.GetConnection(0);
    CFrameTimer timer;
    for (auto _ : state) {
        // Each iteration a join of its own: a fresh stream, and the join's steps open again.
        callbacks.GetServerToClientBlock(0)->ResetListTables();
        server.m_bNumberTaken = false;
        timer.Start();
        if (!callbacks.OnReceive(0, flood.GetData(), flood.GetSize())) state.SkipWithError("the flood was refused");
        timer.Stop();
    }
    timer.Report(state);
    state.counters["store_bytes"] = static_cast<double>(std::filesystem::file_size("Servers.txt"));
}
BENCHMARK(BM_ClientReadOfPlayerNumberFlood)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
