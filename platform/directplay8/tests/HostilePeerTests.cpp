// The stand-in under peers and hosts that flood, stop reading, stream, fall silent or open
// connections by the hundred. Each test waits on events with time limits; none depends on how
// fast the machine is.
#include "platform/directplay8/internal/Common.h"
#include "platform/directplay8/tests/DirectPlay8TestKit.h"
#include "platform/directplay8/tests/RawPeer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace dp8test;

constexpr std::uint32_t kHost = 0x7F000002;

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) { setenv(name, value, 1); }
    ~ScopedEnvironment() { unsetenv(m_Name.c_str()); }

private:
    std::string m_Name;
};

// Sends 1 MiB messages through `send` until the connection is reported lost (`lost`), at most
// twice the queue bound's worth; answers how many sends completed before the first that failed.
std::size_t FillUntilLost(Events& events, const std::function<void(const DPN_BUFFER_DESC&)>& send,
                          const std::function<bool()>& lost)
{
    std::vector<BYTE> block(1 << 20, 0x5A);
    const DPN_BUFFER_DESC buffer{static_cast<DWORD>(block.size()), block.data()};
    for (std::size_t i = 0; i < 2 * dp8::kMaxQueuedBytes / block.size(); ++i) {
        send(buffer);
        std::lock_guard<std::mutex> hold(events.lock);
        if (lost())
            break;
    }
    EXPECT_TRUE(events.WaitFor(lost));
    std::lock_guard<std::mutex> hold(events.lock);
    const auto failed = std::find_if(events.completions.begin(), events.completions.end(), [](HRESULT r) { return FAILED(r); });
    return static_cast<std::size_t>(failed - events.completions.begin());
}

TEST_F(DirectPlay8Test, APingFloodFromOnePeerLeavesAnotherPeersRoundTripAlone)
{
    RawPeer flooder;
    ASSERT_TRUE(flooder.Connect(0x7F000004, kHost, TestPort(), 4096));
    ASSERT_TRUE(flooder.Join(kApplication, u"Flood"));
    {
        std::lock_guard<std::mutex> hold(m_Host.lock);
        m_Host.echoThrough = m_pServer;
    }
    Events events;
    HRESULT result;
    IDirectPlay8Client* client = Join(events, "127.0.0.3", u"Steady", result);
    ASSERT_EQ(result, DPN_OK);

    // The flooder pings without end and never reads a pong, so the host's answers to it pile up.
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> flooded{0};
    std::thread flood([&] {
        dp8::Bytes burst;
        for (std::uint32_t i = 0; i < 8192; ++i)
            dp8::AppendFrame(burst, dp8::FrameType::Ping, i);
        while (!stop && flooded < (512u << 20) && flooder.SendAll(burst.data(), burst.size()))
            flooded += burst.size();
    });
    // The pongs fill the flooder's small window and the host's socket before the steady peer starts.
    while (flooded < (1u << 20) && events.terminated.empty())
        std::this_thread::yield();

    std::vector<double> trips;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Send(client, "echo " + std::to_string(i));
        ASSERT_TRUE(events.WaitFor([&] { return events.received.size() == std::size_t(i) + 1; }));
        trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    stop = true;
    flood.join();
    std::sort(trips.begin(), trips.end());
    std::printf("round trips during a ping flood of %zu MB: median %.2f ms, worst %.2f ms\n", flooded.load() >> 20,
                trips[trips.size() / 2], trips.back());
    std::lock_guard<std::mutex> hold(events.lock);
    EXPECT_TRUE(events.terminated.empty());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(events.received[std::size_t(i)], "echo " + std::to_string(i));
}

TEST_F(DirectPlay8Test, SendsToAPeerThatStopsReadingQueueUntilTheBoundDropsIt)
{
    RawPeer sleeper;
    ASSERT_TRUE(sleeper.Connect(0x7F000004, kHost, TestPort(), 4096));
    ASSERT_TRUE(sleeper.Join(kApplication, u"Asleep"));
    ASSERT_TRUE(m_Host.WaitFor([&] { return m_Host.created.size() == 1; }));
    const DPNID player = m_Host.created[0];
    std::atomic<bool> done{false};
    std::thread talking([&] { sleeper.PingUntil(done); });

    const std::size_t completed = FillUntilLost(
        m_Host, [&](const DPN_BUFFER_DESC& buffer) { m_pServer->SendTo(player, &buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED); },
        [&] { return !m_Host.destroyed.empty(); });
    // Every send before the bound went into the queue at once; none waited for the sleeper.
    EXPECT_GE(completed, dp8::kMaxQueuedBytes / (1 << 20) - 1);
    EXPECT_EQ(m_Host.destroyed[0], player);
    done = true;
    talking.join();

    // The host goes on with others.
    Events events;
    HRESULT result;
    Join(events, "127.0.0.3", u"After", result);
    EXPECT_EQ(result, DPN_OK);
}

