#pragma once
// CGameSessionCallbacks and CKivSessionCallbacks
//
// The game's side of the network session. A received message is read at once, block by block,
// from the sender's stream: on a client everything comes from the server (player 0) and is read
// with the server-to-client readers; on the server what player i sends is read with the
// client-to-server readers. The player being read is the current sender, which readers of the
// server's side ask for. Outgoing blocks are written into each connection's block of the right
// direction and flushed per player. The callbacks are also the session that remote calls travel
// through (RemoteCall.h), and the current callbacks for the game's connection records.
//
// On the server a player's blocks are read only once its options passed the build and password
// checks (JoinReaders.h): until then a message of the player is read up to its first block of
// another reader, a message longer than kMaxBytesBeforeAdmission is malformed (what a client
// sends before it is admitted is a few small blocks), and nothing is sent to the player: what
// the game writes for it waits in its block, to go with the first flush after admission (so
// every stream stays whole), and a player for whom more than kMaxHeldBytes wait is dropped.
//
// CKivSessionCallbacks, the middle layer, makes CKivConnection records, adds the game's keys to
// the lobby's query answers, sends the client's options once connected, announces joining and
// leaving players (the server notices), sends a joining player the start-game information, and
// when the session ends shows the main menu, ends the game and opens the alert that says why.
//
// Contract: one callbacks object at a time, the game object's (GetSessionCallbacks, which makes
// it on first use); it outlives its session.
// Main thread only.

#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <cstdint>

class CLayerPart;

class CGameSessionCallbacks : public CNetSessionCallbacks, public CRemoteCallSession {
public:
    static constexpr std::uint32_t kMaxBytesBeforeAdmission = 64u << 10;
    static constexpr std::uint32_t kMaxHeldBytes            = 1u << 20;

    CGameSessionCallbacks();
    ~CGameSessionCallbacks() override;
    CGameSessionCallbacks(const CGameSessionCallbacks&) = delete;
    CGameSessionCallbacks& operator=(const CGameSessionCallbacks&) = delete;

    // The callbacks that exist (for code that has no game object at hand), or null.
    static CGameSessionCallbacks* GetCurrent();

    bool OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) override;
    // Stops every keyed sound.
    void OnSessionTerminated(const char* key, const char* text) override;
    // Clears the program's network-game state.
    void OnSessionClosed() override;
    void OnPlayerJoined(std::uint32_t) override {}
    void OnPlayerLeft(std::uint32_t) override {}
    CGameConnection* CreateConnection(bool local) override = 0;

    // ---- the connections (null past the end or without a session) ----
    CGameConnection* GetConnection(std::uint32_t player) const;
    CGameConnection* GetConnectionAt(std::uint32_t player) const { return GetConnection(player); }
    CNetTrafficGraph* GetTrafficGraph(std::uint32_t player) const;
    CMessageBlock*   GetServerToClientBlock(std::uint32_t player) const;
    CMessageBlock*   GetClientToServerBlock(std::uint32_t player) const;
    CMessageBlock*   GetToServerBlock() const { return GetClientToServerBlock(0); }
    void             ResetAllBlocks();
    // Sends what the block to the server, or to the player, holds.
    void             FlushToServer();
    void             FlushToClient(std::uint32_t player);

    void             SetCurrentSender(std::uint32_t player) { m_nCurrentSender = player; }
    std::uint32_t    GetCurrentSender() const { return m_nCurrentSender; }
    CGameConnection* GetCurrentSenderConnection() const { return GetConnection(m_nCurrentSender); }

    // ---- remote calls ----
    bool           IsServer() const override;
    std::uint32_t  GetPlayerCount() const override;
    CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t player) override;

private:
    void Flush(std::uint32_t player, CMessageBlock* block);

    std::uint32_t m_nCurrentSender = 0;
};

class CKivSessionCallbacks : public CGameSessionCallbacks {
public:
    // The alert's texts (captions).
    static const char* const kHostDisconnected;  // "The host has disconnected"
    static const char* const kRejected;          // "The server rejected you because %s[reason]"

    // The game's behaviour, then the main menu, the end of the game and the alert.
    void OnSessionTerminated(const char* key, const char* text) override;
    // The game's behaviour, then no game type is selected.
    void OnSessionClosed() override;
    // Sends the client's options.
    void OnConnected() override;
    // On the server: "... is connecting.", the start-game information and a slot in the
    // player-character table for the new player.
    void OnPlayerJoined(std::uint32_t player) override;
    // "... left the game." (not for player 0), the player's character and slot go, and every
    // synced data package forgets what the player had.
    void OnPlayerLeft(std::uint32_t player) override;
    CGameConnection* CreateConnection(bool local) override;
    // "gamename", "gamever" and "gamebuild".
    void AddBasicInfo(CStr& text) override;
    // "mapname" while a map is current.
    void AddInfo(CStr& text) override;
};

// ---- connections by character ----
// The index of the part in the session's player-character table when it is a player's character
// (a CEntityCharacter), else -1.
std::int32_t     GetPlayerIndexOfCharacter(const CLayerPart* part);
// The connection of that player, or null.
CGameConnection* GetConnectionOfCharacter(const CLayerPart* part);
// The connection of the first part's player, else of the second's, else the current sender's.
CGameConnection* GetConnectionOfEitherCharacter(const CLayerPart* first, const CLayerPart* second);
// The player of the first part's character, else of the second's, else player 0 (the server's
// own, where scripts run).
std::uint32_t    FindPlayerForParts(const CLayerPart* first, const CLayerPart* second);
// The session's connection at the index (null past the end or without callbacks).
CGameConnection* GetConnectionByIndex(std::uint32_t player);
