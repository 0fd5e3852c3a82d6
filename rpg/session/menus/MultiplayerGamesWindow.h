#pragma once
// CMultiplayerGamesWindow: the "Multiplayer Games" window of the main menu's Multiplayer entry.
// It lists the games found on the Internet or the local network (connection type from
// "Network Connection Type" of section "Net Game"), one row each with ping, host name,
// players/maximum, map, "Public" or "PASSWORD" and version; the player refreshes or stops the
// search, chooses a character, sets up the player's network name and colours ("Player Setup"),
// joins the selected game (through the password window when it has a password) or opens the
// host options.
//
// Peers are outside input: a row's values are the host's claims and decide only what the window
// offers; a join connects where the host's answer reports it listens only when that is the
// machine the answer came from, else to the answer's sender (JoinAddress.h).
// The list box takes new rows at most once a second however fast answers arrive; each time it
// does, the status and the rows go to the shown-text trace (ShownTextTrace.h). Each search
// replaces the kit's list, so an earlier search's answers never reach the new rows.
// Main thread only; the kit calls back only from inside the think calls of Update and Draw.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include "platform/lobbykit/LobbyServerList.h"

#include <cstdint>

class CJButton;
class CJDropDownList;
class CJHeader;
class CJListBox;
class CJStaticText;
class CJTextEdit;

class CMultiplayerGamesWindow : public CJReplacingWindow {
public:
    // themeCarrier: a themed window whose skin the window takes. The search starts at once.
    explicit CMultiplayerGamesWindow(CJWindow* themeCarrier);
    ~CMultiplayerGamesWindow() override;

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    // Coming back (after Player Setup, say), the character name shows the stored player name.
    void OnShowChanged(bool shown) override;

    void StartRefresh();
    void AddServerRow(LobbyListedServer server);
    void OnServerListMessage(LobbyServerList* list, int message, std::uint32_t first, std::uint32_t second);
    void UpdateJoinButton();
    void JoinSelectedServer();
    void ConnectToSelectedServer();
    void ChooseCharacter();
    void OnCharacterChosen();
    // The network options take this window's place until they close.
    void OpenPlayerSetup();
    void OpenArcade();

    // The query ports the local-network search asks (tests move them off the game's own).
    static void SetLanSearchPorts(std::int32_t first, std::int32_t last);

    const CNamedValueArray& GetRows() const { return m_Rows; }
    CJListBox*   GetServerList() const { return m_pServerList; }
    CJButton*    GetJoinButton() const { return m_pJoinButton; }
    CJButton*    GetHostButton() const { return m_pHostButton; }
    CJButton*    GetPlayerSetupButton() const { return m_pPlayerSetupButton; }
    CJTextEdit*  GetCharacterNameEdit() const { return m_pCharacterName; }
    CJStaticText* GetStatusLabel() const { return m_pStatusText; }
    bool         IsRefreshing() const { return m_bRefreshing; }

private:
    void AddControls();
    void ShowStatusLine();
    void StopSearch();
    // The kit's server of the selected row, or 0 when no row or a placeholder is selected.
    LobbyListedServer SelectedServer() const;
    void ShowSorry(const char* text);
    // The character name edit's text becomes the stored player name and the pending
    // character's name.
    void TakeCharacterName();

    CJHeader*        m_pHeader = nullptr;         // owned: children
    CJListBox*       m_pServerList = nullptr;
    CJButton*        m_pRefreshButton = nullptr;
    CJButton*        m_pStopButton = nullptr;
    CJStaticText*    m_pStatusLabel = nullptr;
    CJStaticText*    m_pStatusText = nullptr;
    CJStaticText*    m_pCharacterLabel = nullptr;
    CJTextEdit*      m_pCharacterName = nullptr;
    CJButton*        m_pSelectButton = nullptr;
    CJButton*        m_pPlayerSetupButton = nullptr;
    CJDropDownList*  m_pConnectionType = nullptr;
    CNamedValueArray m_ConnectionTypes;
    CJButton*        m_pArcadeButton = nullptr;
    CJButton*        m_pJoinButton = nullptr;
    CJButton*        m_pHostButton = nullptr;
    CJButton*        m_pCancelButton = nullptr;
    float            m_fRefreshTimer = 0.0f;      // seconds to the next look at the rows
    bool             m_bRowsChanged = false;
    CNamedValueArray m_Rows;                      // row text; value: the kit's server, or kPlaceholderRow
    LobbyServerList* m_pServerListHandle = nullptr;  // owned
    bool             m_bLan = false;
    bool             m_bRefreshing = false;
    CStr             m_StatusText;
    std::uint32_t    m_nLastPercentage = 0;
};
