#pragma once
// CNetPlayerInfo (least form)
//
// The network session's record of one player, as the game session uses it: a connection of the
// network session (its index is the player index) with the blocks to and from the player, the
// view of the player, the map the player is on, the player's controls and the flags of the state
// distribution. The network game completes this record (traffic history, statistics, the
// character sheet); the session's callbacks make one for every connection.

#include "rpg/screens/PlayerControls.h"
#include "rpg/session/MessageBlock.h"
#include "rpg/session/net/Connection.h"

#include <cstdint>
#include <memory>

class CNetPlayerInfo : public CNetConnection {
public:
    CNetPlayerInfo() = default;

    // The per-update operation of the player record (nothing here).
    virtual void Update(float) {}

    // Acknowledged frames raise the frame credit (CNetConnection) up to this.
    static constexpr std::uint32_t kMaxFrameCredit = 5;

    bool          m_bNeedsFullState = false;
    bool          m_bReady = false;      // the player reported ready or in sync
    CMessageBlock m_ToPlayer;    // what the server sends the player
    CMessageBlock m_FromPlayer;  // the player's commands to the server
    bool          m_bTransferInProgress = false;
    bool          m_bPlacedBefore = false;
    float         m_ViewTopLeft[2] = {};
    float         m_ViewTargetCentre[2] = {};
    float         m_ViewCurrentCentre[2] = {};
    std::int32_t  m_nCurrentMap = -1;  // index in the session's map list
    std::unique_ptr<CPlayerControls> m_pControls;
};
