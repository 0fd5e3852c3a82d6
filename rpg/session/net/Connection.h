#pragma once
// A player of a network game as both sides see it: one connection object per player, kept in
// the network session's connection array, whose index is the player index. Connection 0 is the
// host's own on a host and the server's on a client. The transport fills in the player id and
// slot; the game classes derived from this add their message blocks and state. Also the team
// record of the session's team list.
//
// Main thread only, except the failed-send counter, which the transport's threads increment.

#include "rpg/core/text/Str.h"

#include <atomic>
#include <cstdint>

class CNetSession;

// A player's name, colours and setup flag: the local player info record, and each
// connection's copy of its player's.
struct CPlayerOptions {
    static constexpr std::uint32_t kMaxNameLength = 255;  // characters; a peer's longer name is cut

    CStr          m_Name;
    std::uint32_t m_nColour1 = 0;
    std::uint32_t m_nColour2 = 0;
    std::uint8_t  m_nFlags   = 0;
};

class CNetConnection {
public:
    CNetConnection() = default;
    virtual ~CNetConnection() = default;
    CNetConnection(const CNetConnection&) = delete;
    CNetConnection& operator=(const CNetConnection&) = delete;

    virtual void ClearPending() { m_bPending = false; }
    // Appends the player's keys, numbered with the player index, to the answer of a players
    // query (QueryAnswers.h); nothing here.
    virtual void AppendPlayerQueryInfo(CStr&, std::uint32_t, CNetSession&) {}

    CPlayerOptions&       GetPlayerOptions()       { return m_Options; }
    const CPlayerOptions& GetPlayerOptions() const { return m_Options; }

    bool                       m_bLocal       = false;  // connection 0
    bool                       m_bRemote      = true;   // made from the transport's player table
    std::uint32_t              m_nPlayerId    = 0xFFFFFFFFu;
    std::uint32_t              m_nSlot        = 0;      // in the transport's player table
    std::atomic<std::uint32_t> m_nFailedSends{0};
    std::uint32_t              m_nGameType    = 0;      // set by the game type when the player joins
    bool                       m_bPending     = false;
    bool                       m_bPaused      = false;
    bool                       m_bMapLoading  = false;  // the client loads a map the server sent it to
    std::uint32_t              m_nFrameCredit = 1;      // state frames the server may send unacknowledged
    // On a host: the player passed the join checks. Until then the game reads nothing of the
    // player but its options and sends it nothing, and the transport drops a player that is not
    // admitted in time.
    bool                       m_bAdmitted    = false;
    std::uint32_t              m_nJoinedAt    = 0;      // on a host: the tick count of the join

private:
    CPlayerOptions m_Options;
};

class CNetTeam {
public:
    virtual ~CNetTeam() = default;
    CStr* GetTeamName() { return &m_Name; }

    CStr         m_Name;
    std::int32_t m_nScore = 0;
};
