#pragma once
// Query reporting: a hosted game answers status queries ("\status\") on a UDP port of its own,
// so that browsers on the local network find it by a broadcast to the query ports. The answer is
// what the four query callbacks write, basic, info, rules and players in that order, then
// "\final\", in one datagram to the asker.
//
// There is one reporting record per process (the kit's default one): LobbyQueryInit opens it,
// LobbyQueryShutdown closes it; every other call does nothing while it is closed. Queries are
// answered only inside LobbyQueryProcess, on the caller's thread, at most kMaxQueriesPerProcess a
// call. The socket binds the wildcard address (a broadcast reaches only such sockets) unless a
// bind address is given, on the first free port of basePort .. basePort + kQueryPortCount - 1.

#include <cstdint>

// Writes an answer of at most length - 1 characters and a terminating 0 into `buffer`.
using LobbyQueryCallback = void (*)(char* buffer, int length, void* userData);

struct LobbyQueryCallbacks {
    LobbyQueryCallback basic;
    LobbyQueryCallback info;
    LobbyQueryCallback rules;
    LobbyQueryCallback players;
};

constexpr int kLobbyQueryPortCount       = 11;
constexpr int kLobbyQueryAnswerLength    = 1024;  // each callback's buffer
constexpr int kLobbyMaxQueriesPerProcess = 32;

// 0 on success; -1 when no port of the range could be bound (or the record is open already).
// bindAddress: a dotted IPv4 address, or null for the wildcard address. The secret key names the
// game to the lobby server; it is never sent.
int  LobbyQueryInit(const char* bindAddress, int basePort, const char* gameName, const char* secretKey,
                    const LobbyQueryCallbacks* callbacks, void* userData);
// Answers the queries that arrived. `heartbeats`: the game is also reported to the lobby server
// (LobbyKit.h) with the game name and secret key, from the query socket; the server's key queries
// are answered from the same answers (hostname, gamemode, numplayers, maxplayers, password,
// gamever, gamebuild, mapname, gametype).
void LobbyQueryProcess(bool heartbeats);
// The answers changed (a player joined or left).
void LobbyQueryStateChanged();
// The game is about to stop answering.
void LobbyQuerySendExiting();
void LobbyQueryShutdown();
// The port the record answers on; 0 while closed.
int  LobbyQueryPort();
