#pragma once
// The server list of a game browser: finds the hosted games that answer status queries
// (LobbyQueryReporting.h) and keeps each one's answer, ping and address.
//
// A local-network update broadcasts "\status\" to a range of query ports and takes the answers
// that arrive within kLobbyLanSearchMs; each answer from a new address and port is read
// (LobbyStatusAnswer.h) and, when well formed, becomes a listed server. Everything happens inside
// LobbyServerListThink, which raises the list's callback on the caller's thread:
//   message 1 (state changed): the list's state is now LobbyServerListState;
//   message 2 (progress): `first` is the new server's handle, `second` the share of the search
//                         done (0 to 100).
// A server handle is a 32-bit number valid for the list that gave it until the list is cleared or
// freed; a handle that is no longer valid reads as the defaults. The address a server is joined
// at is the one its answer came from (LobbyListedServerAddress): values in the answer are the
// server's own claims.
//
// A master-server update asks the lobby server (LobbyKit.h) for the games of the list's name, then
// queries each listed game at the address and port the server saw it at, and lists those that
// answer within kLobbyLanSearchMs of the listing's end; answers from elsewhere are dropped.

#include <cstdint>

struct LobbyServerList;
using LobbyListedServer = std::uint32_t;  // 0: none

enum LobbyServerListStateValue : int {
    LobbyListIdle = 0,
    LobbyListGettingList = 1,
    LobbyListSearchingLan = 2,
    LobbyListQueryingServers = 3,
};
enum LobbyServerListMessage : int { LobbyListStateChanged = 1, LobbyListProgress = 2 };

using LobbyServerListCallback = void (*)(LobbyServerList* list, int message, void* userData, std::uint32_t first,
                                         std::uint32_t second);

constexpr int kLobbyLanSearchMs     = 1500;
constexpr int kLobbyMaxListedServers = 1024;

// callbackKind 1 is the message callback above (the only kind). Null when no socket could be made.
LobbyServerList* LobbyServerListNew(const char* gameName, const char* engineName, const char* secretKey,
                                    int maxConcurrentQueries, LobbyServerListCallback callback, int callbackKind,
                                    void* userData);
void LobbyServerListFree(LobbyServerList* list);
// Forgets every listed server; refused (false) while a search runs.
bool LobbyServerListClear(LobbyServerList* list);
// Asks the master server for the games of the list's name.
void LobbyServerListUpdate(LobbyServerList* list, bool async);
// Broadcasts the status query to the ports startPort, startPort + step, ... up to endPort.
void LobbyServerListLanUpdate(LobbyServerList* list, bool async, int startPort, int endPort, int step);
// Stops a running search; the list becomes idle (a state-changed message follows).
void LobbyServerListHalt(LobbyServerList* list);
void LobbyServerListThink(LobbyServerList* list);
int  LobbyServerListState(const LobbyServerList* list);
int  LobbyServerListCount(const LobbyServerList* list);

// Round-trip time of the status query in milliseconds.
int           LobbyListedServerPing(const LobbyServerList* list, LobbyListedServer server);
// The value of the key in the server's answer, else `fallback` (compared without regard to case).
const char*   LobbyListedServerString(const LobbyServerList* list, LobbyListedServer server, const char* key,
                                      const char* fallback);
int           LobbyListedServerInt(const LobbyServerList* list, LobbyListedServer server, const char* key,
                                   int fallback);
// "1" is true and "0" false; anything else the fallback.
bool          LobbyListedServerBool(const LobbyServerList* list, LobbyListedServer server, const char* key,
                                    bool fallback);
// The IPv4 address (host order) the answer came from; 0 for an unknown handle.
std::uint32_t LobbyListedServerAddress(const LobbyServerList* list, LobbyListedServer server);
