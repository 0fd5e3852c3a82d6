#pragma once
// The game session's side of the network session.
//
// The session's callbacks are the game object's (GetSessionCallbacks: in the game the
// role-playing game's CQURNSessionCallbacks), whose player records get their controls from the
// session (CLayerHolder::CreatePlayerControls). Every connection is then a player record
// (CGameConnection, a CNetPlayerInfo) whose index is the player index: 0 is the local player on a
// server and the server on a client. What a peer sends is read as it arrives, with the sender as
// the current sender, and a malformed message drops that peer (GameSessionCallbacks.h).
//
// Main thread only.

class CMessageBlock;

// Reads every block that a block of this machine's own holds, then empties it.
void DispatchBlocks(CMessageBlock& block);
