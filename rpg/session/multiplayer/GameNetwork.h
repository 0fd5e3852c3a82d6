#pragma once
// The game's network state (least form)
//
// Whether a network game runs and whether this program is its host belong to the session
// subsystem. Animation triggers and auto-animation phases need only the two questions; this
// least form answers them from one program-wide state (a single-player game until the session
// says otherwise). The session subsystem completes it.

// True while a network game runs.
bool IsNetworkGame();
// True in a single-player game and on the host of a network game; false on a client.
bool IsGameHost();
// Set by the session when a game starts or ends.
void SetGameNetworkState(bool networkGame, bool host);
