// A server session of two players that keeps each player's outgoing blocks, for tests of what
// the server sends to remote players.
#pragma once

#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/RemoteCall.h"

#include <cstdint>

class CRecordingSession : public CRemoteCallSession {
public:
    bool           IsServer() const override { return true; }
    std::uint32_t  GetPlayerCount() const override { return 2; }
    CMessageBlock* BeginBlockToClient(const CBlockReader&, std::uint32_t player) override
    {
        ++m_nBlocks[player];
        return &m_Blocks[player];
    }
    CMessageBlock m_Blocks[2];
    int           m_nBlocks[2] = {};
};
