#pragma once
// A lobby server in the test's own process on a free loopback port, game sockets on chosen
// loopback addresses, and a pump that runs the server, the kit and the game sockets' receive
// paths until a condition holds (bounded; nothing waits on a clock to order events).

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/internal/LobbyWire.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"

#include <functional>
#include <memory>
#include <vector>

struct GameSocket {
    winsock::SOCKET socket = winsock::INVALID_SOCKET;
    std::uint16_t   port = 0;
    LobbyPeer*      peer = nullptr;   // whose queries arrive here (the host's)
    int             foreign = 0;      // datagrams that were neither queries nor NAT frames
};

class LobbyTestBed {
public:
    explicit LobbyTestBed(const LobbyServerOptions& options = {});
    ~LobbyTestBed();

    LobbyMasterServer& Server() { return *m_Server; }
    std::uint16_t      ServerPort() const { return m_Server->Port(); }
    // A UDP socket bound to 127.0.0.<host>:<free port>.
    GameSocket&        OpenGameSocket(int host);
    // A peer of `title` (default: the racing game's name and key) with these callbacks, logged on
    // under `nick` when one is given.
    LobbyPeer*         MakePeer(const LobbyCallbacks& callbacks, const char* title = "vlcar2pc",
                                const char* key = nullptr, const char* nick = nullptr);
    // Pumps until `done` answers true or 5000 rounds (each waits at most 1 ms for the server) have passed.
    bool               PumpUntil(const std::function<bool()>& done);
    void               Pump(int rounds);
    void               StopServer() { m_Server.reset(); }

    std::vector<std::string> reports;   // the server's report lines

private:
    void Round();

    std::unique_ptr<LobbyMasterServer>       m_Server;
    std::vector<std::unique_ptr<GameSocket>> m_Sockets;
    std::vector<LobbyPeer*>                  m_Peers;
};

sockaddr_in Loopback(int host, std::uint16_t port);
