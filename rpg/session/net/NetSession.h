#pragma once
// CNetSession
//
// The game's network session: made through the registered factory, it hosts or joins a game,
// sends message blocks to players and, once per frame from `Poll`, reports joins, leaves, a
// terminated session and received messages to its `CNetSessionCallbacks`. Players are the
// indexes of its connection array (see Connection.h).
//
// Contract: one session at a time; the session links itself into its callbacks and unlinks
// itself when destroyed (only when the callbacks still point to it). Main thread only; the
// transport's own threads never call the callbacks.

#include "rpg/session/net/Connection.h"
#include "rpg/session/net/hosting/HostSettings.h"

#include <cstdint>
#include <vector>

class CMessageBlock;
class CNetSession;
struct SServiceProvider;
struct SFoundHost;

// What the session reports to the game.
class CNetSessionCallbacks {
public:
    virtual ~CNetSessionCallbacks() = default;

    // Reads one message of the player; false when it is malformed, and the session then drops
    // that player (on a client: ends the session).
    virtual bool OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) = 0;
    virtual void OnSessionTerminated(const char* title, const char* message) = 0;
    virtual void OnSessionClosed() {}
    virtual void OnConnected() {}
    virtual void OnPlayerJoined(std::uint32_t player) = 0;
    // Before the player's connection is deleted.
    virtual void OnPlayerLeft(std::uint32_t player) = 0;
    // A new connection (null when memory runs out).
    virtual CNetConnection* CreateConnection(bool local) = 0;
    virtual CNetTeam*       CreateTeam() { return new CNetTeam; }
    // The game's own keys of the query answers (QueryAnswers.h); nothing here.
    virtual void AddBasicInfo(CStr&) {}
    virtual void AddInfo(CStr&) {}
    virtual void AddRules(CStr&) {}
    virtual void AddPlayersInfo(CStr&) {}

    CNetSession* GetSession() const { return m_pSession; }

private:
    friend class CNetSession;
    CNetSession* m_pSession = nullptr;  // borrowed: the session clears it as it ends
};

class CNetSession {
public:
    explicit CNetSession(CNetSessionCallbacks& callbacks);
    // Deletes every connection and team, last first.
    virtual ~CNetSession();
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    virtual void              ResetPlayers() = 0;
    // The local connection, or null.
    virtual CNetConnection*   Host(const CPlayerOptions& localPlayer, const SHostSettings& settings) = 0;
    // Joins the host named by the text (a session URL, a name or a dotted address), else the
    // found host; the server's connection, or null.
    virtual CNetConnection*   Connect(const char* hostText, const SFoundHost* found, const CPlayerOptions& localPlayer) = 0;
    virtual SServiceProvider* EnumServiceProviders() = 0;
    virtual bool              PrepareDevice(const SServiceProvider* provider) = 0;
    virtual bool              PrepareObjects(bool server, const SServiceProvider* provider) = 0;
    virtual bool              SelectServiceProvider(const char* name) = 0;
    // Prepends the hosts found to the list; the new head.
    virtual SFoundHost*       EnumHosts(SFoundHost* list) = 0;
    virtual void              Close() = 0;
    virtual bool              IsDirectPlayAvailable() = 0;
    virtual bool              IsHost() const = 0;
    virtual bool              IsActive() const = 0;
    virtual void              SendAndReset(std::uint32_t player, CMessageBlock& block);
    virtual void              Send(std::uint32_t player, CMessageBlock& block) = 0;
    virtual void              Poll() = 0;
    virtual void              KickPlayer(std::uint32_t player, const char* title, const char* text) = 0;
    // The player's IPv4 address as it stands in a socket address; 0 when unknown.
    virtual std::uint32_t     GetPlayerAddress(std::uint32_t player) = 0;
    // Round-trip time in milliseconds; 0 for the local connection.
    virtual std::uint32_t     GetPing(const CNetConnection& connection) = 0;

    // The answers to the lobby's status queries, appended to the text: the session's keys and
    // the game's (the callbacks').
    void GetBasicInfo(CStr& text);
    void GetInfo(CStr& text);
    void GetRules(CStr& text);
    void GetPlayersInfo(CStr& text);
    // "openplaying" while a hosted game is reported, "exiting" once it stops.
    void SetGameMode(const char* mode) { m_GameMode = mode; }

    CNetSessionCallbacks& GetCallbacks() const { return m_Callbacks; }
    // What the session hosts with, and the local player's record it joined or hosted with.
    const SHostSettings&  GetHostSettings() const { return m_HostSettings; }
    const CPlayerOptions& GetLocalPlayer() const { return m_LocalPlayer; }
    // The local player changed its options during the session.
    void                  SetLocalPlayer(const CPlayerOptions& player) { m_LocalPlayer = player; }
    // The connection's player index, or -1.
    int                   FindConnection(const CNetConnection* connection) const;
    std::uint32_t         GetConnectionCount() const { return static_cast<std::uint32_t>(m_Connections.size()); }
    CNetConnection*       GetConnection(std::uint32_t player) const
    {
        return player < m_Connections.size() ? m_Connections[player] : nullptr;
    }

protected:
    void DeleteConnections();
    // The host's addresses as DirectPlay URLs, for the basic answer; none here.
    virtual std::vector<CStr> GetHostAddressUrls() { return {}; }

    CNetSessionCallbacks&        m_Callbacks;
    SHostSettings                m_HostSettings;
    CPlayerOptions               m_LocalPlayer;
    std::vector<CNetConnection*> m_Connections;
    std::vector<CNetTeam*>       m_Teams;
    CStr                         m_GameMode;
};

using NetSessionFactory = CNetSession* (*)(CNetSessionCallbacks& callbacks);
// Answers the factory it replaces.
NetSessionFactory SetNetSessionFactory(NetSessionFactory factory);
CNetSession* CreateNetSession(CNetSessionCallbacks& callbacks);
