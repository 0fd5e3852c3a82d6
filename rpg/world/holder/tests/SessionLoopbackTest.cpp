// The session as the host of a network game over the DirectPlay transport on loopback, with a
// client session of the test's in the same process: what the client sends reaches the session's
// readers, and what the session writes for the client reaches it.

#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/holder/SessionNetwork.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/holder/tests/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kHostAddress[] = "127.0.0.12";
constexpr char kClientAddress[] = "127.0.0.13";

// Reads the blocks the client is sent with readers that note their names.
class CClientCallbacks : public CNetSessionCallbacks {
public:
    CClientCallbacks() : m_Request("CRequestSyncFromClientsBlockReader", 2, m_Log)
    {
        CBlockReader* readers[] = {&m_Request, &m_Notice, &m_StartGame};
        m_Incoming.BuildReaderList(2, readers, 3);
    }
    bool OnReceive(std::uint32_t, const std::uint8_t* data, std::uint32_t length) override
    {
        return ReadPeerMessage(m_Incoming, data, length);
    }
    void            OnSessionTerminated(const char*, const char*) override { m_bTerminated = true; }
    void            OnPlayerJoined(std::uint32_t) override {}
    void            OnPlayerLeft(std::uint32_t) override {}
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }

    class CNamedReader : public CBlockReader {
    public:
        CNamedReader(const char* name, std::uint32_t kind, std::vector<std::string>& log) : CBlockReader(name, kind), m_Log(log) {}
        void Read(CMessageBlock&) override { m_Log.emplace_back(GetName()); }

    private:
        std::vector<std::string>& m_Log;
    };

    // What a joining player is sent besides: the server's notices and the start-game information.
    class CSkippingReader : public CBlockReader {
    public:
        CSkippingReader(const char* name, bool startGame) : CBlockReader(name, 2), m_bStartGame(startGame) {}
        void Read(CMessageBlock& block) override
        {
            if (m_bStartGame) block.ReadListIndex(GetGameTypeTable());
            block.ReadCString();
            if (m_bStartGame) block.Skip(4);
            else block.ReadListIndex(*GetFontList());
        }

    private:
        bool m_bStartGame;
    };

    std::vector<std::string> m_Log;
    CNamedReader             m_Request;
    CSkippingReader          m_Notice{"CChatMessageFromServerBlockReader", false};
    CSkippingReader          m_StartGame{"CStartGameInfoBlockReader", true};
    CMessageBlock            m_Incoming;
    bool                     m_bTerminated = false;
};

// Runs frames of the session and polls the client until the condition holds or 60 s passed.
bool RunUntil(CLayerHolder& session, CNetSession& client, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        session.Update(1.0f / 30.0f);
        session.Draw();
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The address that the transport objects made next bind to; none again afterwards.
class CBindAddress {
public:
    ~CBindAddress() { unsetenv("DIRECTPLAY8_LOCAL_ADDRESS"); }
    void Set(const char* address) { setenv("DIRECTPLAY8_LOCAL_ADDRESS", address, 1); }
};

}  // namespace

TEST_F(SessionTest, AHostSessionTakesAClientsSyncAndAsksItToResynchronise)
{
    CDirectPlay8Session::SetPort(TestSessionPort());
    CNetSession& host = *m_session->GetNetSession();
    CBindAddress bind;
    bind.Set(kHostAddress);
    ASSERT_TRUE(host.PrepareObjects(true, nullptr));
    CPlayerOptions hostPlayer;
    hostPlayer.m_Name = "Host";
    SHostSettings settings;
    settings.m_ServerName = "Loopback";
    ASSERT_NE(host.Host(hostPlayer, settings), nullptr);

    bind.Set(kClientAddress);
    CClientCallbacks callbacks;
    std::unique_ptr<CNetSession> client(CreateNetSession(callbacks));
    ASSERT_TRUE(client->PrepareObjects(false, nullptr));
    CPlayerOptions guest;
    guest.m_Name = "Guest";
    ASSERT_NE(client->Connect(kHostAddress, nullptr, guest), nullptr);

    ASSERT_TRUE(RunUntil(*m_session, *client, [&] { return CLayerHolder::GetNumPlayers() == 2; }));

    // The client's options come first: the host reads nothing else of a player before them.
    CBlockReader* readers[] = {&CClientSyncBlockReader::Get(), &CClientOptionsToServerBlockReader::Get()};
    CMessageBlock toServer;
    toServer.BuildReaderList(1, readers, 2);
    toServer.BeginBlock(CClientOptionsToServerBlockReader::Get(), 0);
    toServer.WriteString("Guest");
    toServer.WriteU32(0);
    toServer.WriteU32(0);
    toServer.WriteBool(false);
    toServer.WriteU32(2993);
    toServer.WriteString("");
    toServer.BeginBlock(CClientSyncBlockReader::Get(), 0);
    client->SendAndReset(0, toServer);
    CGameConnection& guestRecord = *m_session->GetPlayerConnection(1);
    ASSERT_TRUE(RunUntil(*m_session, *client, [&] { return guestRecord.m_bReady; }));
    EXPECT_TRUE(guestRecord.m_bNeedsFullState);

    m_session->RequestFullStateForAll(0);
    EXPECT_TRUE(RunUntil(*m_session, *client, [&] { return !callbacks.m_Log.empty(); }));
    EXPECT_EQ(callbacks.m_Log, std::vector<std::string>{"CRequestSyncFromClientsBlockReader"});
    EXPECT_FALSE(callbacks.m_bTerminated);

    client->Close();
    host.Close();
}
