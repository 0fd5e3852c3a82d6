// The session's answers to the lobby's status queries.
#include "rpg/session/net/NetSession.h"

#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/hosting/QueryAnswers.h"

// Appends to the text without clearing it, as the other answers do, so the caller passes an empty
// string.
void CNetSession::GetBasicInfo(CStr& text)
{
    AppendQueryKey(text, "hostname", m_HostSettings.m_ServerName.GetCString());
    const std::vector<CStr> addresses = GetHostAddressUrls();
    // The count comes before the addresses, which are numbered from 0: two of them give a count of
    // 2, then DirectPlayAddress_0 and DirectPlayAddress_1.
    AppendQueryKey(text, "DirectPlayAddressCount", static_cast<std::int32_t>(addresses.size()));
    for (std::uint32_t i = 0; i < addresses.size(); ++i)
        AppendQueryKey(text, "DirectPlayAddress_", i, addresses[i].GetCString());
    m_Callbacks.AddBasicInfo(text);
}

void CNetSession::GetInfo(CStr& text)
{
    m_Callbacks.AddInfo(text);
    AppendQueryKey(text, "gamemode", m_GameMode.GetCString());
    AppendQueryKey(text, "hostport", static_cast<std::int32_t>(CDirectPlay8Session::GetPort()));
    // The host's own player is a connection too, so a host alone answers 1.
    AppendQueryKey(text, "numplayers", static_cast<std::int32_t>(m_Connections.size()));
    AppendQueryKey(text, "maxplayers", static_cast<std::int32_t>(m_HostSettings.m_nMaxPlayers));
}

void CNetSession::GetRules(CStr& text)
{
    m_Callbacks.AddRules(text);
    // Tells only whether a password is set, never the password.
    AppendQueryKey(text, "password", m_HostSettings.m_Password.GetLength() > 0 ? 1 : 0);
}

void CNetSession::GetPlayersInfo(CStr& text)
{
    for (std::uint32_t i = 0; i < m_Connections.size(); ++i)
        m_Connections[i]->AppendPlayerQueryInfo(text, i, *this);
    m_Callbacks.AddPlayersInfo(text);
    // Without teams this adds no key at all, rather than empty ones.
    for (std::uint32_t i = 0; i < m_Teams.size(); ++i) {
        AppendQueryKey(text, "team_t", i, m_Teams[i]->GetTeamName()->GetCString());
        AppendQueryKey(text, "score_t", i, m_Teams[i]->m_nScore);
    }
}
