#pragma once
// The host settings record: what the host options window and the command-line start fill in and
// the network session reads when it hosts (the name and password it answers the lobby with, the
// most players it admits). The program keeps one record, g_HostSettings, for the whole run.
//
// The join password travels to the host as the client's options block carries it, in clear: it
// keeps strangers out of a game, not eavesdroppers on an untrusted network.
//
// Contract: main thread only; the settings-file functions write and read section "Net Game" of
// the program's settings file (ConfigFileName).

#include "rpg/core/text/Str.h"

#include <cstdint>

struct SHostSettings {
    CStr          m_ServerName;                 // "hostname" in the lobby and the browser
    CStr          m_Password;                   // empty: no password
    std::uint32_t m_nGameType   = 0;            // index into the game types
    CStr          m_StartMap;                   // the map the hosted game starts on
    std::uint32_t m_nMaxPlayers = 5;            // the host's own player included
    bool          m_bPublish    = false;        // report to the lobby's master server; else LAN only
};

extern SHostSettings g_HostSettings;

constexpr const char* kHostStartMap = "Multiplayer/Multiplayer Start";
constexpr std::uint32_t kHostDefaultMaxPlayers = 4;
constexpr int kMaxServerNameLength = 255;  // what the settings file gives back

// The server name from "Multiplayer Server Name" (default "Unnamed <title> Server"), game type
// 0, 4 players, not published; the password and the start map keep their values.
void ResetHostSettings(SHostSettings& settings = g_HostSettings);
// Writes the server name as "Multiplayer Server Name".
void SaveHostServerName(const SHostSettings& settings = g_HostSettings);
