#pragma once
// CGameConnection and CKivConnection (least forms)
//
// The game's record of a player on top of the transport's connection and the game session's
// player state (CNetPlayerInfo, with the controls object): its two message blocks, one per
// direction, each with the reader list of its direction (server to client: the readers that
// clients read; client to server: those the server reads), and its ready flag. The middle
// layer's CKivConnection adds the player's index; the network game completes both classes
// (traffic graph, the player's statistics and their update block).
//
// Main thread only.

#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/NetPlayerInfo.h"

#include <cstdint>

class CGameConnection : public CNetPlayerInfo {
public:
    CGameConnection();

    // The per-frame step of the player record; nothing here.
    virtual void Update(float seconds);

    CMessageBlock& GetServerToClientBlock() { return m_ToClient; }
    CMessageBlock& GetClientToServerBlock() { return m_ToServer; }

    bool m_bReady = false;  // the player reported ready or sync

private:
    CMessageBlock m_ToClient;
    CMessageBlock m_ToServer;
};

class CKivConnection : public CGameConnection {
public:
    // The connection's index in the game's network session, -1 when absent (or no session).
    std::int32_t GetPlayerIndex() const;
};
