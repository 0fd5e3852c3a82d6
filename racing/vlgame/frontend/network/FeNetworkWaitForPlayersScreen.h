#pragma once
// vlFeNetworkWaitForPlayersScreen: the room where the players of a network race meet before it.
// On the host it waits for players and starts the race; on a joining machine it finds a host on
// the LAN (a query every 2 s), joins it (given up after 6 s without an index) and waits for the
// host's start. While the players wait it shows the race description (six rows), the player list
// with cars, team colours and connection icons, and the chat; the local player steps through the
// allowed cars, asks for a team and chats through the on-screen keyboard; the host boots players
// and starts a three-second countdown (3, 2, 1, Go at 0, 1, 2 and 3 s) into the race through the
// peer layer's phase handshake. Failed joins, a lost host and bootings end in the error box; on a
// LAN a lost host sends the joining machine back to searching.
// The hub creates it once (element "WaitingForPlayers") and passes it host answers, departures
// and chat; the network handlers pass it race configurations and the countdown. Main thread only.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/hub/FrontEndScreens.h"
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/zel/src/ui/Ref.h"

#include "platform/winsock/Winsock.h"

class sndControl;
class uiDynamicText;
class uiInput;
class uiTable;
class uiText;
class uiTranslatedText;
class vlFeChatListMenu;
class vlFeHeading;
class vlFeKeyboard;
class vlFeMsgBox;
class vlFePlayerListMenu;
struct netPacket;

class vlFeNetworkWaitForPlayersScreen : public vlUiGroup, public vlFeChatHooks {
public:
    enum State : std::int32_t {
        kCreateFailed = 1, kSearching = 2, kJoining = 3, kInRoom = 4, kHostLost = 7, kExitingAfterHostLost = 9,
        kLeavingAfterCreateFailed = 10, kStarting = 11, kHostLostWhileConfirming = 12, kHostLostAfterConfirm = 13,
        kConfirmExit = 14, kQuitting = 15, kChatting = 16, kChatClosing = 17,
    };
    static constexpr int   kDescriptionRows = 6;
    static constexpr int   kStartTexts = 7;   // client-starting, starting, 3, 2, 1, Go, player count
    static constexpr float kRequeryHostsSeconds = 2.0f;
    static constexpr float kJoinTimeoutSeconds = 6.0f;
    static constexpr int   kChatKey = 3, kTeamKey = 8, kBootKey = 10;

    vlFeNetworkWaitForPlayersScreen(const char* name, int priority);
    ~vlFeNetworkWaitForPlayersScreen() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeNetworkWaitForPlayersScreen"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override;
    bool        WantsAcceptSound() override;
    bool        WantsBackSound() override { return true; }

    // From the hub and the network handlers.
    void HandleHostInfo(const netPacket& packet, const sockaddr_in& from);
    void NetworkingPostQuit(int index, int reason, bool wasHost);
    void ReceivedNewRaceConfig();
    void ReceivedNewCustomRace();
    void StartCountdown();
    void StopCountdown();
    void AddChatLine(const char* text, int colour, const std::uint16_t* name) override;
    void ClearChat() override;

    // The race description's six rows from the race configuration.
    void UpdateRaceInfo();
    // The cars the race's restriction allows, in ascending order, of those unlocked.
    void UpdateAllowedCars();
    // Teams before a team battle: overfull teams give up their highest slots, then the undecided
    // join the smaller team (a tie decided by the room's random stream).
    void TrimOverfullTeams(bool connectedOnly);
    void AutoAssignColorsForNeutralTeamMembers();

