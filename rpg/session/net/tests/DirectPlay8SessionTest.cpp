/*
 * Runs DirectPlay 8 sessions against each other over loopback addresses and checks what their
 * callbacks record. Host and clients are either sessions in processes of their own, set going by
 * bytes sent through pipes, or several sessions polled side by side in one process. The
 * BareServerTest cases put a plain DirectPlay server in the host's place, so that raw bytes and
 * raw disconnects can be sent to a joined client. Callbacks are created before the sessions that
 * report to them, and the sessions are polled while a test waits for a recorded event.
 */
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/tests/SessionTestKit.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

SHostSettings Settings(std::uint32_t maxPlayers)
{
    SHostSettings settings;
    settings.m_ServerName = "Test Hall";
    settings.m_nMaxPlayers = maxPlayers;
    return settings;
}

// A client session in a process of its own: once a byte arrives on `go`, joins from `address`
// and ends with 0 when `check` holds.
pid_t StartClientProcess(int go, const char* address, const std::function<bool(CNetSession&, CRecordingCallbacks&)>& check)
{
    // The closure runs in the child, so the plain setenv touches no other process, and the exit
    // code tells the parent which half failed: 21 when the session could not start or join, 22
    // when it joined but `check` was false, 0 otherwise.
    return ForkSessionChild(go, [&] {
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1);
        CRecordingCallbacks callbacks(2);
        std::unique_ptr<CNetSession> session(CreateNetSession(callbacks));
        int code = 0;
        if (!session->PrepareObjects(false, nullptr) || !session->Connect("127.0.0.2", nullptr, Player(address)))
            code = 21;
        else if (!check(*session, callbacks))
            code = 22;
        session->Close();
        return code;
    });
}

// The pipes that order the test's processes, closed on every path.
struct SPipe {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a constructor. When
    // pipe fails, fds keeps the -1 set below, since member initialisers run before the constructor
    // body, and the closes then merely fail with a bad descriptor.
    SPipe() { EXPECT_EQ(pipe(fds), 0); }
    ~SPipe() { close(fds[0]), close(fds[1]); }
    bool Signal() const { return write(fds[1], "g", 1) == 1; }
    int fds[2] = {-1, -1};
};

