#pragma once
// The rows of the server browser and the checks a join passes: the text of a listed game's row,
// six cells separated by tabs (ping, host name, players/maximum, map, privacy word, version), and
// whether a game can be joined by what its answer says. The answer's numbers are the host's claims;
// they decide only what the browser offers (where it connects: JoinAddress.h).

#include "rpg/core/text/Str.h"

#include <cstdint>

constexpr std::uint32_t kPlaceholderRow = 0xFFFFFFFFu;  // a row's value that stands for no server
constexpr std::int32_t  kOldestJoinableBuild = 2992;

struct SServerRowValues {
    std::int32_t m_nPing = 0;
    CStr         m_HostName;
    std::int32_t m_nPlayers = 0;
    std::int32_t m_nMaxPlayers = 0;
    CStr         m_MapName;
    bool         m_bPassword = false;
    CStr         m_Version;
};

enum class EJoinRefusal { kNone, kOldBuild, kFull };

CStr         FormatServerRow(const SServerRowValues& values);
// The placeholder row: a tab, then the message in the host name column.
CStr         FormatPlaceholderRow(const char* message);
// Join Game is offered while players are below the maximum, or the maximum is 0.
bool         IsJoinOffered(std::int32_t players, std::int32_t maxPlayers);
// Why a join is refused before connecting: a build below 2992, or no room (a maximum of 0 too).
EJoinRefusal CheckJoin(std::int32_t build, std::int32_t players, std::int32_t maxPlayers);
