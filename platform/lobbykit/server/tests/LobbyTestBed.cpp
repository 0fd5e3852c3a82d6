// The in-process lobby server and game sockets the lobby tests share.
#include "LobbyTestBed.h"

#include "platform/lobbykit/LobbyDefaultKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

sockaddr_in Loopback(int host, std::uint16_t port)
{
    sockaddr_in address = {};
    address.sin_family = winsock::AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000000u | std::uint32_t(host));
    address.sin_port = htons(port);
    return address;
}

LobbyTestBed::LobbyTestBed(const LobbyServerOptions& options)
{
    LobbyServerOptions chosen = options;
    chosen.port = 0;
    m_Server = std::make_unique<LobbyMasterServer>(chosen);
    int error = 0;
    EXPECT_TRUE(m_Server->Open(error)) << error;
    m_Server->SetLog([this](const std::string& line) { reports.push_back(line); });
    LobbyKitSetServer(0x7F000001, m_Server->Port());
    LobbyNatFreeNegotiations();
}

LobbyTestBed::~LobbyTestBed()
{
    LobbyNatFreeNegotiations();
    for (LobbyPeer* peer : m_Peers)
        LobbyShutdown(peer);
    for (auto& game : m_Sockets)
        closesocket(game->socket);
}

GameSocket& LobbyTestBed::OpenGameSocket(int host)
{
    auto game = std::make_unique<GameSocket>();
    game->socket = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    sockaddr_in address = Loopback(host, 0);
    int         length = sizeof address;
    winsock::u_long nonBlocking = 1;
    EXPECT_EQ(bind(game->socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ioctlsocket(game->socket, winsock::FIONBIO, &nonBlocking);
    getsockname(game->socket, reinterpret_cast<sockaddr*>(&address), &length);
    game->port = ntohs(address.sin_port);
    m_Sockets.push_back(std::move(game));
    return *m_Sockets.back();
}

LobbyPeer* LobbyTestBed::MakePeer(const LobbyCallbacks& callbacks, const char* title, const char* key, const char* nick)
{
    LobbyPeer* peer = LobbyInitialize(&callbacks);
    EXPECT_NE(peer, nullptr);
    if (nick) {
        EXPECT_TRUE(LobbySetNick(peer, nick));
    }
    if (!key)
        key = std::strcmp(title, "vlcar2pc") == 0 ? kLobbyDefaultKeyRacing : kLobbyDefaultKeyRpg;
    const bool none[3] = {false, false, false};
    EXPECT_TRUE(LobbySetTitle(peer, title, key, title, key, 554041623, 20, true, none, none));
    m_Peers.push_back(peer);
    return peer;
}

void LobbyTestBed::Round()
{
    if (m_Server)
        m_Server->Poll(1);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (LobbyPeer* peer : m_Peers)
        LobbyThink(peer);
    LobbyNatThink();
    std::uint8_t datagram[lobbywire::kMaxDatagram];
    for (std::size_t i = 0; i < m_Sockets.size(); ++i) {
        GameSocket* game = m_Sockets[i].get();
        for (;;) {
            sockaddr_in from = {};
            int         fromLength = sizeof from;
            const int   received = recvfrom(game->socket, reinterpret_cast<char*>(datagram), sizeof datagram, 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (received <= 0)
                break;
            const std::size_t size = std::size_t(received);
            if (lobbywire::StartsWith(datagram, size, lobbywire::kQueryMagic, 2))
                LobbyParseQuery(game->peer, datagram, received, &from);
            else if (lobbywire::StartsWith(datagram, size, lobbywire::kNatMagic, 6))
                LobbyNatProcessPacket(datagram, received, &from);
            else
                game->foreign += 1;
        }
    }
}

bool LobbyTestBed::PumpUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 5000; ++round) {
        if (done())
            return true;
        Round();
    }
    return done();
}

void LobbyTestBed::Pump(int rounds)
{
    for (int round = 0; round < rounds; ++round)
        Round();
}