// A hand-made host on this process's own address: accepts one client (with a receive buffer of
// that size when not 0) and runs `act` on it.
class HandMadeHost {
public:
    explicit HandMadeHost(std::function<void(RawPeer&)> act, int receiveBuffer = 0)
        : m_Listener(Listen(ProcessAddress(), TestPort()))
    {
        if (receiveBuffer)
            setsockopt(m_Listener, winsock::SOL_SOCKET, winsock::SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer),
                       sizeof receiveBuffer);
        m_Thread = std::thread([this, act] {
            RawPeer peer(AcceptWithin(m_Listener, 10000));
            if (peer.Socket() != winsock::INVALID_SOCKET)
                act(peer);
        });
    }
    ~HandMadeHost()
    {
        m_Thread.join();
        closesocket(m_Listener);
    }

    // Connects a client of `events` to it; the result of Connect.
    HRESULT Connect(IDirectPlay8Client*& client, Events& events)
    {
        client = Create<IDirectPlay8Client>(CLSID_DirectPlay8Client, IID_IDirectPlay8Client);
        client->Initialize(&events, Handle, 0);
        DPN_APPLICATION_DESC description{};
        description.dwSize = sizeof description;
        description.guidApplication = kApplication;
        IDirectPlay8Address* host = IpAddress(DottedAddress(ProcessAddress()).c_str(), TestPort());
        IDirectPlay8Address* device = IpAddress("127.0.0.3", 0);
        const HRESULT result = client->Connect(&description, host, device, nullptr, 0, nullptr, nullptr, DPNCONNECT_SYNC);
        host->Release();
        device->Release();
        return result;
    }

private:
    dp8::WinsockUse m_Winsock;
    SOCKET          m_Listener;
    std::thread     m_Thread;
};

// Reads the client's Connect frame and accepts it as player 2.
bool AcceptClient(RawPeer& peer)
{
    dp8::Frame frame;
    dp8::Bytes accept;
    dp8::AppendFrame(accept, dp8::FrameType::Accept, 2u);
    return peer.ReadFrame(frame) && frame.type == dp8::FrameType::Connect && peer.SendAll(accept.data(), accept.size());
}

TEST(DirectPlay8HostilePeers, SendsToAHostThatStopsReadingQueueUntilTheBoundEndsTheSession)
{
    CoInitialize(nullptr);
    std::atomic<bool> done{false};
    HandMadeHost host(
        [&](RawPeer& peer) {
            if (AcceptClient(peer))
                peer.PingUntil(done);  // never reads again
        },
        4096);
    Events events;
    IDirectPlay8Client* client = nullptr;
    ASSERT_EQ(host.Connect(client, events), DPN_OK);
    const std::size_t completed = FillUntilLost(
        events, [&](const DPN_BUFFER_DESC& buffer) { client->Send(&buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED); },
        [&] { return !events.terminated.empty(); });
    EXPECT_GE(completed, dp8::kMaxQueuedBytes / (1 << 20) - 1);
    done = true;
    client->Close(0);
    client->Release();
    CoUninitialize();
}

