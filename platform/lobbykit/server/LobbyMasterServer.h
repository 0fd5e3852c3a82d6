#pragma once
// Our lobby server: one UDP socket on a loopback address that lists the games hosts report, asks
// hosts for their key values, passes NAT cookies on to hosts and pairs the two sides of each NAT
// negotiation. It trusts a request only when it is signed with the secret key of the game it
// names. It never sends anywhere but to the address a datagram came from (or, for a cookie, to a
// host that reported to it), and the winsock layer keeps all of it on loopback. Single-threaded:
// Poll does all the work.

#include "platform/lobbykit/internal/LobbyWire.h"
#include "platform/lobbykit/server/LobbyFilter.h"
#include "platform/lobbykit/server/LobbyServerOptions.h"
#include "platform/winsock/Winsock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class LobbyMasterServer {
public:
    static constexpr int kMaxGames = 4096;          // reported games kept at once
    static constexpr int kMaxNegotiations = 1024;   // NAT negotiations waiting at once
    static constexpr int kMaxLogons = 4096;         // nicks held at once; more log on without one
    static constexpr int kMaxGamesPerAddress = 64;  // reported games kept for one seen address
    static constexpr std::size_t kMaxAnswerBytes = 4096;   // key and value bytes kept of one answer
    static constexpr int kMaxReceivesPerPoll = 1024;       // datagrams one Poll reads at most

    explicit LobbyMasterServer(const LobbyServerOptions& options);
    ~LobbyMasterServer();
    LobbyMasterServer(const LobbyMasterServer&) = delete;
    LobbyMasterServer& operator=(const LobbyMasterServer&) = delete;

    // Binds the socket; false with the winsock error when it cannot.
    bool          Open(int& error);
    std::uint16_t Port() const { return m_Port; }
    // Waits up to `waitMs` for datagrams, answers those that came (at most kMaxReceivesPerPoll,
    // so that a flood cannot keep the caller from its clock; the rest wait in the socket for the
    // next Poll), and runs the timers.
    void          Poll(int waitMs);
    // Answers one datagram as if it came from `from` (the socket's receive path; tests and
    // benchmarks feed it directly).
    void          HandleDatagram(const std::uint8_t* bytes, int length, const sockaddr_in& from);
    // Where the server writes its report lines ("report <game> <address>:<port> key=value ...").
    void          SetLog(std::function<void(const std::string&)> log) { m_Log = std::move(log); }

private:
    struct Game {
        std::uint32_t              id = 0;
        std::string                title;
        std::uint32_t              address = 0;   // seen, host order
        std::uint16_t              port = 0;
        std::uint32_t              privateAddress = 0;
        std::uint16_t              privatePort = 0;
        std::vector<LobbyKeyValue> values;        // distinct keys, at most kMaxAnswerBytes
        bool                       answered = false;
        std::uint32_t              queryId = 0;
        std::chrono::steady_clock::time_point querySent;
        std::chrono::steady_clock::time_point lastHeartbeat;
        int                        pingMs = 9999;
    };
    // The peer that holds a nick: the kit socket it says hello from.
    struct Logon {
        sockaddr_in                           from = {};
        std::chrono::steady_clock::time_point lastHello;
    };
    struct Negotiation {
        sockaddr_in                           side[2] = {};   // a side's first registrant keeps it
        bool                                  present[2] = {false, false};
        std::chrono::steady_clock::time_point started;
    };

    const std::string* KeyOf(const std::string& title) const;
    void Send(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& to);
    void HandleRequest(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    void HandleHello(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    // `nick` is now held by the peer at `from`; an earlier holder elsewhere is told that its
    // logon ended.
    void LogOn(const std::string& nick, const sockaddr_in& from);
    // A listing reply holds the games that fit in one datagram; a game too big for what is left
    // is left out, so that no host can empty the listing for everyone.
    void HandleList(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from, bool update);
    // Writes one game of a listing reply with its pairs for `keys` (distinct names).
    void WriteListedGame(lobbywire::Writer& writer, const Game& game, const std::vector<std::string>& keys) const;
    void HandleSendCookie(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    void HandleHeartbeat(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    void HandleAnswer(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    void HandleNat(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from);
    void SendNatConnect(std::uint32_t cookie, int side, int result, const sockaddr_in& to, const sockaddr_in& partner);
    void ExpireNegotiations();
    void ExpireGames();
    void ExpireLogons();
    Game* FindGame(const std::string& title, std::uint32_t address, std::uint16_t port);
    int   GamesAt(std::uint32_t address) const;

    LobbyServerOptions                         m_Options;
    winsock::SOCKET                            m_Socket;
    std::uint16_t                              m_Port = 0;
    std::vector<Game>                          m_Games;
    std::uint32_t                              m_NextId = 1;
    std::map<std::uint32_t, Negotiation>       m_Negotiations;
    std::map<std::string, Logon>               m_Logons;
    std::function<void(const std::string&)>    m_Log;
    std::vector<std::uint8_t>                  m_Buffer;
    std::vector<std::uint8_t>                  m_Entry;   // one game of a listing reply
};
