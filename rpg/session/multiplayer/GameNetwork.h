#pragma once
// The game's network state
//
// Whether a network game runs and whether this program is its host, as one program-wide state:
// a single-player game until the session starts a network game, and again once it ends (the
// network game, the new-game step and the session callbacks set it). The synced data, the
// animation triggers, the HUD and the session ask the two questions.

// True while a network game runs.
bool IsNetworkGame();
// True in a single-player game and on the host of a network game; false on a client.
bool IsGameHost();
// Set by the session when a game starts or ends.
void SetGameNetworkState(bool networkGame, bool host);
