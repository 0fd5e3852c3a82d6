#pragma once
// CClientPlayerIdentityStore
//
// The numbers by which a host recognises returning players, kept in the settings file
// ".\Servers.txt":
// - as a host: its own server id (section "Host", key "ServerID"), drawn below 2147483647 and
//   stored on first use, and every client player number it handed out ("Used ClientPlayerID
//   <number>" = 1), so that no number is handed out twice, across restarts too;
// - as a client: the number each server gave it (section "Game", key "ClientPlayerID for
//   ServerID <server id>", 0 when none).
//
// The file lies in the current folder and is opened inside it (a name leading out of it, or a link
// pointing out, reads as a missing file); every change rewrites the whole file through the safe
// replacing write, so a crash leaves the old file or the new one, and nothing planted at its name
// is written through. At most kMaxFileBytes of it are read. Numbers read from the
// file are checked: a server id outside 1..2147483646 is drawn again. The file stays bounded: it
// keeps the numbers of the last kMaxServersKept servers and the last kMaxNumbersKept numbers
// handed out, a new one replacing the oldest (the first in its section).
//
// Main thread only.

#include "rpg/core/shell/settings/SettingsLocation.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ProfileDocument;

class CClientPlayerIdentityStore {
public:
    static constexpr std::uint32_t kLargestNumber   = 2147483646;
    static constexpr std::size_t   kMaxServersKept  = 64;
    static constexpr std::size_t   kMaxNumbersKept  = 4096;
    static constexpr std::size_t   kMaxFileBytes    = 1 << 20;

    // The store of the file (a Windows path; default ".\Servers.txt").
    explicit CClientPlayerIdentityStore(const char* fileName = ".\\Servers.txt");

    // This host's server id, drawn and stored on first use.
    std::uint32_t GetServerId();
    // A new number from 1 to kLargestNumber that this host has not handed out (of those it keeps),
    // recorded as used; 0 when the file cannot be written (nothing is handed out then).
    std::uint32_t DrawClientPlayerNumber();
    // Whether this host handed the number out.
    bool          WasHandedOut(std::uint32_t number) const;

    // The number this client keeps for the server (0: none), and storing it.
    std::uint32_t GetNumberForServer(std::uint32_t serverId) const;
    bool          SetNumberForServer(std::uint32_t serverId, std::uint32_t number);

private:
    ProfileDocument      Read() const;
    bool                 Write(const ProfileDocument& document) const;
    static std::uint32_t GetValue(const ProfileDocument& document, const char* section, const std::string& key);

    CSettingsLocation m_Location;  // the file, relative to the current folder at each use
};

// The program's store (".\Servers.txt").
CClientPlayerIdentityStore& GetClientPlayerIdentityStore();
