/*
 * Searches for hosted games on the Internet or the local network, lists them and joins the chosen
 * one. A lobby server list does the search and reports through a callback to OnServerListMessage,
 * which adds rows and changes the status; Update and Draw keep it going, and Update alone brings
 * new rows into the list box, at most about once a second. The value of a row is the server's
 * handle, or kPlaceholderRow for a row that is just a message, and SelectedServer turns the
 * selection back into a handle for the join. The character's name is kept in step between the
 * edit, the settings file and the session's pending profile.
 */
#include "rpg/session/menus/MultiplayerGamesWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/options/NetworkOptionsWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/menus/HostOptionsWindow.h"
#include "rpg/session/menus/JoinAddress.h"
#include "rpg/session/menus/LocalPlayerOptions.h"
#include "rpg/session/menus/ServerPasswordWindow.h"
#include "rpg/session/menus/ServerRows.h"
#include "rpg/session/net/hosting/HostSettings.h"
#include "rpg/session/net/hosting/MasterServerReporting.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

const CLocalizedCaption s_Title("Multiplayer Games");
const CLocalizedCaption s_Refresh("Refresh");
const CLocalizedCaption s_Stop("Stop");
const CLocalizedCaption s_Status("Status:");
const CLocalizedCaption s_Idle("Idle");
const CLocalizedCaption s_Ping("Ping");
const CLocalizedCaption s_HostName("Host Name");
const CLocalizedCaption s_Players("Players");
const CLocalizedCaption s_Map("Map");
const CLocalizedCaption s_PublicColumn("Public");
const CLocalizedCaption s_Version("Version");
const CLocalizedCaption s_Refreshing("Refreshing");
const CLocalizedCaption s_GettingList("Getting List");
const CLocalizedCaption s_SearchingLan("Searching LAN");
const CLocalizedCaption s_Querying("Querying Servers");
const CLocalizedCaption s_Done("Done");
const CLocalizedCaption s_Searching("Searching For Servers...");
const CLocalizedCaption s_NoServer("No Server Found");
const CLocalizedCaption s_Character("Character:");
const CLocalizedCaption s_Select("Select");
const CLocalizedCaption s_PlayerSetup("Player Setup");
const CLocalizedCaption s_Internet("Internet");
const CLocalizedCaption s_Lan("LAN: TCP/IP");
const CLocalizedCaption s_HostGame("Host Game");
const CLocalizedCaption s_JoinGame("Join Game");
const CLocalizedCaption s_Cancel("Cancel");
const CLocalizedCaption s_Arcade("GameSpy Arcade");
const CLocalizedCaption s_ArcadeHover("Find other Varnhold players on GameSpy Arcade");
const CLocalizedCaption s_Sorry("Sorry");
const CLocalizedCaption s_CouldNotConnect("Could not connect to server.");
const CLocalizedCaption s_OldServer(
    "Could not connect to server.  The server is running an old versions of the game that is no longer supported.");
const CLocalizedCaption s_Full("Could not connect to server.  The server is full.");

constexpr const char*   kSection = "Net Game";
constexpr std::int32_t  kHeaderWidth = 753;
constexpr std::int32_t  kListHeight = 364;
constexpr std::uint32_t kListWidthUnits = 999999;
constexpr std::int32_t  kArcadeGap = 30;
constexpr std::int32_t  kCharacterGap = 110;
constexpr std::uint8_t  kMaxCharacterName = 50;
constexpr int           kMaxConcurrentQueries = 10;
constexpr std::uint32_t kEscape = 27;
// The arcade's launch page; the host is ours to configure, the page and query are fixed.
constexpr const char*   kArcadePage = "http://arcade.invalid/features/launch.asp?svcname=varnhold&distID=771";

