/*
 * Turns the program's command-line switches into a joined or hosted network game in two stages,
 * with character creation between them. HandleNetworkCommandLine only looks at the switches and
 * opens the creator. The creator's finish callback queues a deferred call, and that call reaches
 * StartNetworkGameFromCommandLine. Nothing parsed is carried across the wait: the second stage
 * reads the command line again. Joining is tried before hosting, and both go through
 * StartNetworkGame, which gets an address for a join and null for hosting.
 */
#include "rpg/session/menus/NetworkCommandLine.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/menus/LocalPlayerOptions.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/windows/base/ScreenWindow.h"

namespace {

const CLocalizedCaption s_Error("Error");
const CLocalizedCaption s_CouldNotConnect("Could not connect to server.");
const CLocalizedCaption s_CouldNotCreate("Could not create server.");

// Drops the bool result, since the deferred callback is built from a function returning void.
void RunStartFromCommandLine() { StartNetworkGameFromCommandLine(); }

// The failure box stands over the main menu, or over the screen while there is none.
void ShowStartFailure(CGameBase& game, CJWindow* menu, const char* text)
{
    CJWindow* parent = menu ? menu : game.GetScreenWindow();
    if (parent) CJWindow::ShowMessageBox(parent, s_Error, text);
}

// The player is named after the character just chosen, as one chosen in the games window names
// its player; "-name" names him otherwise.
CPlayerOptions CommandLinePlayer(const SNetworkCommandLine& line)
{
    // Later sources win: stored options, then the chosen character's name, then "-name". With a
    // stored "Ann", a character "Bor" and "-name Cid" the player is Cid; without "-name" he is
    // Bor.
    CPlayerOptions player = LoadLocalPlayerOptions();
    const auto* session = dynamic_cast<const CQURNLayerHolder*>(CKivLayerHolder::GetKivSession());
    // The cast gives null when there is no session or it is of another type; the stored name then
    // stands unless "-name" replaces it.
    if (const CAICharacterProfile* chosen = session ? session->GetPendingCharacterProfile() : nullptr)
        if (!chosen->GetUserAssignedName().IsEmpty()) player.m_Name = chosen->GetUserAssignedName();
    if (!line.m_PlayerName.IsEmpty()) player.m_Name = line.m_PlayerName;
    return player;
}

}  // namespace

SNetworkCommandLine ReadNetworkCommandLine()
{
    SNetworkCommandLine line;
    line.m_bConnect = HasCommandLineSwitch("-connect");
    line.m_bHost = HasCommandLineSwitch("-host");
    // The address can stay empty while m_bConnect is true, so the two must be tested separately:
    // the switch opens the creator, the address decides whether a join is tried.
    if (line.m_bConnect) GetCommandLineString("-connect", line.m_ConnectAddress);
    GetCommandLineString("-name", line.m_PlayerName);
    GetCommandLineString("-hostname", line.m_ServerName);
    return line;
}

bool HandleNetworkCommandLine()
{
    const SNetworkCommandLine line = ReadNetworkCommandLine();
    if (!line.m_bConnect && !line.m_bHost) return false;
    auto* creator = new CCharacterCreatorWindow(nullptr, nullptr);
    creator->SetFinishCallback(new CFunctionCallback(&OnCommandLineCharacterChosen));
    if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->ReplaceWith(creator, false);
    return true;
}

void OnCommandLineCharacterChosen()
{
    // Posting lets the creator's own call return before the start touches the menu and session.
    if (CGameBase* game = GetGame()) game->PostDeferredCall(new CFunctionCallback(&RunStartFromCommandLine));
}

bool StartNetworkGameFromCommandLine()
{
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    if (!game) return false;
    const SNetworkCommandLine line = ReadNetworkCommandLine();
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    // A join that succeeds returns at once; one that fails shows its box and falls through to the
    // "-host" test.
    if (!line.m_ConnectAddress.IsEmpty()) {
        CClientOptionsToServerBlockReader::SetJoinPassword("");  // not the password of an earlier join
        if (game->StartNetworkGame(menu, line.m_ConnectAddress.GetCString(), nullptr, CommandLinePlayer(line),
                                   g_HostSettings))
            return true;
        ShowStartFailure(*game, menu, s_CouldNotConnect.GetCString());
    }
    if (!line.m_bHost) return false;

    const CPlayerOptions player = CommandLinePlayer(line);
    // The reset comes before the assignments below, so nothing set for an earlier game carries
    // over and a missing "-hostname" leaves the reset's server name.
    ResetHostSettings();
    if (!line.m_ServerName.IsEmpty()) g_HostSettings.m_ServerName = line.m_ServerName;
    g_HostSettings.m_nMaxPlayers = kHostDefaultMaxPlayers;
    g_HostSettings.m_Password = "";
    g_HostSettings.m_StartMap = kHostStartMap;
    g_HostSettings.m_bPublish = true;
    // An open session is kept and reused; one is opened only when there is none, because the next
    // line dereferences it.
    if (!game->GetNetSession()) game->OpenNetSession();
    game->GetNetSession()->PrepareDevice(nullptr);
    if (game->StartNetworkGame(menu, nullptr, nullptr, player, g_HostSettings)) return true;
    ShowStartFailure(*game, menu, s_CouldNotCreate.GetCString());
    return false;
}
