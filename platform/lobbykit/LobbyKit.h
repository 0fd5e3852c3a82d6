#pragma once
// The online lobby kit: a game's connection to the lobby service, as our own lobby server
// (platform/lobbykit/server) offers it on the local machine.
//
// What a game does through it:
// - lists the games that hosts of one game name report, filtered by a text filter
//   (LobbyFilter.h), and reads each listed game's key values, ping and addresses;
// - reports a game it hosts: the server asks the host's game socket for the key values, which
//   the kit answers through the reporting callbacks;
// - runs NAT negotiation between two machines over their game sockets, paired by a cookie.
// The kit works only inside LobbyThink and LobbyNatThink and inside the packet handlers the game
// calls with datagrams from its own socket (LobbyParseQuery, LobbyNatProcessPacket); every
// callback comes from inside those calls, on the caller's thread.
//
// Trust: a query datagram is taken only from the lobby server's address; a NAT datagram only
// from the lobby server or from the partner of a negotiation whose cookie is still live. Replies
// on the kit's own socket are taken only from the server. Everything else is dropped unread.
//
// Settings: the server's address (LobbyKitSetServer, or the environment variable
// LOBBYKIT_SERVER="127.0.0.1:27900"; that is also the default). The secret key of a game name is
// the caller's (it passes it to LobbySetTitle); it never goes on the wire: requests carry an
// HMAC-SHA256 made with it, which the server checks with its own copy.
// Addresses in this interface are IPv4 in host byte order and ports in host order, except in
// sockaddr_in, which keeps network order as always.

#include "platform/winsock/Winsock.h"

#include <cstdint>

// The kit's peer: one connection of a game to the lobby service. Owned by the caller between
// LobbyInitialize and LobbyShutdown.
struct LobbyPeer;

// A listed game, by id: valid from its add event until its remove event, a clear, the next
// LobbyStartListingGames or LobbyStopListingGames. A stale or zero id reads as the defaults.
using LobbyServer = std::uint32_t;

enum LobbyRoomType : int { LobbyTitleRoom = 0, LobbyGroupRoom = 1, LobbyStagingRoom = 2 };

enum LobbyListingEvent : int {
    LobbyListingAdd = 0,
    LobbyListingUpdate = 1,
    LobbyListingRemove = 2,
    LobbyListingClear = 3,
    LobbyListingComplete = 4,
};

// The kinds of reporting keys.
enum LobbyKeyKind : int { LobbyServerKeys = 0, LobbyPlayerKeys = 1, LobbyTeamKeys = 2 };

// Standard reporting keys (registered by the kit itself); games register theirs from 50 on.
enum LobbyStandardKey : int { LobbyKeyHostname = 1, LobbyKeyGamemode = 11, LobbyKeyPlayer = 21, LobbyKeyPing = 24 };
// The player counts a listing shows of every game: asked of a reporting game whenever it has
// registered a name for them, whether or not its key list names them.
enum LobbyCountKey : int { LobbyKeyNumPlayers = 8, LobbyKeyMaxPlayers = 10 };

// Outcomes of a NAT negotiation, as the completed callback reports them.
enum LobbyNatResult : int {
    LobbyNatSuccess = 0,
    LobbyNatDeadbeatPartner = 1,   // the partner never registered with the server
    LobbyNatInitTimeout = 2,       // the server did not answer
    LobbyNatPingTimeout = 3,       // the partner's address did not answer
    LobbyNatUnknownError = 4,
};

// Results of LobbyNatBegin.
enum LobbyNatBeginResult : int { LobbyNatStarted = 0, LobbyNatBadSocket = 1, LobbyNatDuplicateCookie = 2 };

// The answer to one reporting query: a text or an integer (the last value added is the answer).
struct LobbyReply;
void LobbyReplyAddString(LobbyReply* reply, const char* text);
void LobbyReplyAddInt(LobbyReply* reply, int value);
// The key ids a game reports, one per call.
struct LobbyKeyList;
void LobbyKeyListAdd(LobbyKeyList* list, int key);

// The reasons `disconnected` gives.
inline constexpr const char kLobbyReasonConnectionLost[] = "connection lost";   // the server fell silent
inline constexpr const char kLobbyReasonDuplicateLogon[] = "duplicate logon";   // see LobbySetNick

