#pragma once
// The command-line start of a network game, without any window of the multiplayer menus:
//   QURN -host [-hostname "Server Name"] [-name Player]   hosts a published game for 4 players
//   QURN -connect <address> [-name Player]                joins the host at the address
// Once the player has chosen a character (the creator opens in the main menu's place), the start
// runs at the beginning of the next game update. A join that fails says so over the main menu and,
// with "-host" also given, hosting is tried next.
//
// Main thread only.

#include "rpg/core/text/Str.h"

struct SNetworkCommandLine {
    bool m_bConnect = false;   // "-connect" given, with or without a value
    bool m_bHost    = false;   // "-host" given
    CStr m_ConnectAddress;     // the value of "-connect"; empty: none
    CStr m_PlayerName;         // the value of "-name"; empty: none
    CStr m_ServerName;         // the value of "-hostname"; empty: none
};

// The network options of the program's command line.
SNetworkCommandLine ReadNetworkCommandLine();

// With "-connect" or "-host": opens the character creator in the main menu's place and answers
// true; otherwise does nothing and answers false.
bool HandleNetworkCommandLine();
// The creator's finishing call: queues StartNetworkGameFromCommandLine for the next update.
void OnCommandLineCharacterChosen();
// Joins or hosts as the command line says; true once a game was joined or hosted. A host that
// could not be created answers false (after the "Could not create server." box).
bool StartNetworkGameFromCommandLine();
