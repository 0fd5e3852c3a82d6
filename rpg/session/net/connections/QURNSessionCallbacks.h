#pragma once
// CQURNSessionCallbacks
//
// The role-playing game's session callbacks. Every connection is a CNetPlayerInfoQURN record; a
// new local record made while a game runs (the session hosts, joins or closes) takes over the map
// and view of the one it replaces, so the running game stays on screen. A client that has
// connected sends its options (the middle layer), then starts a new event log and an empty quick
// item bar: the ids on the bar were another server's items.
//
// Main thread only.

#include "rpg/session/net/connections/GameSessionCallbacks.h"

class CQURNSessionCallbacks : public CKivSessionCallbacks {
public:
    CGameConnection* CreateConnection(bool local) override;
    void             OnConnected() override;
};
