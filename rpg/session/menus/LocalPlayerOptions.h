#pragma once
// The local player's network record (name, colours and weapon auto-switch) as the multiplayer
// windows and the command-line start hand it to the start of a network game: the network options
// as the settings file holds them now.
//
// Main thread only.

#include "rpg/session/net/Connection.h"

CPlayerOptions LoadLocalPlayerOptions();