// The caption is held by reference, so it has to live as long as the table; the file-level
// captions above do.
struct SColumn {
    const CLocalizedCaption& caption;
    std::int32_t             width;
    std::int32_t             alignment;  // 0 left, 1 centred, 2 right
    std::int32_t             textSort;   // 0: numbers
};
const SColumn kColumns[] = {{s_Ping, 48, 2, 0},        {s_HostName, 230, 0, 1}, {s_Players, 60, 1, 0},
                            {s_Map, 220, 0, 1},        {s_PublicColumn, 85, 0, 1}, {s_Version, 90, 0, 1}};

// Shared by all windows of this class: by default 11 ports, from kQueryBasePort up to and
// including kQueryBasePort + 10.
std::int32_t g_nLanFirstPort = kQueryBasePort;
std::int32_t g_nLanLastPort = kQueryBasePort + 10;

// The list knows the window only as the untyped pointer given to LobbyServerListNew, so the list
// must be freed before the window is gone.
void OnListMessage(LobbyServerList* list, int message, void* userData, std::uint32_t first, std::uint32_t second)
{
    static_cast<CMultiplayerGamesWindow*>(userData)->OnServerListMessage(list, message, first, second);
}

// Null when there is no session or it is of another class; callers have to test the result.
CQURNLayerHolder* Session() { return dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession()); }

// The list as the player sees it once it is drawn again: the status, then each row, its cells
// separated by " | " (a test of the whole program follows it by these lines).
void TraceShownList(const CStr& status, const CNamedValueArray& rows)
{
    std::string line = status.GetCString();
    for (std::uint32_t i = 0; i < rows.GetCount(); ++i) {
        std::string row = rows.GetItemName(i);
        // The search goes on 3 characters further, just past the inserted separator: "48\tHost\t2"
        // becomes "48 | Host | 2".
        for (std::size_t tab = row.find('\t'); tab != std::string::npos; tab = row.find('\t', tab + 3))
            row.replace(tab, 1, " | ");
        // Two rows a and b under the status "Done" give "Done: a; b".
        line += (i == 0 ? ": " : "; ") + row;
    }
    TraceShownText("server list", line.c_str());
}

// Writes the same key that OnShowChanged reads back.
void WritePlayerName(const char* name) { IniWriteString(ConfigFileName, kSection, "Player Name", name); }

}  // namespace

// Takes effect at the next StartRefresh, which reads both values; a search already running is not
// restarted.
void CMultiplayerGamesWindow::SetLanSearchPorts(std::int32_t first, std::int32_t last)
{
    g_nLanFirstPort = first;
    g_nLanLastPort = last;
}

CMultiplayerGamesWindow::CMultiplayerGamesWindow(CJWindow* themeCarrier) : CJReplacingWindow(themeCarrier, s_Title)
{
    // Each type's value equals its position, and both match the number stored under "Network
    // Connection Type": 0 for Internet, 1 for LAN.
    m_ConnectionTypes.Add(s_Internet, 0);
    m_ConnectionTypes.Add(s_Lan, 1);
    m_StatusText = s_Idle;
    AddControls();

    // The character last used is the one to play, until another is chosen.
    std::unique_ptr<CSavedCharacter> last = LoadCharacterFile(MakeCharacterFilePath(kLastCharacterName).GetCString());
    CQURNLayerHolder* session = Session();
    // The loaded profile goes to the session, which the join later draws on; without a session it
    // is dropped together with the loaded character.
    if (last && session) session->SetPendingCharacterProfile(last->TakeProfile());
    // Asks the session and not the loaded file, so a profile that was already pending still fills
    // in the name when no last character could be loaded.
    if (const CAICharacterProfile* profile = session ? session->GetPendingCharacterProfile() : nullptr) {
        m_pCharacterName->SetCaption(profile->GetUserAssignedName().GetCString());
        WritePlayerName(profile->GetUserAssignedName().GetCString());
    }

    SetDefaultButton(m_pJoinButton);
    SetCancelButton(m_pCancelButton);
    // Needs the controls made by AddControls, as it enables buttons, sets the status and fills the
    // list.
    StartRefresh();
    AssignHotKeys();
}

