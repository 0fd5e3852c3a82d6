/*
 * Builds the tab-separated text of the browser's rows and decides from a host's numbers whether a
 * join is offered or refused.
 */
#include "rpg/session/menus/ServerRows.h"

#include "rpg/core/text/LocalizedCaption.h"

namespace {

const CLocalizedCaption s_Public("Public");
const CLocalizedCaption s_Password("PASSWORD");

}  // namespace

CStr FormatServerRow(const SServerRowValues& values)
{
    CStr row;
    // For example "35<tab>Den<tab>2/4<tab>Map 1<tab>Public<tab>1.0".
    row.AppendFormat("%d\t%s\t%d/%d\t%s\t%s\t%s", values.m_nPing, values.m_HostName.GetCString(), values.m_nPlayers,
                     values.m_nMaxPlayers, values.m_MapName.GetCString(),
                     (values.m_bPassword ? s_Password : s_Public).GetCString(), values.m_Version.GetCString());
    return row;
}

CStr FormatPlaceholderRow(const char* message)
{
    // The leading tab leaves the ping cell empty.
    CStr row("\t");
    row.Append(message);
    return row;
}

bool IsJoinOffered(std::int32_t players, std::int32_t maxPlayers) { return players < maxPlayers || maxPlayers == 0; }

EJoinRefusal CheckJoin(std::int32_t build, std::int32_t players, std::int32_t maxPlayers)
{
    // The build is tested first: build 2991 with 4/4 players gives kOldBuild, not kFull.
    if (build < kOldestJoinableBuild) return EJoinRefusal::kOldBuild;
    if (players >= maxPlayers) return EJoinRefusal::kFull;
    return EJoinRefusal::kNone;
}
