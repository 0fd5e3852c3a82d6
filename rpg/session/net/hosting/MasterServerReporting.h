#pragma once
// Reporting a hosted game to the lobby: from a successful Host to Close, the session answers the
// lobby's status queries (QueryAnswers.h) through the lobby kit, on the query ports from
// GetQueryBasePort, and, when the host settings publish the game, asks the master server to list
// it. The game is found under the name "varnhold"; the secret key that names it to the lobby
// server is the setting "Lobby Secret Key" of section "Net Game" (the kit's default otherwise),
// the address the answers are bound to "Bind Host to IP Address" (none when at most 1 character).
//
// Contract: one reporting session a process; main thread only; the kit's results are not looked
// at.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CNetSession;

constexpr std::uint16_t kQueryBasePort = 26794;
constexpr const char*   kLobbyGameName = "varnhold";

// The first query port (a program-wide value that tests set to a port of their own process).
std::uint16_t GetQueryBasePort();
void          SetQueryBasePort(std::uint16_t port);
// The secret key of the game name, from the settings.
CStr          GetLobbySecretKey();

// The session answers queries from now on, until it stops (it must stop before it ends). While
// another session reports, nothing happens; the other calls do something only for the session
// that reports.
void StartMasterServerReporting(CNetSession& session);
// Answers the queries that arrived; with heartbeats when the game is published.
void ProcessMasterServerReporting(const CNetSession& session, bool publish);
// A player joined or left.
void NotifyMasterServerStateChanged(const CNetSession& session);
void StopMasterServerReporting(const CNetSession& session);
