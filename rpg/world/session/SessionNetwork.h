#pragma once
// The game session's side of the network session.
//
// CSessionCallbacks is what the network session reports to the game session: every connection
// it makes is a player record (CNetPlayerInfo) whose index is the player index, 0 being the
// local player on a server and the server on a client. What a client sends the server is read
// as it arrives, with the sender as the current player, and a malformed message gets that
// client dropped; what the server sends a client waits in player 0's block to player until the
// client's next draw reads it. The callbacks are also the session through which remote calls
// travel.
//
// The readers of the player blocks are those added with AddSessionBlockReader (the session's
// own readers add themselves at start-up): a record's block to player takes the readers that
// clients read, its block from player those that the server reads.
//
// Main thread only.

#include "rpg/session/RemoteCall.h"
#include "rpg/session/net/NetSession.h"

#include <cstdint>

class CLayerHolder;
class CNetPlayerInfo;

// Adds a reader to the player blocks made from now on; readers live for the program.
void AddSessionBlockReader(CBlockReader& reader);

// Reads every block that a block of this machine's own holds, then empties it.
void DispatchBlocks(CMessageBlock& block);

class CSessionCallbacks : public CNetSessionCallbacks, public CRemoteCallSession {
public:
    explicit CSessionCallbacks(CLayerHolder& session) : m_Session(session) {}

    // ---- players ----
    std::uint32_t   GetPlayerCount() const override;
    // The player's record; null past the players.
    CNetPlayerInfo* GetPlayerInfo(std::uint32_t player) const;
    // Player 0's block from player: what goes to the server.
    CMessageBlock*  GetToServerBlock() const;
    // On a client, sends what player 0's block from player holds to the server.
    void            FlushToServer();
    // The player whose blocks are being read.
    void            SetCurrentPlayer(std::uint32_t player) { m_nCurrentPlayer = player; }
    std::uint32_t   GetCurrentPlayer() const { return m_nCurrentPlayer; }
    CNetPlayerInfo* GetCurrentPlayerInfo() const { return GetPlayerInfo(m_nCurrentPlayer); }

    // ---- CNetSessionCallbacks ----
    bool            OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) override;
    void            OnSessionTerminated(const char* title, const char* message) override;
    // The game is no network game any more.
    void            OnSessionClosed() override;
    void            OnPlayerJoined(std::uint32_t player) override;
    void            OnPlayerLeft(std::uint32_t player) override;
    CNetConnection* CreateConnection(bool local) override;

    // ---- CRemoteCallSession ----
    bool           IsServer() const override;
    CMessageBlock* BeginBlockToClient(const CBlockReader& call, std::uint32_t player) override;

private:
    CLayerHolder& m_Session;
    std::uint32_t m_nCurrentPlayer = 0;
};