CMultiplayerGamesWindow::~CMultiplayerGamesWindow()
{
    // Freed first because its callback carries a pointer to this window.
    LobbyServerListFree(m_pServerListHandle);
    // The list box shows the rows: it goes before they do.
    if (m_pServerList) m_pServerList->Destroy();
}

void CMultiplayerGamesWindow::AddControls()
{
    // LAN is the default when nothing is stored. A stored number other than 0 or 1 leaves the
    // drop-down without a selection, and the search then goes to the Internet because m_bLan is
    // false.
    const std::int32_t type = IniGetInt(ConfigFileName, kSection, "Network Connection Type", 1);
    m_bLan = type == 1;
    m_pConnectionType = new CJDropDownList(this, &m_ConnectionTypes, kListWidthUnits, nullptr);
    AddChildAtBack(m_pConnectionType, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pConnectionType->SelectId(type == 0 || type == 1 ? type : -1, true);

    m_pRefreshButton = new CJButton(this, s_Refresh);
    m_pRefreshButton->SetHotKey(2);
    AddChildAtBack(m_pRefreshButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pStopButton = new CJButton(this, s_Stop);
    AddChildAtBack(m_pStopButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pStatusLabel = new CJStaticText(this, s_Status);
    AddChildAtBack(m_pStatusLabel, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pStatusText = new CJStaticText(this, "XXXXXXXX");
    // StartRefresh puts the real status in place of the letters before the constructor ends.
    AddChildAtBack(m_pStatusText, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pArcadeButton = new CJButton(this, s_Arcade);
    m_pArcadeButton->SetHoverText(s_ArcadeHover.GetCString(), true);
    m_pArcadeButton->SetClickHandler(
        new CJMemberClickHandler<CMultiplayerGamesWindow>(*this, &CMultiplayerGamesWindow::OpenArcade));
    AddChildAtBack(m_pArcadeButton, 14, nullptr, kArcadeGap, kDefaultDistance, 0);

    m_pHeader = new CJHeader(this);
    m_pHeader->SetWidth(kHeaderWidth);
    for (const SColumn& column : kColumns)
        m_pHeader->AddColumn(column.caption.GetCString(), column.width, nullptr, column.alignment, column.textSort, 0);
    m_pHeader->SetTotalWidth(kHeaderWidth);
    // Index 5, the last of the six columns, keeps its width.
    m_pHeader->SetResizable(static_cast<std::uint32_t>(std::size(kColumns) - 1), false);
    m_pHeader->SetLineColour(CColor(96, 96, 96, 255));
    AddChildAtBack(m_pHeader, 7, m_pConnectionType, kDefaultDistance, kDefaultDistance, 0);

    m_pServerList = new CJListBox(this, &m_Rows, nullptr, kListWidthUnits, 1);
    m_pServerList->SetSize(kHeaderWidth, kListHeight);
    m_pServerList->SetHeader(m_pHeader);
    AddChildAtBack(m_pServerList, 8, nullptr, kDefaultDistance, 1, 0);

    m_pHostButton = new CJButton(this, s_HostGame);
    AddChildAtBack(m_pHostButton, 7, m_pServerList, kDefaultDistance, kDefaultDistance, 0);
    m_pJoinButton = new CJButton(this, s_JoinGame);
    // Off until UpdateJoinButton, the one other place that sets this, finds a joinable server
    // selected.
    m_pJoinButton->SetEnabled(false);
    AddChildAtBack(m_pJoinButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pCancelButton = new CJButton(this, s_Cancel);
    AddChildAtBack(m_pCancelButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pCharacterLabel = new CJStaticText(this, s_Character);
    AddChildAtBack(m_pCharacterLabel, 14, nullptr, kCharacterGap, kDefaultDistance, 0);
    m_pCharacterName = new CJTextEdit(this, "The name of my character");
    m_pCharacterName->SetMaximumLength(kMaxCharacterName);
    AddChildAtBack(m_pCharacterName, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // Emptied after the layout; the constructor fills in the profile's name when there is one.
    m_pCharacterName->SetCaption("");
    m_pSelectButton = new CJButton(this, s_Select);
    m_pSelectButton->SetClickHandler(
        new CJMemberClickHandler<CMultiplayerGamesWindow>(*this, &CMultiplayerGamesWindow::ChooseCharacter));
    AddChildAtBack(m_pSelectButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pPlayerSetupButton = new CJButton(this, s_PlayerSetup);
    m_pPlayerSetupButton->SetClickHandler(
        new CJMemberClickHandler<CMultiplayerGamesWindow>(*this, &CMultiplayerGamesWindow::OpenPlayerSetup));
    AddChildAtBack(m_pPlayerSetupButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

// Begins a new search from nothing: the old server list and its rows go together, because the row
// values are handles that mean something only to the list they came from.
void CMultiplayerGamesWindow::StartRefresh()
{
    m_bRefreshing = true;
    m_pRefreshButton->SetEnabled(false);
    m_pStopButton->SetEnabled(true);
    // Deselected while the old rows and handles still exist, so that no selection outlives them.
    m_pServerList->SelectIndex(-1, true);
    m_StatusText = s_Refreshing;
    m_nLastPercentage = 0;
    ShowStatusLine();

    LobbyServerListFree(m_pServerListHandle);
    m_pServerListHandle = LobbyServerListNew(kLobbyGameName, kLobbyGameName, GetLobbySecretKey().GetCString(),
                                             kMaxConcurrentQueries, &OnListMessage, 1, this);
    m_Rows.UnloadAll();
    // This row stands until the first server arrives or the search ends, and its value keeps it
    // from being taken for a server.
    m_Rows.Add(FormatPlaceholderRow(s_Searching.GetCString()), kPlaceholderRow);
    m_pServerList->Reload();
    // The list box has just been reloaded, so Update has nothing left to show.
    m_bRowsChanged = false;

    LobbyServerListClear(m_pServerListHandle);
    if (m_bLan)
        LobbyServerListLanUpdate(m_pServerListHandle, true, g_nLanFirstPort, g_nLanLastPort, 1);
    else
        LobbyServerListUpdate(m_pServerListHandle, true);
    // Without a list no callback will ever come, so the end of the search is played through by
    // hand; otherwise the window would go on showing a running search with Refresh disabled.
    if (!m_pServerListHandle) OnServerListMessage(nullptr, LobbyListStateChanged, 0, 0);  // no socket: idle at once
}

void CMultiplayerGamesWindow::ShowStatusLine()
{
    CStr line(m_StatusText);
    // The percentage is shown only while it says something: 45 gives "Querying Servers (45%)",
    // whereas 0 and 100 leave the bare text.
    if (m_nLastPercentage != 0 && m_nLastPercentage != 100) line.AppendFormat(" (%u%%)", m_nLastPercentage);
    m_pStatusText->SetCaption(line.GetCString());
}

// For a progress message, first is the server's handle and second the percentage done; for a state
// change both are unused and the state is asked from the list. Other messages are ignored.
void CMultiplayerGamesWindow::OnServerListMessage(LobbyServerList* list, int message, std::uint32_t first,
                                                  std::uint32_t second)
{
    if (message == LobbyListProgress) {
        AddServerRow(first);
        // The caption is set again only when the number changed, not for each server that answers.
        if (second != m_nLastPercentage) {
            m_nLastPercentage = second;
            ShowStatusLine();
        }
        return;
    }
    if (message != LobbyListStateChanged) return;
    switch (LobbyServerListState(list)) {
    case LobbyListGettingList: m_StatusText = s_GettingList; break;
    case LobbyListSearchingLan: m_StatusText = s_SearchingLan; break;
    case LobbyListQueryingServers: m_StatusText = s_Querying; break;
    // States other than the three above count as the end of the search, which gives the buttons
    // back and settles what the list shows.
    default:
        m_bRefreshing = false;
        m_pRefreshButton->SetEnabled(true);
        m_pStopButton->SetEnabled(false);
        // With the timer at 0, the next Update that passes any time takes it below 0 and shows the
        // final rows without waiting out the second.
        m_fRefreshTimer = 0.0f;
        m_nLastPercentage = 100;  // the search is over: "Done" stands alone
        // The "searching" row is removed first; if that leaves no rows, the next line puts "No
        // Server Found" in its place. Servers already listed stay.
        if (m_Rows.GetCount() == 1 && m_Rows.GetValue(0) == kPlaceholderRow) m_Rows.UnloadAll();
        if (m_Rows.GetCount() == 0) m_Rows.Add(FormatPlaceholderRow(s_NoServer.GetCString()), kPlaceholderRow);
        m_bRowsChanged = true;
        UpdateJoinButton();
        m_StatusText = s_Done;
        break;
    }
    ShowStatusLine();
}

void CMultiplayerGamesWindow::AddServerRow(LobbyListedServer server)
{
    const LobbyServerList* list = m_pServerListHandle;
    // Only games that are open for players are listed. The comparison ignores case, and a server
    // that reports no "gamemode" yields "(NONE)" and is left out.
    if (strcasecmp(LobbyListedServerString(list, server, "gamemode", "(NONE)"), "openplaying") != 0) return;
    SServerRowValues values;
    values.m_HostName = LobbyListedServerString(list, server, "hostname", "(NONE)");
    values.m_nPing = LobbyListedServerPing(list, server);
    values.m_nPlayers = LobbyListedServerInt(list, server, "numplayers", 0);
    values.m_nMaxPlayers = LobbyListedServerInt(list, server, "maxplayers", 0);
    values.m_MapName = LobbyListedServerString(list, server, "mapname", "(NO MAP)");
    values.m_bPassword = LobbyListedServerBool(list, server, "password", false);
    values.m_Version = LobbyListedServerString(list, server, "gamever", "");
    // The first real server pushes out the message row. The count is tested first, so value 0 is
    // not read from an empty array.
    if (m_Rows.GetCount() == 1 && m_Rows.GetValue(0) == kPlaceholderRow) m_Rows.UnloadAll();
    // The handle stored as the row's value is what SelectedServer later hands to the join.
    m_Rows.Add(FormatServerRow(values), server);
    // The list box is not reloaded here: many servers may answer within one second, and Update
    // then reloads and sorts once for all of them.
    m_bRowsChanged = true;
}

void CMultiplayerGamesWindow::Update(float elapsed)
{
    // May call OnServerListMessage before it returns, so rows added here can be shown in this same
    // update.
    LobbyServerListThink(m_pServerListHandle);
    // Runs down from 1 second. At 0.01 left and 0.02 elapsed it reaches -0.01, is set back to 1
    // and changed rows are shown; without changes the list box is left alone.
    m_fRefreshTimer -= elapsed;
    if (m_fRefreshTimer < 0.0f) {
        m_fRefreshTimer = 1.0f;
        if (m_bRowsChanged) {
            m_bRowsChanged = false;
            m_pServerList->Reload();
            // Sorting follows the reload, since new rows are appended in the order in which
            // servers answer.
            m_pServerList->SortAll();
            TraceShownList(m_StatusText, m_Rows);
        }
    }
    // Last: a window asked to close is destroyed by its update.
    CJReplacingWindow::Update(elapsed);
}

// Gives the search a turn on both sides of the drawing. Rows may be added during these calls, but
// the list box takes them in at a later Update.
void CMultiplayerGamesWindow::Draw(COffsetClippedProxyFrame& frame)
{
    LobbyServerListThink(m_pServerListHandle);
    CJReplacingWindow::Draw(frame);
    LobbyServerListThink(m_pServerListHandle);
}

bool CMultiplayerGamesWindow::Key(std::uint32_t code)
{
    // While a search runs, Escape just stops it and the window stays; the next Escape goes to the
    // base class.
    if (code == kEscape && m_bRefreshing) {
        StopSearch();
        return true;
    }
    return CJReplacingWindow::Key(code);
}

// Ends the search early and keeps the servers found so far. It does nothing when no search is
// running, so callers need not check.
void CMultiplayerGamesWindow::StopSearch()
{
    if (!m_bRefreshing) return;
    LobbyServerListHalt(m_pServerListHandle);
    m_bRefreshing = false;
    m_pRefreshButton->SetEnabled(true);
    m_pStopButton->SetEnabled(false);
}

// Code 0 comes from a control being used, code 1 from a changed selection or text. What is not
// handled here goes on to the base class.
void CMultiplayerGamesWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code == 0) {
        if (sender == m_pRefreshButton) {
            // A refresh in progress is not started over, unlike a change of the connection type
            // below, which stops the search and begins another.
            if (!m_bRefreshing) StartRefresh();
        } else if (sender == m_pStopButton) {
            StopSearch();
        } else if (sender == m_pHostButton) {
            HandOver(new CHostOptionsWindow(GetParent()), true);
        } else if (sender == m_pConnectionType) {
            const std::int32_t chosen = m_pConnectionType->GetSelectedId();
            // Has to come before the cast: -1 as an unsigned index would be 4294967295.
            if (chosen < 0) return;
            const std::uint32_t type = m_ConnectionTypes.GetValue(static_cast<std::uint32_t>(chosen));
            // Stored so that AddControls selects the same type the next time the window is made.
            IniWriteInt(ConfigFileName, kSection, "Network Connection Type", static_cast<int>(type));
            m_bLan = type == 1;
            StopSearch();
            StartRefresh();
        } else if (sender == m_pCancelButton) {
            RequestClose();
        } else if (sender == m_pJoinButton || sender == m_pServerList) {
            JoinSelectedServer();
        } else {
            CJReplacingWindow::NotifyParent(sender, code);
        }
        return;
    }
    if (code == 1 && sender == m_pServerList) {
        UpdateJoinButton();
    } else if (code == 1 && sender == m_pCharacterName) {
        TakeCharacterName();
    } else {
        CJReplacingWindow::NotifyParent(sender, code);
    }
}

// The settings file takes the name in any case, the profile only when one is pending.
void CMultiplayerGamesWindow::TakeCharacterName()
{
    WritePlayerName(m_pCharacterName->GetCaptionText());
    CQURNLayerHolder* session = Session();
    if (CAICharacterProfile* profile = session ? session->GetPendingCharacterProfile() : nullptr)
        profile->SetUserAssignedName(m_pCharacterName->GetCaptionText());
}

void CMultiplayerGamesWindow::OnShowChanged(bool shown)
{
    CJReplacingWindow::OnShowChanged(shown);
    if (!shown) return;
    // The network options edit the same stored name: the edit takes it as if typed.
    char name[kMaxCharacterName + 1] = {};
    // Copies at most 50 characters into a zeroed buffer of 51, so the text stays terminated even
    // at full length.
    std::strncpy(name, m_pCharacterName->GetCaptionText(), kMaxCharacterName);
    IniGetString(ConfigFileName, kSection, "Player Name", name, sizeof name);
    // An unchanged name ends here, which saves writing the same text to the file and the profile.
    if (std::strcmp(name, m_pCharacterName->GetCaptionText()) == 0) return;
    m_pCharacterName->SetCaption(name);
    // Carries the new name into the pending profile as well, since setting the caption alone is
    // not relied on to do so.
    TakeCharacterName();
}

// Returns 0 for no selection, an id beyond the rows, or the message row; callers take 0 as "no
// server".
LobbyListedServer CMultiplayerGamesWindow::SelectedServer() const
{
    const std::int32_t id = m_pServerList->GetSelectedId();
    if (id < 0 || static_cast<std::uint32_t>(id) >= m_Rows.GetCount()) return 0;
    const std::uint32_t value = m_Rows.GetValue(static_cast<std::uint32_t>(id));
    return value == kPlaceholderRow ? 0 : value;
}

void CMultiplayerGamesWindow::UpdateJoinButton()
{
    const LobbyListedServer server = SelectedServer();
    // The handle is tested first, so the list is not asked about server 0. Only the player counts
    // matter here; the server's build is checked when the join is tried.
    m_pJoinButton->SetEnabled(server != 0 &&
                              IsJoinOffered(LobbyListedServerInt(m_pServerListHandle, server, "numplayers", 0),
                                            LobbyListedServerInt(m_pServerListHandle, server, "maxplayers", 0)));
}

void CMultiplayerGamesWindow::ShowSorry(const char* text) { ShowMessageBox(s_Sorry.GetCString(), text); }

void CMultiplayerGamesWindow::JoinSelectedServer()
{
    const LobbyListedServer server = SelectedServer();
    if (server == 0) return;
    // Checked again at the moment of joining, this time with the build, so that each refusal gets
    // its own message.
    switch (CheckJoin(LobbyListedServerInt(m_pServerListHandle, server, "gamebuild", 0),
                      LobbyListedServerInt(m_pServerListHandle, server, "numplayers", 0),
                      LobbyListedServerInt(m_pServerListHandle, server, "maxplayers", 0))) {
    case EJoinRefusal::kOldBuild: ShowSorry(s_OldServer.GetCString()); return;
    case EJoinRefusal::kFull: ShowSorry(s_Full.GetCString()); return;
    case EJoinRefusal::kNone: break;
    }
    // Clears a password left from an earlier attempt, so it is not sent to another server.
    CClientOptionsToServerBlockReader::SetJoinPassword("");
    if (LobbyListedServerBool(m_pServerListHandle, server, "password", false)) {
        // The join goes on from the password window's callback, so this call returns without
        // connecting.
        auto* window = new CServerPasswordWindow(
            this, new CMemberCallback<CMultiplayerGamesWindow>(*this, &CMultiplayerGamesWindow::ConnectToSelectedServer));
        OpenModalWindowOnTop(window, 6);
        return;
    }
    ConnectToSelectedServer();
}

void CMultiplayerGamesWindow::ConnectToSelectedServer()
{
    // The selection is read anew, because after the password window this runs later than the
    // checks in JoinSelectedServer.
    const LobbyListedServer server = SelectedServer();
    if (server == 0) return;
    // The address the server reports is used only when it names the machine that answered;
    // otherwise the answer's own sender address is joined.
    const CStr address = JoinAddressText(LobbyListedServerAddress(m_pServerListHandle, server),
                                         LobbyListedServerString(m_pServerListHandle, server, "DirectPlayAddress_0", ""));
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    // A missing session holder and a failed start end the same way, in the message below.
    if (game && game->StartNetworkGame(this, address.GetCString(), nullptr, LoadLocalPlayerOptions(), g_HostSettings))
        return;
    ShowSorry(s_CouldNotConnect.GetCString());
}

void CMultiplayerGamesWindow::ChooseCharacter()
{
    auto* creator = new CCharacterCreatorWindow(this, s_Done.GetCString());
    // Set before the creator replaces this window, so that finishing there leads back to
    // OnCharacterChosen.
    creator->SetFinishCallback(
        new CMemberCallback<CMultiplayerGamesWindow>(*this, &CMultiplayerGamesWindow::OnCharacterChosen));
    ReplaceWith(creator, false);
}

void CMultiplayerGamesWindow::OnCharacterChosen()
{
    CQURNLayerHolder* session = Session();
    const CAICharacterProfile* profile = session ? session->GetPendingCharacterProfile() : nullptr;
    // Without a pending profile the name in the edit and the settings file stays as it was.
    if (!profile) return;
    m_pCharacterName->SetCaption(profile->GetUserAssignedName().GetCString());
    WritePlayerName(profile->GetUserAssignedName().GetCString());
}

// A name changed in that window reaches the edit through OnShowChanged when this window is shown
// again.
void CMultiplayerGamesWindow::OpenPlayerSetup() { ReplaceWith(new CNetworkOptionsWindow(this), true); }

void CMultiplayerGamesWindow::OpenArcade()
{
    OpenDocument(kArcadePage);
    // The program is asked to quit whether or not the page could be opened, as the result is not
    // looked at.
    RequestQuit();
}