TEST(DirectPlay8Session, AHostTakesOneClientRefusesTheNextWhenFullAndSeesTheFirstLeave)
{
    // Each step waits for the one before it: the first client joins and is greeted, the second is
    // refused while the first is still there, and only then does the first leave.
    SPipe goFirst, goSecond, leaveFirst;
    // Both clients start before the host has any threads.
    CChildProcessGuard first(StartClientProcess(goFirst.fds[0], "127.0.0.3", [&](CNetSession& session, CRecordingCallbacks& callbacks) {
        // A text is recorded as the number and the string sent, joined by a colon: Send with 2993
        // and "hello, player" gives "2993:hello, player". One sender entry and no malformed count
        // show that exactly one message was delivered.
        const bool greeted = PollUntil({&session}, [&] { return !callbacks.m_Reader.m_Texts.empty(); }) &&
                             callbacks.m_Senders.size() == 1 && callbacks.m_Reader.m_Texts[0] == "2993:hello, player" &&
                             callbacks.m_nMalformed == 0;
        // Polls on until the parent allows the leave, so this client is still connected while the
        // second is refused; IsActive at the end shows that the refusal did not touch it.
        return greeted && PollUntil({&session}, [&] { return HasByte(leaveFirst.fds[0]); }) && session.IsActive();
    }));
    CChildProcessGuard second(StartClientProcess(goSecond.fds[0], "127.0.0.4", [](CNetSession& session, CRecordingCallbacks& callbacks) {
        // A full host refuses through the termination callback, not through Connect, which has
        // already returned a connection by then.
        return PollUntil({&session}, [&] { return !callbacks.m_Terminated.empty(); }) &&
               callbacks.m_Terminated[0] == "server full|the server is full." && !session.IsActive();
    }));

    CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    CRecordingCallbacks callbacks(1);
    std::unique_ptr<CNetSession> host(CreateNetSession(callbacks));
    ASSERT_TRUE(host->PrepareObjects(true, nullptr));
    ASSERT_NE(host->Host(Player("Host"), Settings(2)), nullptr);
    EXPECT_TRUE(host->IsHost() && host->IsActive());

    ASSERT_TRUE(goFirst.Signal());
    ASSERT_TRUE(PollUntil({host.get()}, [&] { return !callbacks.m_Joined.empty(); }));
    EXPECT_STREQ(host->GetConnection(1)->GetPlayerOptions().m_Name.GetCString(), "127.0.0.3");
    EXPECT_EQ(host->GetPlayerAddress(1), 0x0300007Fu);  // 127.0.0.3 as it stands in memory
    CTextSender sender;
    sender.Send(*host, 1, 2993, "hello, player");

    ASSERT_TRUE(goSecond.Signal());
    EXPECT_EQ(second.Wait(std::chrono::seconds(120), [&] { host->Poll(); }), 0);
    ASSERT_TRUE(leaveFirst.Signal());
    EXPECT_EQ(first.Wait(std::chrono::seconds(120), [&] { host->Poll(); }), 0);
    // The child may have exited before the host has seen the disconnect, so the leave is waited
    // for rather than checked at once.
    EXPECT_TRUE(PollUntil({host.get()}, [&] { return !callbacks.m_Left.empty(); }));
    // Just player 1 in both lists: the refused client was never reported as joined or as left. The
    // one remaining connection is the host's own.
    EXPECT_EQ(callbacks.m_Joined, std::vector<std::uint32_t>{1});
    EXPECT_EQ(callbacks.m_Left, std::vector<std::uint32_t>{1});
    EXPECT_EQ(host->GetConnectionCount(), 1u);
}

// A bare DirectPlay server in the session's place, for what a well-behaved host never sends.
class BareServerTest : public ::testing::Test {
protected:
    // The server's address as a DirectPlay URL, at this process's session port.
    static std::string HostUrl()
    {
        return "x-directplay:/hostname=127.0.0.2;port=" + std::to_string(CDirectPlay8Session::GetPort());
    }

    // The context given to a connecting client comes back with its CREATE_PLAYER message. A player
    // created without one is passed over, so m_nPlayer takes the id of a client that came through
    // INDICATE_CONNECT.
    static HRESULT Handle(void* context, DWORD id, void* message)
    {
        auto& test = *static_cast<BareServerTest*>(context);
        if (id == DPN_MSGID_CREATE_PLAYER && static_cast<DPNMSG_CREATE_PLAYER*>(message)->pvPlayerContext)
            test.m_nPlayer = static_cast<DPNMSG_CREATE_PLAYER*>(message)->dpnidPlayer;
        if (id == DPN_MSGID_INDICATE_CONNECT)
            static_cast<DPNMSG_INDICATE_CONNECT*>(message)->pvPlayerContext = &test;
        return DPN_OK;
    }

