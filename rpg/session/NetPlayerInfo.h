#pragma once
// CNetPlayerInfo (least form)
//
// The network session's record of one player, as the game session uses it: the blocks to and
// from the player, the view of the player, the map the player is on and the flags of the state
// distribution. The network game completes this record (controls object, traffic history,
// connection) and owns it; until then the game session keeps its single local player itself.

#include "rpg/session/MessageBlock.h"

#include <cstdint>

class CNetPlayerInfo {
public:
    CNetPlayerInfo() = default;
    virtual ~CNetPlayerInfo() = default;
    CNetPlayerInfo(const CNetPlayerInfo&) = delete;
    CNetPlayerInfo& operator=(const CNetPlayerInfo&) = delete;

    // The per-update operation of the player record (nothing here).
    virtual void Update(float) {}

    static constexpr std::int32_t kMaxFrameCredit = 5;

    bool          m_bNeedsFullState = false;
    CMessageBlock m_ToPlayer;    // what the server sends the player
    CMessageBlock m_FromPlayer;  // the player's commands to the server
    std::int32_t  m_nFrameCredit = 1;
    bool          m_bTransferInProgress = false;
    bool          m_bPlacedBefore = false;
    float         m_ViewTopLeft[2] = {};
    float         m_ViewTargetCentre[2] = {};
    float         m_ViewCurrentCentre[2] = {};
    std::int32_t  m_nCurrentMap = -1;  // index in the session's map list
};
