#pragma once
// The remote file-server client: every file of the game read and written on another machine.
//
// coreRemoteInstall connects to a file server over TCP and replaces the local device's six
// low-level file functions with requests to it, and the console writer with a print request.
// Each request is one exchange: a 16-byte header of four little-endian words (0, code, 0 or
// result, total length) and its payload. Reads and writes go in pieces of at most 4096 bytes.
// An exchange must finish within the time-out (the whole exchange, however the bytes trickle
// in). A reply whose length does not fit the client's buffer, a time-out, or a connection that
// closes or fails mid-exchange fails that exchange: the file operation answers -1, the
// connection is closed, every later request fails at once, and the console writer that was in
// place before goes back. Read results never exceed the bytes asked for. Resolution and
// connection failures are fatal. One connection per process; main thread only.

#include "platform/winsock/Winsock.h"

#include <cstdint>

constexpr int kRemotePort = 9000;
constexpr int kRemotePiece = 4096;
constexpr int kRemoteTimeoutMs = 5000;   // default limit of one exchange

void coreRemoteInstall(const char* host, int port);
// Puts the Windows file functions and the console writer back and closes the connection
// (the game never does; tests and an orderly shut-down may).
void coreRemoteShutdown();
// Limits each later exchange to `milliseconds` (at least 1).
void coreRemoteSetTimeout(int milliseconds);

void        InitWinSock();
void        ShutdownWinSock();
sockaddr_in GetAddress(const char* host, int port);
SOCKET      RequestConnection(const char* host, int port);