    void SetUp() override
    {
        CoInitialize(nullptr);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectPlay8Server, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Server,
                                   reinterpret_cast<void**>(&m_pServer)), S_OK);
        m_pServer->Initialize(this, Handle, 0);
        IDirectPlay8Address* device = nullptr;
        CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                         reinterpret_cast<void**>(&device));
        ASSERT_EQ(device->BuildFromURLA(HostUrl().c_str()), DPN_OK);
        DPN_APPLICATION_DESC description{};
        description.dwSize = sizeof description;
        description.guidApplication = CDirectPlay8Session::kApplicationGuid;
        ASSERT_EQ(m_pServer->Host(&description, &device, 1, nullptr, 0), DPN_OK);
        device->Release();
    }
    void TearDown() override
    {
        m_pServer->Close(0);
        m_pServer->Release();
        CoUninitialize();
    }

    void SendRaw(const void* data, DWORD size)
    {
        DPN_BUFFER_DESC buffer{size, static_cast<BYTE*>(const_cast<void*>(data))};
        // Guaranteed messages arrive in the order they were sent, which the tests need: the
        // opening text has to come before the bytes that are to be read as blocks.
        m_pServer->SendTo(m_nPlayer, &buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED);
    }

    // A client session from 127.0.0.3 joined to the bare server.
    CNetSession* Join(CRecordingCallbacks& callbacks, const char* hostText)
    {
        CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3");
        CNetSession* session = CreateNetSession(callbacks);
        EXPECT_TRUE(session->PrepareObjects(false, nullptr));
        EXPECT_NE(session->Connect(hostText, nullptr, Player("Guest")), nullptr);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The player id arrives through Handle on another thread, hence the atomic and the sleep.
        // After 60 s the session is returned with m_nPlayer still 0; the caller owns and deletes
        // it either way.
        while (m_nPlayer == 0 && std::chrono::steady_clock::now() < limit)
            usleep(1000);
        return session;
    }

    IDirectPlay8Server* m_pServer = nullptr;
    std::atomic<DPNID>  m_nPlayer{0};
};

TEST_F(BareServerTest, TheClientIgnoresEverythingBeforeTheOpeningTextAndNeverPassesItOn)
{
    CRecordingCallbacks callbacks(2);
    CNetSession* session = Join(callbacks, "127.0.0.2");
    ASSERT_NE(m_nPlayer.load(), 0u);
    std::string almost = CDirectPlay8Session::kOpeningText;
    // Each rejected message misses the opening text in one way: other bytes, the right length with
    // one bit of the first letter flipped, then the right letters with 39 bytes instead of 40. The
    // full 40 bytes open the session to the block that follows.
    almost[0] ^= 1;
    SendRaw("\x01\x02 not for the game", 20);
    SendRaw(almost.c_str(), 40);
    SendRaw(CDirectPlay8Session::kOpeningText, 39);  // without its terminating 0
    SendRaw(CDirectPlay8Session::kOpeningText, 40);
    CMessageBlock block;
    CBlockReader* readers[] = {&callbacks.m_Reader};
    block.BuildReaderList(0, readers, 1);
    block.BeginBlock(callbacks.m_Reader, 0);
    block.WriteU32(7);
    block.WriteString("first real block");
    SendRaw(block.GetData(), block.GetSize());
    ASSERT_TRUE(PollUntil({session}, [&] { return !callbacks.m_Senders.empty(); }));
    EXPECT_EQ(callbacks.m_Senders, std::vector<std::uint32_t>{0});
    EXPECT_EQ(callbacks.m_Reader.m_Texts, std::vector<std::string>{"7:first real block"});
    delete session;
}

TEST_F(BareServerTest, AMalformedMessageFromTheServerEndsTheSessionNotTheProcess)
{
    CRecordingCallbacks callbacks(2);
    CNetSession* session = Join(callbacks, HostUrl().c_str());
    // The opening text goes first, as without it the bytes below would be dropped unread instead
    // of ending the session.
    SendRaw(CDirectPlay8Session::kOpeningText, 40);
    const std::uint8_t unknownReader[] = {1, 0, 0, 0, 'N', 'o', 'b', 'o', 'd', 'y', 0};
    SendRaw(unknownReader, sizeof unknownReader);
    ASSERT_TRUE(PollUntil({session}, [&] { return !callbacks.m_Terminated.empty(); }));
    EXPECT_EQ(callbacks.m_nMalformed, 1);
    EXPECT_EQ(callbacks.m_Terminated[0], "network error|Received an improperly formatted message from the server.");
    EXPECT_FALSE(session->IsActive());
    delete session;
}