// The 27 callbacks of a peer and the user data they all get (`param`). Room and chat events
// never come from our server; the kit still takes a record with every entry.
struct LobbyCallbacks {
    void (*disconnected)(LobbyPeer* peer, const char* reason, void* param);
    void (*roomMessage)(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* text, int messageType,
                        void* param);
    void (*roomUtilityMessage)(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* command,
                               const char* parameters, bool authenticated, void* param);
    void (*roomNameChanged)(LobbyPeer* peer, LobbyRoomType room, void* param);
    void (*roomModeChanged)(LobbyPeer* peer, LobbyRoomType room, int mode, void* param);
    void (*playerMessage)(LobbyPeer* peer, const char* nick, const char* text, int messageType, void* param);
    void (*playerUtilityMessage)(LobbyPeer* peer, const char* nick, const char* command, const char* parameters,
                                 bool authenticated, void* param);
    void (*readyChanged)(LobbyPeer* peer, const char* nick, bool ready, void* param);
    void (*gameStarted)(LobbyPeer* peer, std::uint32_t address, const char* text, void* param);
    void (*playerJoined)(LobbyPeer* peer, LobbyRoomType room, const char* nick, void* param);
    void (*playerLeft)(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* reason, void* param);
    void (*kicked)(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* reason, void* param);
    void (*newPlayerList)(LobbyPeer* peer, LobbyRoomType room, void* param);
    void (*playerChangedNick)(LobbyPeer* peer, LobbyRoomType room, const char* oldNick, const char* newNick,
                              void* param);
    void (*playerInfo)(LobbyPeer* peer, LobbyRoomType room, const char* nick, std::uint32_t address, int profile,
                       void* param);
    void (*playerFlagsChanged)(LobbyPeer* peer, LobbyRoomType room, const char* nick, int oldFlags, int newFlags,
                               void* param);
    void (*ping)(LobbyPeer* peer, const char* nick, int ping, void* param);
    void (*crossPing)(LobbyPeer* peer, const char* nick, const char* otherNick, int crossPing, void* param);
    void (*globalKeyChanged)(LobbyPeer* peer, const char* nick, const char* key, const char* value, void* param);
    void (*roomKeyChanged)(LobbyPeer* peer, LobbyRoomType room, const char* nick, const char* key, const char* value,
                           void* param);
    void (*qrServerKey)(LobbyPeer* peer, int key, LobbyReply* reply, void* param);
    void (*qrPlayerKey)(LobbyPeer* peer, int key, int index, LobbyReply* reply, void* param);
    void (*qrTeamKey)(LobbyPeer* peer, int key, int index, LobbyReply* reply, void* param);
    void (*qrKeyList)(LobbyPeer* peer, LobbyKeyKind kind, LobbyKeyList* list, void* param);
    int (*qrCount)(LobbyPeer* peer, LobbyKeyKind kind, void* param);
    void (*qrAddError)(LobbyPeer* peer, int error, const char* text, void* param);
    void (*qrNatNegotiate)(LobbyPeer* peer, int cookie, void* param);
    void* param;
};

// One listing event (LobbyListingEvent) of LobbyStartListingGames; `name` is the game's
// "hostname", `progress` the share of the listing done (0-100). success false: the listing
// failed (server unreachable, refused key, bad filter); no further events follow.
using LobbyListingCallback = void (*)(LobbyPeer* peer, bool success, const char* name, LobbyServer server,
                                      bool staging, int event, int progress, void* param);
using LobbyEnumPlayersCallback = void (*)(LobbyPeer* peer, bool success, LobbyRoomType room, int index,
                                          const char* nick, int flags, void* param);
using LobbyNatProgressCallback = void (*)(int state, void* userData);
using LobbyNatCompletedCallback = void (*)(int result, winsock::SOCKET gameSocket, const sockaddr_in* partner,
                                           void* userData);

// The lobby server this process talks to (default 127.0.0.1:27900, or LOBBYKIT_SERVER).
void LobbyKitSetServer(std::uint32_t address, std::uint16_t port);

// --- peer ---
// A new peer with its own socket for the server, or null when no socket could be made.
LobbyPeer* LobbyInitialize(const LobbyCallbacks* callbacks);
// The nick the peer logs on under, from its next hello on (LobbySetTitle sends the first). The
// server holds a nick for one peer at a time: when another peer logs on under it, this peer's
// logon ends with `disconnected` and kLobbyReasonDuplicateLogon. False for an empty nick or one
// longer than 63 characters; a peer without a nick holds none.
bool LobbySetNick(LobbyPeer* peer, const char* nick);
// Names the game (title and browse name with their secret keys) and logs in to the server.
// False when a name or key is empty or too long (31 and 15 characters).
bool LobbySetTitle(LobbyPeer* peer, const char* title, const char* secretKey, const char* browseName,
                   const char* browseSecretKey, std::uint32_t gameVersion, int maxUpdates, bool natNegotiate,
                   const bool pingRooms[3], const bool crossPingRooms[3]);