    State                GetState() const { return m_state; }
    bool                 IsRaceConfigValid() const { return m_raceConfigValid; }
    bool                 IsCountdownRunning() const { return m_countdownStart != 0; }
    const std::uint16_t* GetDescriptionRow(int row) const;
    vlFePlayerListMenu*  GetPlayerList() const { return m_playerList.Get(); }
    vlFeChatListMenu*    GetChatList() const { return m_chatList.Get(); }
    vlFeKeyboard*        GetChatKeyboard() const { return m_keyboard.Get(); }
    vlFeMsgBox*          GetErrorBox() const { return m_errorBox.Get(); }
    // The box that asks the host to confirm a boot, or the player to confirm leaving.
    vlFeMsgBox*          GetConfirmBox() const { return m_bootBox.Get(); }
    const char*          GetErrorKey() const { return m_errorKey; }
    // The start text shown now: "3", "2", "1", "Go" or empty.
    const char*          GetShownCountdownText() const;

    float                  DescriptionTextColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                  WaitingForDataTextColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                  RaceStartingTextColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                  TextShadowColor[4] = {0.0f, 0.0f, 0.0f, 0.3f};
    float                  DescriptionTextShadowColor[4] = {0.0f, 0.0f, 0.0f, 0.3f};
    float                  TextScale = 1.0f;
    float                  RaceStartTextScale = 1.0f;
    std::int32_t           ShadowOffsetX = 3, ShadowOffsetY = 3;
    vlFeShowHideAnimParams DescriptionTextAnim, WaitingForDataTextAnim, RaceStartingAnimConfig;

private:
    enum StartText { kTextClientStarting, kTextStarting, kTextThree, kTextTwo, kTextOne, kTextGo, kTextPlayerCount };

    bool IsHost() const;
    bool IsLan() const;
    void Leave();
    void ShowError(int reason);
    void StartRace();
    void RebuildPlayerList();
    void UpdateCountdown();
    void ApplyTextFades();
    void ApplyTextFade(float level, uiText* text, const float colour[4], const float shadow[4],
                       const float fadeColour[4], float scale);
    void UpdateDescriptionTexts();
    void OpenChat();
    void CloseChat();
    void SendChatLine();
    void HandleRoomEvent(std::uint32_t id);
    void Answered(std::uint32_t answer);
    void PlaySelect();
    void SetInputOn();
    void SetRow(int row, const char* key);

    uiRef<uiTable>            m_descriptionTable;
    uiRef<uiDynamicText>      m_descriptionRows[kDescriptionRows];
    uiRef<uiTranslatedText>   m_waitingText;
    uiRef<uiText>             m_startTexts[kStartTexts];
    uiRef<vlFePlayerListMenu> m_playerList;
    uiRef<uiInput>            m_chatInput;
    uiRef<vlFeKeyboard>       m_keyboard;
    uiRef<vlFeChatListMenu>   m_chatList;
    uiRef<vlFeHeading>        m_chatHeading;
    uiRef<vlFeMsgBox>         m_bootBox;
    uiRef<vlFeMsgBox>         m_errorBox;
    sndControl*               m_selectSound = nullptr;   // owned

    vlFeShowHideAnim m_descriptionFade{&DescriptionTextAnim};
    vlFeShowHideAnim m_waitingFade{&WaitingForDataTextAnim};
    vlFeShowHideAnim m_startFades[kStartTexts] = {
        vlFeShowHideAnim(&RaceStartingAnimConfig), vlFeShowHideAnim(&RaceStartingAnimConfig),
        vlFeShowHideAnim(&RaceStartingAnimConfig), vlFeShowHideAnim(&RaceStartingAnimConfig),
        vlFeShowHideAnim(&RaceStartingAnimConfig), vlFeShowHideAnim(&RaceStartingAnimConfig),
        vlFeShowHideAnim(&RaceStartingAnimConfig)};
    bool          m_startShown[kStartTexts] = {};
    float         m_timeStamp = 0.0f;
    bool          m_raceConfigValid = false;
    bool          m_refreshListPending = false;
    bool          m_createFailedShown = false;
    bool          m_bootPending = false;
    std::uint32_t m_bootAddress = 0;
    State         m_state = kJoining;
    bool          m_hostLost = false;
    std::uint32_t m_countdownStart = 0;
    std::uint32_t m_lastElapsed = 0;
    const char*   m_errorKey = "";
};
