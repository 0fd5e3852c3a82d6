// A server session of two players (or up to four) that keeps each player's outgoing blocks and
// the names of the calls they begin, for tests of what the server sends to remote players.
#pragma once

#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <cstdint>
#include <string>
#include <vector>

class CRecordingSession : public CRemoteCallSession {
public:
    static constexpr std::uint32_t kMaxPlayers = 4;

    explicit CRecordingSession(std::uint32_t players = 2) : m_nPlayers(players) {}
    bool           IsServer() const override { return true; }
    std::uint32_t  GetPlayerCount() const override { return m_nPlayers; }
    CMessageBlock* BeginBlockToClient(const CBlockReader& reader, std::uint32_t player) override
    {
        ++m_nBlocks[player];
        m_Calls[player].push_back(reader.GetName());
        return &m_Blocks[player];
    }
    std::uint32_t            m_nPlayers;
    CMessageBlock            m_Blocks[kMaxPlayers];
    int                      m_nBlocks[kMaxPlayers] = {};
    std::vector<std::string> m_Calls[kMaxPlayers];
};