TEST_F(BareServerTest, TheTerminateTextSplitsAtItsFirstSemicolonIntoTitleAndMessage)
{
    const struct {
        const char* data;
        const char* reported;
    } cases[] = {
        {"server full;the server is full.", "server full|the server is full."},
        {"no reason given", "|no reason given"},
        {"kicked;by the host; twice", "kicked|by the host; twice"},
    };
    for (const auto& c : cases) {
        // The rounds share one server, so the last round's id has to go; otherwise Join would
        // return at once with a player that is already gone.
        m_nPlayer = 0;
        CRecordingCallbacks callbacks(2);
        CNetSession* session = Join(callbacks, "127.0.0.2");
        // The length counts the terminating 0. No opening text was sent, so the reason has to be
        // reported even to a client still waiting for it.
        m_pServer->DestroyClient(m_nPlayer, c.data, static_cast<DWORD>(std::strlen(c.data) + 1), 0);
        EXPECT_TRUE(PollUntil({session}, [&] { return !callbacks.m_Terminated.empty(); }));
        EXPECT_EQ(callbacks.m_Terminated, std::vector<std::string>{c.reported}) << c.data;
        delete session;
    }
}

TEST(DirectPlay8Session, AClientSendingAMalformedMessageIsDroppedAndTheHostGoesOn)
{
    CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    CRecordingCallbacks hostCallbacks(1);
    CNetSession* host = CreateNetSession(hostCallbacks);
    ASSERT_TRUE(host->PrepareObjects(true, nullptr));
    ASSERT_NE(host->Host(Player("Host"), Settings(5)), nullptr);

    CRecordingCallbacks guestCallbacks(2), enumerating(2);
    CNetSession* guest = CreateNetSession(guestCallbacks);
    CNetSession* lookout = CreateNetSession(enumerating);
    SFoundHost* found = nullptr;
    ASSERT_TRUE(lookout->PrepareObjects(false, nullptr));
    found = lookout->EnumHosts(found);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->m_Name.GetCString(), "Test Hall");
    ASSERT_TRUE(guest->PrepareObjects(false, nullptr));
    ASSERT_NE(guest->Connect(nullptr, found, Player("Guest")), nullptr);
    FreeFoundHosts(found);
    ASSERT_TRUE(PollUntil({host}, [&] { return hostCallbacks.m_Joined.size() == 1; }));

    CTextSender sender;
    sender.Send(*guest, 0, 1, "a sound block");
    ASSERT_TRUE(PollUntil({host, guest}, [&] { return hostCallbacks.m_Reader.m_Texts.size() == 1; }));
    CMessageBlock cut;
    cut.WriteU8(0);  // names the reader already known on this stream, then nothing: cut short
    guest->Send(0, cut);
    sender.Send(*guest, 0, 2, "never read: its sender was dropped");
    ASSERT_TRUE(PollUntil({host, guest}, [&] { return !guestCallbacks.m_Terminated.empty(); }));
    EXPECT_EQ(guestCallbacks.m_Terminated[0],
              "network error|The server received an improperly formatted message from your computer.");
    ASSERT_TRUE(PollUntil({host}, [&] { return hostCallbacks.m_Left.size() == 1; }));
    EXPECT_EQ(hostCallbacks.m_nMalformed, 1);
    // The cut-off block reached its reader before the cut showed; nothing after it did.
    const std::vector<std::string>& texts = hostCallbacks.m_Reader.m_Texts;
    // Only the front is compared, because the cut block may have left an entry of its own; a text
    // from the last message would begin with 2.
    EXPECT_EQ(texts.front(), "1:a sound block");
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t[0] == '2'; }), 0);
    EXPECT_TRUE(host->IsActive());
    delete guest;
    delete lookout;
    delete host;
}

