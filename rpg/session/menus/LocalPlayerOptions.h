#pragma once
// The local player's network record (name and setup values) as the multiplayer windows and the
// command-line start hand it to the start of a network game: the name is "Player Name" of
// section "Net Game" in the settings file, "Unnamed Player" when there is none.
//
// Main thread only.

#include "rpg/session/net/Connection.h"

CPlayerOptions LoadLocalPlayerOptions();