TEST(DirectPlay8HostilePeers, AHostStreamingBeforeItAnswersFailsTheConnectWithMemoryBounded)
{
    CoInitialize(nullptr);
    dp8::Bytes hugeFrame;  // a frame of the largest size, whose body never ends
    dp8::AppendFrame(hugeFrame, dp8::FrameType::Data, nullptr, 0);
    hugeFrame[0] = 0, hugeFrame[1] = 0, hugeFrame[2] = 0, hugeFrame[3] = 1;
    dp8::Bytes pings;
    for (std::uint32_t i = 0; i < 4096; ++i)
        dp8::AppendFrame(pings, dp8::FrameType::Ping, i);
    for (const dp8::Bytes* opening : {&hugeFrame, &pings}) {
        std::atomic<std::size_t> streamed{0};
        const long before = StatusKiB("VmRSS");
        ResetPeakMemory();
        {
            HandMadeHost host([&](RawPeer& peer) {
                std::vector<std::uint8_t> chunk(1 << 16, 0);
                if (!peer.SendAll(opening->data(), opening->size()))
                    return;
                for (std::size_t i = 0; streamed < (200u << 20); ++i) {
                    const dp8::Bytes& next = opening == &pings ? pings : chunk;
                    if (!peer.SendAll(next.data(), next.size(), 2000))
                        break;
                    streamed += next.size();
                }
            });
            Events events;
            IDirectPlay8Client* client = nullptr;
            EXPECT_NE(host.Connect(client, events), DPN_OK);
            client->Close(0);
            client->Release();
        }
        EXPECT_LT(streamed, 200u << 20) << "the client hung up";
        EXPECT_LT(StatusKiB("VmHWM") - before, 4096) << "KiB above the start";
    }
    CoUninitialize();
}

