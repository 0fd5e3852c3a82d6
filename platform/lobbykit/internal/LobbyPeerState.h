#pragma once
// The kit's peer: its socket to the server, its title, the current listing and its games, and
// what it reports. Shared by the kit's sources only.

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/internal/LobbyFrames.h"

#include <chrono>
#include <string>
#include <vector>

using LobbyClock = std::chrono::steady_clock;

struct LobbyPeer {
    LobbyCallbacks  callbacks = {};
    winsock::SOCKET socket = winsock::INVALID_SOCKET;   // connected to the server
    sockaddr_in     server = {};
    std::string     title, secretKey, browseName, browseSecretKey;
    std::string     nick;                // logged on under it with every hello; empty: no nick
    bool            titled = false;
    bool            connected = false;   // the server answered since the last check
    bool            disconnected = false;
    LobbyClock::time_point lastHello;
    LobbyClock::time_point lastHeard;

    // The listing.
    bool                    listing = false;
    std::uint32_t           sequence = 0;
    LobbyListingCallback    listCallback = nullptr;
    void*                   listParam = nullptr;
    std::vector<std::string> listKeys;
    std::vector<lobbywire::ListedGame> games;
    LobbyClock::time_point  listSent;
    std::uint32_t           publicAddress = 0;

    // The hosted game being reported.
    winsock::SOCKET         gameSocket = winsock::INVALID_SOCKET;
    std::uint16_t           gamePort = 0;
    bool                    reporting = false;
    LobbyClock::time_point  lastHeartbeat;

    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(lobbywire::kMaxDatagram);
};

namespace lobbykit {
// The registered name of a reporting key, or null.
const char* KeyName(int key);
// The server as a socket address (the setting).
sockaddr_in ServerAddress();
// Sends a request from the peer's socket; false when it could not.
bool        SendToServer(LobbyPeer* peer, const std::uint8_t* bytes, std::size_t size);
// Handles a reply that reached the peer's socket (listing, update).
void        HandleListReply(LobbyPeer* peer, const lobbywire::ListReply& reply);
// Heartbeats of a reported game, from Think.
void        ThinkReporting(LobbyPeer* peer);
// A listing that waited too long for the server fails.
void        ThinkListing(LobbyPeer* peer);
}  // namespace lobbykit
