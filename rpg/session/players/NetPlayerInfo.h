#pragma once
// CNetPlayerInfo
//
// What the game session keeps of each player of the network session: the view of the player,
// the map the player is on, the player's controls and the flags of the state distribution. It
// is the base of the game's connection record (CGameConnection, which adds the player's two
// message blocks and the per-frame update), so every connection of the session carries it.

#include "rpg/graphics2d/screen/ScrollScreen.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/net/Connection.h"

#include <cstdint>
#include <memory>

class CNetPlayerInfo : public CNetConnection {
public:
    // Acknowledged frames raise the frame credit (CNetConnection) up to this.
    static constexpr std::uint32_t kMaxFrameCredit = 5;

    bool          m_bNeedsFullState = false;
    bool          m_bTransferInProgress = false;
    bool          m_bPlacedBefore = false;
    float         m_ViewTopLeft[2] = {};
    float         m_ViewTargetCentre[2] = {};
    float         m_ViewCurrentCentre[2] = {};
    std::int32_t  m_nCurrentMap = -1;  // index in the session's map list
    // The scroll screen's state of the player. Only the local player's mouse is known: the
    // others' lies off the screen, so that it never finds an edge.
    ScrollPlayerState m_Scroll{.mouseX = -1, .mouseY = -1};
    std::unique_ptr<CPlayerControls> m_pControls;
};