// Runs pending work: replies from the server, listing events, the link check (a server that
// stopped answering raises `disconnected` with kLobbyReasonConnectionLost).
void LobbyThink(LobbyPeer* peer);
void LobbyDisconnect(LobbyPeer* peer);
// Ends the peer (its socket is closed, its listed games forgotten); the pointer is gone after.
void LobbyShutdown(LobbyPeer* peer);

// --- listing ---
// Lists the games of the browse name that match `filter`, asking for the keys `keys` (ids
// registered with LobbyRegisterKey). At most 50 games come in one listing.
void          LobbyStartListingGames(LobbyPeer* peer, const int* keys, int keyCount, const char* filter,
                                     LobbyListingCallback callback, void* param);
void          LobbyStopListingGames(LobbyPeer* peer);
// Asks the server for the game's keys again; an update event follows.
void          LobbyUpdateGame(LobbyPeer* peer, LobbyServer server, bool fullUpdate);
// This machine's address as the server saw it (learnt from any listing reply); 0 before.
std::uint32_t LobbyGetPublicIP(LobbyPeer* peer);

// A listed game's values (a text stays valid until the game is updated or removed).
const char*   LobbyGameGetString(LobbyPeer* peer, LobbyServer server, const char* key, const char* fallback);
int           LobbyGameGetInt(LobbyPeer* peer, LobbyServer server, const char* key, int fallback);
int           LobbyGameGetPing(LobbyPeer* peer, LobbyServer server);   // ms; 9999 when not measured
std::uint32_t LobbyGameGetPublicAddress(LobbyPeer* peer, LobbyServer server);
std::uint16_t LobbyGameGetPublicPort(LobbyPeer* peer, LobbyServer server);
std::uint32_t LobbyGameGetPrivateAddress(LobbyPeer* peer, LobbyServer server);
std::uint16_t LobbyGameGetPrivatePort(LobbyPeer* peer, LobbyServer server);
bool          LobbyGameHasPrivateAddress(LobbyPeer* peer, LobbyServer server);
bool          LobbyGameAcceptsUnsolicited(LobbyPeer* peer, LobbyServer server);

// --- reporting ---
// Reporting keys: the id a game's callbacks answer and the name the server lists it under.
// False when the id is outside 0-253 or the name is empty or longer than 31 characters.
bool LobbyRegisterKey(int key, const char* name);
// Reports a hosted game through the game's UDP socket (bound to `port`): 1 on success.
int  LobbyStartReporting(LobbyPeer* peer, winsock::SOCKET gameSocket, std::uint16_t port);
// The reported keys changed: the server asks again.
void LobbyStateChanged(LobbyPeer* peer);
// Reporting ends; the server drops the game.
void LobbyStopGame(LobbyPeer* peer);
// A datagram from the game socket that begins with FE FD (a query of the server).
void LobbyParseQuery(LobbyPeer* peer, const std::uint8_t* bytes, int length, const sockaddr_in* sender);
// Asks the server to pass the cookie on to the host at (address, port), whose kit then raises
// qrNatNegotiate there.
void LobbySendNatCookie(LobbyPeer* peer, std::uint32_t address, std::uint16_t port, int cookie);

// --- NAT negotiation (process-wide, not tied to a peer) ---
// Begins negotiating, as side `clientIndex` (0 or 1), with the machine that begins with the same
// cookie; `completed` is called exactly once with the outcome, unless cancelled first.
LobbyNatBeginResult LobbyNatBegin(winsock::SOCKET gameSocket, int cookie, int clientIndex,
                                  LobbyNatProgressCallback progress, LobbyNatCompletedCallback completed,
                                  void* userData);
void                LobbyNatCancel(int cookie);
// Pumps negotiation traffic and timers.
void                LobbyNatThink();
// A datagram from the game socket that begins with FD FC 1E 66 6A B2.
void                LobbyNatProcessPacket(const std::uint8_t* bytes, int length, const sockaddr_in* sender);
// Forgets every negotiation, finished or not.
void                LobbyNatFreeNegotiations();

// --- rooms (our server has none: enumerations answer no player, the rest does nothing) ---
void LobbyEnumPlayers(LobbyPeer* peer, LobbyRoomType room, LobbyEnumPlayersCallback callback, void* param);
void LobbyLeaveRoom(LobbyPeer* peer, LobbyRoomType room, const char* reason);
void LobbyMessageRoom(LobbyPeer* peer, LobbyRoomType room, const char* text, int messageType);
void LobbyRetryWithNick(LobbyPeer* peer, const char* nick);