// Host callbacks that, after reading the first text, let a second guest join and send: its
// messages come in while the host is in the middle of its frame's reading.
class CJoinWhileReadingCallbacks : public CRecordingCallbacks {
public:
    CJoinWhileReadingCallbacks() : CRecordingCallbacks(1) {}
    bool OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) override
    {
        const bool sound = CRecordingCallbacks::OnReceive(player, data, length);
        // The function is emptied before it is called, so the join runs once, after the first text
        // is recorded, and a later message finds nothing to run.
        if (m_JoinMeanwhile) std::exchange(m_JoinMeanwhile, nullptr)();
        return sound;
    }
    std::function<void()> m_JoinMeanwhile;
};

TEST(DirectPlay8Session, AGuestThatJoinsAndSendsWhileTheHostReadsHasEveryMessageRead)
{
    CScopedEnvironment bind("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2");
    CJoinWhileReadingCallbacks hostCallbacks;
    std::unique_ptr<CNetSession> host(CreateNetSession(hostCallbacks));
    ASSERT_TRUE(host->PrepareObjects(true, nullptr));
    ASSERT_NE(host->Host(Player("Host"), Settings(5)), nullptr);

    CRecordingCallbacks firstCallbacks(2), secondCallbacks(2);
    std::unique_ptr<CNetSession> first(CreateNetSession(firstCallbacks)), second(CreateNetSession(secondCallbacks));
    CTextSender fromFirst, fromSecond;
    // Runs inside the host's OnReceive, in the middle of the host's poll. A failed ASSERT here
    // leaves only the lambda, and the checks after the wait then show the missing texts.
    hostCallbacks.m_JoinMeanwhile = [&] {
        ASSERT_TRUE(second->PrepareObjects(false, nullptr));
        ASSERT_NE(second->Connect("127.0.0.2", nullptr, Player("Second")), nullptr);
        // The second message reads only on the stream that the first one opened.
        fromSecond.Send(*second, 0, 1, "opens the second guest's stream");
        fromSecond.Send(*second, 0, 2, "read on it");
        // A moment for the host's network thread to queue them behind the text being read; the
        // test holds however long that takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    ASSERT_TRUE(first->PrepareObjects(false, nullptr));
    ASSERT_NE(first->Connect("127.0.0.2", nullptr, Player("First")), nullptr);
    fromFirst.Send(*first, 0, 1, "from the first guest");
    // A malformed message ends the wait too, so a broken stream fails at the checks below at once
    // instead of after the time limit.
    ASSERT_TRUE(PollUntil({host.get(), first.get(), second.get()}, [&] {
        return hostCallbacks.m_Reader.m_Texts.size() >= 3 || hostCallbacks.m_nMalformed > 0;
    }));
    EXPECT_EQ(hostCallbacks.m_Reader.m_Texts, (std::vector<std::string>{"1:from the first guest", "1:opens the second guest's stream", "2:read on it"}));
    EXPECT_EQ(hostCallbacks.m_nMalformed, 0);
    EXPECT_EQ(hostCallbacks.m_Joined, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(secondCallbacks.m_Terminated.empty());
}

TEST(DirectPlay8Session, DestroyingTheSessionUnlinksItOnlyFromItsOwnCallbacks)
{
    CRecordingCallbacks callbacks(2);
    CNetSession* first = CreateNetSession(callbacks);
    EXPECT_EQ(callbacks.GetSession(), first);
    CNetSession* second = CreateNetSession(callbacks);
    // The second session has taken over the link by now, so deleting the first must leave it
    // alone; deleting the second clears it.
    delete first;
    EXPECT_EQ(callbacks.GetSession(), second);
    EXPECT_EQ(second->GetConnectionCount(), 1u);
    EXPECT_TRUE(second->GetConnection(0)->m_bLocal);
    EXPECT_EQ(second->FindConnection(second->GetConnection(0)), 0);
    EXPECT_EQ(second->FindConnection(nullptr), -1);
    CMessageBlock empty;
    // Player 1 does not exist and the session was never prepared; the send has to return without
    // effect.
    second->Send(1, empty);
    delete second;
    EXPECT_EQ(callbacks.GetSession(), nullptr);
}

}  // namespace
