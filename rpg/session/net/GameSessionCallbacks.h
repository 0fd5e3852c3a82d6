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
// CKivSessionCallbacks, the middle layer, makes CKivConnection records and adds the game's keys
// to the lobby's query answers. What the middle layer does when players join or leave and when
// the session ends (notices, the start-game block, the alert) comes with the game's readers.
//
// Contract: one callbacks object at a time; it outlives its session.
// Main thread only.

#include "rpg/session/net/RemoteCall.h"
#include "rpg/session/net/GameConnection.h"
#include "rpg/session/net/NetSession.h"

#include <cstdint>

class CGameSessionCallbacks : public CNetSessionCallbacks, public CRemoteCallSession {
public:
    // The network build of this program, which the lobby answers and the join check carry.
    static constexpr std::int32_t kNetworkBuild = 2993;

    CGameSessionCallbacks();
    ~CGameSessionCallbacks() override;
    CGameSessionCallbacks(const CGameSessionCallbacks&) = delete;
    CGameSessionCallbacks& operator=(const CGameSessionCallbacks&) = delete;

    // The callbacks that exist, or null.
    static CGameSessionCallbacks* GetCurrent();

    bool OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) override;
    void OnSessionTerminated(const char*, const char*) override {}
    // Clears the program's network-game state.
    void OnSessionClosed() override;
    void OnPlayerJoined(std::uint32_t) override {}
    void OnPlayerLeft(std::uint32_t) override {}
    CGameConnection* CreateConnection(bool local) override = 0;

    // ---- the connections (null past the end or without a session) ----
    CGameConnection* GetConnection(std::uint32_t player) const;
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
    CGameConnection* CreateConnection(bool local) override;
    // "gamename", "gamever" and "gamebuild".
    void AddBasicInfo(CStr& text) override;
    // "mapname" while a map is current.
    void AddInfo(CStr& text) override;
};
