#pragma once
// The game session's side of the network session.
//
// CSessionCallbacks are the callbacks the session gives its network session until the game's
// session classes supply their own: the role-playing game's (CQURNSessionCallbacks), whose
// player records get their controls from the session (CLayerHolder::CreatePlayerControls). Every
// connection is then a player record (CGameConnection, a CNetPlayerInfo) whose index is the
// player index: 0 is the local player on a server and the server on a client. What a peer sends
// is read as it arrives, with the sender as the current sender, and a malformed message drops
// that peer (GameSessionCallbacks.h).
//
// Main thread only.

#include "rpg/session/net/NetPlayerInfoQURN.h"

class CLayerHolder;

class CSessionCallbacks : public CQURNSessionCallbacks {
public:
    explicit CSessionCallbacks(CLayerHolder& session) : m_Session(session) {}

    CGameConnection* CreateConnection(bool local) override;

private:
    CLayerHolder& m_Session;
};

// Reads every block that a block of this machine's own holds, then empties it.
void DispatchBlocks(CMessageBlock& block);
