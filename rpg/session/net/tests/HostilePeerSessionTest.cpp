// The game's session against hand-made peers and hosts that stop reading, stream or fall silent,
// each on this process's own loopback address. Every wait is bounded and ordered by events.
#include "platform/directplay8/tests/RawPeer.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/tests/SessionTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace dp8test;

const std::string g_Address = DottedAddress(ProcessAddress());

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

// A hosting session on this process's address.
CNetSession* HostSession(CRecordingCallbacks& callbacks)
{
    CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", g_Address.c_str());
    CNetSession* session = CreateNetSession(callbacks);
    SHostSettings settings;
    settings.m_ServerName = "Hostile Hall";
    settings.m_nMaxPlayers = 4;
    EXPECT_TRUE(session->PrepareObjects(true, nullptr));
    EXPECT_NE(session->Host(Player("Host"), settings), nullptr);
    return session;
}

// A peer from 127.0.0.3 that joins the host on this process's address.
void JoinByHand(RawPeer& peer, int receiveBuffer = 0)
{
    ASSERT_TRUE(peer.Connect(0x7F000003, ProcessAddress(), CDirectPlay8Session::GetPort(), receiveBuffer));
    ASSERT_TRUE(peer.Join(CDirectPlay8Session::kApplicationGuid, u"Hostile"));
}

// A hand-made host on this process's address that accepts one client and runs `act` on it.
class HandMadeHost {
public:
    explicit HandMadeHost(std::function<void(RawPeer&)> act)
        : m_Listener(Listen(ProcessAddress(), CDirectPlay8Session::GetPort())),
          m_Thread([this, act] {
              RawPeer peer(AcceptWithin(m_Listener, 10000));
              dp8::Frame connect;
              dp8::Bytes accept;
              dp8::AppendFrame(accept, dp8::FrameType::Accept, 2u);
              if (peer.ReadFrame(connect) && peer.SendAll(accept.data(), accept.size()))
                  act(peer);
          })
    {
    }
    ~HandMadeHost()
    {
        m_Thread.join();
        closesocket(m_Listener);
    }

private:
    dp8::WinsockUse m_Winsock;
    SOCKET          m_Listener;
    std::thread     m_Thread;
};

TEST(HostilePeerSession, APeerThatStopsReadingNeverHoldsUpTheHostsFrames)
{
    CRecordingCallbacks callbacks(1);
    CNetSession* host = HostSession(callbacks);
    RawPeer sleeper;
    JoinByHand(sleeper, 4096);
    ASSERT_TRUE(PollUntil({host}, [&] { return callbacks.m_Joined.size() == 1; }));
    std::atomic<bool> done{false};
    std::thread talking([&] { sleeper.PingUntil(done); });

    // Each frame sends the sleeper a guaranteed block of 256 KiB and polls; the sleeper never reads.
    const std::string text(256 * 1024, 'z');
    CTextSender sender;
    double worstMs = 0;
    std::uint32_t frames = 0;
    for (; frames < 400 && callbacks.m_Left.empty(); ++frames) {
        const auto start = std::chrono::steady_clock::now();
        sender.Send(*host, 1, frames, text.c_str());
        host->Poll();
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_TRUE(PollUntil({host}, [&] { return callbacks.m_Left.size() == 1; })) << "the sleeper is dropped once its queue is full";
    // What no socket holds went into the sleeper's queue at once, frame after frame.
    EXPECT_GE(frames * text.size(), 24u << 20);
    std::printf("frames sent to a peer that stopped reading: %u, the longest %.2f ms\n", frames, worstMs);
    done = true;
    talking.join();
    host->Close();
    delete host;
}

TEST(HostilePeerSession, AHostStreamingBeforeItsGreetingEndsTheSessionWithMemoryBounded)
{
    std::atomic<std::size_t> streamed{0};
    const long before = StatusKiB("VmRSS");
    ResetPeakMemory();
    CRecordingCallbacks callbacks(2);
    CNetSession* client = nullptr;
    {
        HandMadeHost host([&](RawPeer& peer) {
            // Frames of 1,000 bytes written in pieces that never end on a frame.
            dp8::Bytes frames;
            const std::vector<std::uint8_t> payload(1000, 0x33);
            for (int i = 0; i < 70; ++i)
                dp8::AppendFrame(frames, dp8::FrameType::Data, payload.data(), 1000);
            frames.resize(65521);
            while (streamed < (200u << 20) && peer.SendAll(frames.data(), frames.size(), 5000))
                streamed += frames.size();
        });
        client = CreateNetSession(callbacks);
        ASSERT_TRUE(client->PrepareObjects(false, nullptr));
        ASSERT_NE(client->Connect(g_Address.c_str(), nullptr, Player("Guest")), nullptr);
        EXPECT_TRUE(PollUntil({client}, [&] { return !callbacks.m_Terminated.empty(); }));
        EXPECT_FALSE(client->IsActive());
        delete client;
    }
    EXPECT_LT(streamed, 200u << 20) << "the client hung up";
    EXPECT_LT(StatusKiB("VmHWM") - before, 4096) << "KiB above the start";
}

TEST(HostilePeerSession, ASilentHostAndASilentPeerAreLostAsAnyConnection)
{
    CScopedEnvironment limit("DIRECTPLAY8_SILENCE_LIMIT_MS", "300");
    {
        CRecordingCallbacks callbacks(1);
        CNetSession* host = HostSession(callbacks);
        RawPeer quiet;
        JoinByHand(quiet);
        EXPECT_TRUE(PollUntil({host}, [&] { return callbacks.m_Joined.size() == 1 && callbacks.m_Left.size() == 1; }));
        host->Close();
        delete host;
    }
    std::atomic<bool> done{false};
    HandMadeHost silent([&](RawPeer&) {
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    CRecordingCallbacks callbacks(2);
    CNetSession* client = CreateNetSession(callbacks);
    ASSERT_TRUE(client->PrepareObjects(false, nullptr));
    ASSERT_NE(client->Connect(g_Address.c_str(), nullptr, Player("Guest")), nullptr);
    EXPECT_TRUE(PollUntil({client}, [&] { return !callbacks.m_Terminated.empty(); }));
    done = true;
    delete client;
}

}  // namespace