TEST(DirectPlay8HostilePeers, ASilentHostEndsTheSession)
{
    ScopedEnvironment limit("DIRECTPLAY8_SILENCE_LIMIT_MS", "300");
    CoInitialize(nullptr);
    std::atomic<bool> done{false};
    HandMadeHost host([&](RawPeer& peer) {
        if (AcceptClient(peer))
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    Events events;
    IDirectPlay8Client* client = nullptr;
    ASSERT_EQ(host.Connect(client, events), DPN_OK);
    EXPECT_TRUE(events.WaitFor([&] { return !events.terminated.empty(); }));
    done = true;
    client->Close(0);
    client->Release();
    CoUninitialize();
}

TEST(DirectPlay8HostilePeers, ASilentPeerIsDroppedEvenHalfWayThroughAFrame)
{
    ScopedEnvironment limit("DIRECTPLAY8_SILENCE_LIMIT_MS", "300");
    CoInitialize(nullptr);
    Events host;
    auto* server = Create<IDirectPlay8Server>(CLSID_DirectPlay8Server, IID_IDirectPlay8Server);
    ASSERT_EQ(server->Initialize(&host, Handle, 0), DPN_OK);
    IDirectPlay8Address* device = IpAddress(DottedAddress(ProcessAddress()).c_str(), TestPort());
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    ASSERT_EQ(server->Host(&description, &device, 1, nullptr, 0), DPN_OK);
    device->Release();

    for (bool partOfAFrame : {false, true}) {
        // The start of a 16 MiB frame goes with the Connect, so the peer is silent from its join on.
        dp8::Bytes started;
        if (partOfAFrame) {
            started.assign(1u << 20, 0);
            started[3] = 1, started[4] = std::uint8_t(dp8::FrameType::Data);
        }
        RawPeer peer;
        std::size_t joinedBefore = 0;
        host.WaitFor([&] { return joinedBefore = host.created.size(), true; });
        ASSERT_TRUE(peer.Connect(0x7F000003, ProcessAddress(), TestPort()));
        // On a busy machine the host may drop the silent peer, and reset its connection, before
        // the peer reads the acceptance: the host's own count says that the join happened.
        peer.Join(kApplication, u"Quiet", started);
        ASSERT_TRUE(host.WaitFor([&] { return host.created.size() == joinedBefore + 1; }));
        EXPECT_TRUE(host.WaitFor([&] { return host.created.size() == host.destroyed.size(); }));
        EXPECT_TRUE(peer.WaitForHangUp(10000));
    }
    server->Close(0);
    server->Release();
    CoUninitialize();
}

// Sends the frame one byte every 20 ms, never silent for the 300 ms limit, until the other side
// hangs up or 30 s have passed; true when it hung up.
bool Trickle(RawPeer& peer, const dp8::Bytes& frame)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (std::size_t at = 0; std::chrono::steady_clock::now() < limit; at = (at + 1) % frame.size()) {
        if (peer.HungUp() || !peer.SendAll(&frame[at], 1, 1000))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

dp8::Bytes KilobyteFrame()
{
    const std::vector<std::uint8_t> body(1024, 0x41);
    dp8::Bytes frame;
    dp8::AppendFrame(frame, dp8::FrameType::Data, body.data(), static_cast<std::uint32_t>(body.size()));
    return frame;
}

TEST(DirectPlay8HostilePeers, APeerOrAHostThatTricklesAFrameIsLostAsASilentOne)
{
    ScopedEnvironment limit("DIRECTPLAY8_SILENCE_LIMIT_MS", "300");
    CoInitialize(nullptr);
    {
        Events host;
        auto* server = Create<IDirectPlay8Server>(CLSID_DirectPlay8Server, IID_IDirectPlay8Server);
        ASSERT_EQ(server->Initialize(&host, Handle, 0), DPN_OK);
        IDirectPlay8Address* device = IpAddress(DottedAddress(ProcessAddress()).c_str(), TestPort());
        DPN_APPLICATION_DESC description{};
        description.dwSize = sizeof description;
        description.guidApplication = kApplication;
        ASSERT_EQ(server->Host(&description, &device, 1, nullptr, 0), DPN_OK);
        device->Release();
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(0x7F000003, ProcessAddress(), TestPort()));
        peer.Join(kApplication, u"Slow");
        EXPECT_TRUE(Trickle(peer, KilobyteFrame()));
        EXPECT_TRUE(host.WaitFor([&] { return host.created.size() == 1 && host.destroyed.size() == 1; }));
        server->Close(0);
        server->Release();
    }
    std::atomic<bool> hungUp{false};
    {
        HandMadeHost host([&](RawPeer& peer) {
            if (AcceptClient(peer))
                hungUp = Trickle(peer, KilobyteFrame());
        });
        Events events;
        IDirectPlay8Client* client = nullptr;
        ASSERT_EQ(host.Connect(client, events), DPN_OK);
        EXPECT_TRUE(events.WaitFor([&] { return !events.terminated.empty(); }));
        client->Close(0);
        client->Release();
    }
    EXPECT_TRUE(hungUp);
    CoUninitialize();
}

TEST_F(DirectPlay8Test, FiveHundredConnectionsFromOneAddressLeaveRoomForARealJoin)
{
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int i = 0; i < 500; ++i) {
        flood.push_back(std::make_unique<RawPeer>());
        flood.back()->Connect(0x7F000005, kHost, TestPort());
    }
    Events events;
    HRESULT result;
    Join(events, "127.0.0.3", u"Real", result);
    EXPECT_EQ(result, DPN_OK);
    // The host keeps a few of the flood's connections and hangs up on the rest.
    std::size_t open = 0;
    for (const auto& peer : flood)
        open += !peer->HungUp();
    EXPECT_LE(open, dp8::kMaxUnnamedPerAddress);
    std::lock_guard<std::mutex> hold(m_Host.lock);
    EXPECT_EQ(m_Host.created.size(), 1u);
}

TEST(DirectPlay8Wire, ConsumedBytesGoSoAPeersPendingBytesStayWithinAFrameAndAChunk)
{
    dp8::Bytes stream;
    std::vector<std::uint8_t> payload(1000, 7);
    for (int i = 0; i < 2000; ++i)
        dp8::AppendFrame(stream, dp8::FrameType::Data, payload.data(), static_cast<std::uint32_t>(payload.size()));
    dp8::FrameReader reader;
    dp8::Frame frame;
    std::size_t frames = 0, most = 0;
    for (std::size_t at = 0; at < stream.size(); at += 4093) {  // chunks never end on a frame
        reader.Feed(stream.data() + at, std::min<std::size_t>(4093, stream.size() - at), 0);
        most = std::max(most, reader.Pending());
        while (reader.Next(frame) == dp8::FrameReader::Result::Got)
            ++frames;
    }
    EXPECT_EQ(frames, 2000u);
    EXPECT_LE(most, 4093u + 1005u);

    // Before an answer, a side takes no frame larger than an answer.
    dp8::FrameReader answer;
    answer.SetLimit(dp8::kMaxAnswerBody);
    dp8::Bytes big;
    dp8::AppendFrame(big, dp8::FrameType::Data, payload.data(), 0);
    big[0] = std::uint8_t(dp8::kMaxAnswerBody + 1), big[1] = std::uint8_t((dp8::kMaxAnswerBody + 1) >> 8);
    answer.Feed(big.data(), big.size(), 0);
    EXPECT_EQ(answer.Next(frame), dp8::FrameReader::Result::Malformed);
}

}  // namespace
