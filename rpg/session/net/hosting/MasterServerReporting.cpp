/*
 * Ties one hosting session to the lobby kit. The kit asks for answers through a table of plain
 * functions, each of which calls one method of the session and copies the text into the kit's
 * buffer. The session that the kit accepted is remembered, and calls for another one are ignored.
 */
#include "rpg/session/net/hosting/MasterServerReporting.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/session/net/NetSession.h"

#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "platform/lobbykit/LobbyQueryReporting.h"

#include <cstdio>

namespace {

std::uint16_t g_nQueryBasePort = kQueryBasePort;
const CNetSession* g_pReportingSession = nullptr;  // borrowed: the session that answers, or null

// Copies the answer into the kit's buffer, cut to length - 1 characters.
void CopyAnswer(const CStr& answer, char* buffer, int length)
{
    // Without this check a negative length would become a huge size in the cast.
    if (length <= 0) return;
    std::snprintf(buffer, static_cast<std::size_t>(length), "%s", answer.GetCString());
}

// The method is a template argument, so each table entry is an ordinary function pointer; userData
// is the session passed to LobbyQueryInit.
template <void (CNetSession::*Answer)(CStr&)>
void AnswerQuery(char* buffer, int length, void* userData)
{
    CStr answer;
    (static_cast<CNetSession*>(userData)->*Answer)(answer);
    CopyAnswer(answer, buffer, length);
}

const LobbyQueryCallbacks kQueryCallbacks = {
    &AnswerQuery<&CNetSession::GetBasicInfo>,
    &AnswerQuery<&CNetSession::GetInfo>,
    &AnswerQuery<&CNetSession::GetRules>,
    &AnswerQuery<&CNetSession::GetPlayersInfo>,
};

}  // namespace

std::uint16_t GetQueryBasePort() { return g_nQueryBasePort; }

void SetQueryBasePort(std::uint16_t port) { g_nQueryBasePort = port; }

CStr GetLobbySecretKey()
{
    // Holds at most 15 characters and the terminator.
    char key[16] = {};
    std::snprintf(key, sizeof key, "%s", kLobbyDefaultKeyRpg);
    IniGetString(ConfigFileName, "Net Game", "Lobby Secret Key", key, sizeof key);
    return CStr(key);
}

void StartMasterServerReporting(CNetSession& session)
{
    char address[64] = {};
    IniGetString(ConfigFileName, "Net Game", "Bind Host to IP Address", address, sizeof address);
    const bool bound = address[0] != '\0' && address[1] != '\0';
    if (g_pReportingSession) return;
    // The session is remembered only on success, so after a failure the other calls do nothing and
    // a later start may try again.
    if (LobbyQueryInit(bound ? address : nullptr, g_nQueryBasePort, kLobbyGameName, GetLobbySecretKey().GetCString(),
                       &kQueryCallbacks, &session) == 0)
        g_pReportingSession = &session;
}

void ProcessMasterServerReporting(const CNetSession& session, bool publish)
{
    if (&session == g_pReportingSession) LobbyQueryProcess(publish);
}

void NotifyMasterServerStateChanged(const CNetSession& session)
{
    if (&session == g_pReportingSession) LobbyQueryStateChanged();
}

void StopMasterServerReporting(const CNetSession& session)
{
    if (&session != g_pReportingSession) return;
    g_pReportingSession = nullptr;
    // The exiting notice needs the kit still running, so the shutdown comes last.
    LobbyQuerySendExiting();
    LobbyQueryStateChanged();
    LobbyQueryShutdown();
}
