/*
 * Runs the lobby where players gather before a network race: it finds or waits for a host, shows
 * who is in, carries chat, and counts down to the start. A single state, m_state, decides what
 * input means; network callbacks, message box answers and Update all move it along. Update drives
 * whatever needs time, such as fades, timeouts, the countdown and the player list, so other
 * methods often just set a flag or state for it to pick up. Whether the race config is valid
 * separates a machine still looking for its host from one that is in the room.
 */
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/FeChatListMenu.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/Table.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/Variable.h"

#include "platform/win32/system/Clock.h"

namespace {
// Values given to the message box buttons; Answered and HandleEvent compare the reply against
// them, so a box shown here must use the same pair.
constexpr std::uint32_t kOk = 1, kNo = 2;
constexpr int           kKeyboardRows = 7, kKeyboardColumns = 10, kChatBufferBytes = 39;
constexpr std::uint32_t kChatKeySets = 61;
constexpr std::uint32_t kBootPadMask = 0x80;
// Milliseconds, because the countdown is measured with GetTickCount, whereas m_timeStamp is
// compared in datClock seconds.
constexpr int           kCountdownStepMs = 1000;
constexpr int           kLoadingGameTimeoutMs = 5000;

// Parallel to kStartNames and to the first slots of m_startTexts: BuildContents uses one index for
// all three, so a new entry must go at the same place in each. The player count slot follows them
// and has no entry, since its text is composed at run time.
constexpr const char* kStartKeys[] = {"LOBBY_ClientStarting", "LOBBY_Starting", "LOBBY_Starting3", "LOBBY_Starting2",
                                      "LOBBY_Starting1",      "LOBBY_StartingGo"};
constexpr const char* kStartNames[] = {"%s-ClientRaceStartingText", "%s-RaceStartingText", "%s-RaceStarting3Text",
                                       "%s-RaceStarting2Text",      "%s-RaceStarting1Text", "%s-RaceStartingGoText"};

vlNetManagerDerived* Net() { return vlNetManagerDerived::GetInstance(); }

// Everyone is connected only once no row of the room still waits for a player.
bool EverySlotTaken(const vlNetManagerDerived& net)
{
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    // Bounded by the array size as well as by the configured count, so an oversized mNumPlayers
    // cannot run past the seats. With zero players the loop is skipped and the answer is true.
    for (int i = 0; i < vlRaceConfig::kMaxPlayers && i < race.mNumPlayers; ++i)
        if (!net.IsMember(i))
            return false;
    return true;
}

// Gives -1 without a manager, which callers treat like having no seat: IsHost is then false and
// OnEnter reports not connected.
int OwnIndex()
{
    const vlNetManagerDerived* net = Net();
    return net ? net->GetMyIndex() : -1;
}

// Formats a widget or field name, cut to 127 characters. Callers take c_str() of the returned
// temporary, so the pointer is good only until the end of that call.
std::string Named(const char* pattern, const char* name)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, name);
    return text;
}

// Reads a front end variable by name. The IsA test must come before the cast, as the name may
// belong to another kind of widget; a missing or different widget reads as 0.
int FrontEndInt(const char* name)
{
    uiWidget* widget = vlUiGroup::FindVariable(name);
    return widget && widget->IsA("uiVariable") ? static_cast<uiVariable*>(widget)->GetInt() : 0;
}

// Maps a quit reason to a message key. 3 is the value Update passes when joining times out; a
// reason with no case of its own is reported as a lost host.
const char* ErrorKey(int reason)
{
    switch (reason) {
    case 3: return "WP_JoinFailedMessage";
    case netReasonSealed: return "WP_SessionSealedMessage";
    case netReasonFull: return "WP_SessionFullMessage";
    case netReasonEjected: return "WP_BootMessage";
    case netReasonConnectionLost: return "WP_BadConnectionMessage";
    case netReasonNotHost: return "WP_NotHostingMessage";
    default: return "WP_HostLostMessage";
    }
}

// The icon code of a member's connection state.
int ConnectionIcon(int state)
{
    switch (state) {
    case 2: return 6;
    case 3: return 2;
    default: return 3;
    }
}
}  // namespace

vlFeNetworkWaitForPlayersScreen::vlFeNetworkWaitForPlayersScreen(const char* name, int priority)
    : vlUiGroup(name, priority), m_selectSound(new sndControl("ui:save_game_select"))
{
}

// The sound control is a raw pointer created in the constructor and owned here, unlike the
// widgets, which UnbuildContents destroys.
vlFeNetworkWaitForPlayersScreen::~vlFeNetworkWaitForPlayersScreen() { delete m_selectSound; }

bool vlFeNetworkWaitForPlayersScreen::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeNetworkWaitForPlayersScreen") == 0 || std::strcmp(name, "vlUiGroup") == 0 ||
           vlUiGroup::IsA(name);
}

// Exposes the colours, scales and offsets to the parser under this widget's name, so a screen
// called "X" reads "X.TextScale". The three animation settings use fixed prefixes instead. The
// parser is handed addresses, so the values must outlive its use of them.
void vlFeNetworkWaitForPlayersScreen::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    const char* name = GetName();
    struct Colour {
        const char* field;
        float*      value;
    };
    // Each value must point to four floats, because they are all registered as parVector4.
    for (const Colour& c : {Colour{"%s.DescriptionTextColor", DescriptionTextColor},
                            Colour{"%s.WaitingForDataTextColor", WaitingForDataTextColor},
                            Colour{"%s.RaceStartingTextColor", RaceStartingTextColor},
                            Colour{"%s.TextShadowColor", TextShadowColor},
                            Colour{"%s.DescriptionTextShadowColor", DescriptionTextShadowColor}})
        parser.AddField(parVector4, Named(c.field, name).c_str(), c.value);
    parser.AddField(parFloat, Named("%s.TextScale", name).c_str(), &TextScale);
    parser.AddField(parFloat, Named("%s.RaceStartTextScale", name).c_str(), &RaceStartTextScale);
    parser.AddField(parInt, Named("%s.ShadowOffsetX", name).c_str(), &ShadowOffsetX);
    parser.AddField(parInt, Named("%s.ShadowOffsetY", name).c_str(), &ShadowOffsetY);
    DescriptionTextAnim.AddFields(parser, "DescriptionTextAnim");
    WaitingForDataTextAnim.AddFields(parser, "WaitingForDataTextAnim");
    RaceStartingAnimConfig.AddFields(parser, "RaceStartingAnimConfig");
}

// Creates the child widgets and wires their events. Chat keys travel from m_chatInput to the
// keyboard, and the keyboard reports accepted or cancelled text back to this screen; both message
// boxes answer to it too.
void vlFeNetworkWaitForPlayersScreen::BuildContents()
{
    vlUiGroup::BuildContents();
    const char* name = GetName();
    m_descriptionTable = new uiTable(Named("%s-DescriptionsTable", name).c_str(), 1, kDescriptionRows, 0, 0);
    for (int row = 0; row < kDescriptionRows; ++row) {
        m_descriptionRows[row] = new uiDynamicText(0, 0, 0, "", 60);
        m_descriptionRows[row]->SetFontByName("navigator_largest");
        m_descriptionRows[row]->SetShadowEnabled(true);
        m_descriptionTable->SetCell(m_descriptionRows[row].Get(), 0, row);
    }
    m_waitingText = new uiTranslatedText(Named("%s-WaitingForDataText", name).c_str(), "JOIN_NoHost", 0, 0, 0);
    m_waitingText->SetShadowEnabled(true);
    // Stops before kTextPlayerCount, whose slot is filled below with a uiDynamicText.
    // UpdateCountdown casts that slot to this type without checking, so the two must stay in step.
    for (int i = 0; i < kTextPlayerCount; ++i)
        m_startTexts[i] = new uiTranslatedText(Named(kStartNames[i], name).c_str(), kStartKeys[i], 0, 0, 0);
    auto* count = new uiDynamicText(Named("%s-RaceStartingNumPl", name).c_str(), 50, 200, 0, "", 60);
    count->SetFontByName("navigator_largest");
    m_startTexts[kTextPlayerCount] = count;
    for (auto& text : m_startTexts)
        text->SetShadowEnabled(true);
    m_playerList = new vlFePlayerListMenu("PlayerList", 10);
    m_playerList->SetInput(GetInput());
    // A separate input just for typing, disabled until OpenChat, so that lobby keys do not reach
    // the keyboard while it is hidden.
    m_chatInput = new uiInput("LobbyChatKeyboardInput");
    m_chatInput->SetEnabled(false);
    m_keyboard = new vlFeKeyboard("LobbyChatKeyboard", -10);
    m_keyboard->Hide(true);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kChatBufferBytes, "", kChatKeySets);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    m_chatInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    m_chatList = new vlFeChatListMenu("NetLobbyChatBox", 20);
    m_chatHeading = new vlFeHeading("FE_Chat_Heading", "FEChat_Heading", -10);
    m_bootBox = new vlFeMsgBox("Boot_Confirmation", -100);
    m_errorBox = new vlFeMsgBox("WaitingForPlayersError", -100);
    // Both boxes send the same event id to the same handler; HandleEvent tells them apart by
    // m_bootPending, the sender and the current state.
    for (vlFeMsgBox* box : {m_bootBox.Get(), m_errorBox.Get()})
        box->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
    if (uiInput* input = GetInput()) {
        for (int key : {kChatKey, kTeamKey, kBootKey})
            input->AddEventHandlerForElement(this, uiInput::GetEventIdMatchingKeyId(key), &uiWidget::StandardHandler);
        input->SetPadMask(kBootKey, kBootPadMask);
        input->SetDeviceMask(0xFFFFFFFFu);
    }
}

// Destroys the children, then drops the references, then lets the base class clean up. The
// references must last through the first step, because the destroyed flag is read through them.
void vlFeNetworkWaitForPlayersScreen::UnbuildContents()
{
    uiWidget* elements[] = {m_descriptionTable.Get(), m_waitingText.Get(), m_playerList.Get(), m_chatInput.Get(),
                            m_keyboard.Get(),        m_chatList.Get(),    m_chatHeading.Get(), m_bootBox.Get(),
                            m_errorBox.Get()};
    // The flag is tested just before each Destroy, so an element that is already destroyed is not
    // destroyed a second time.
    for (uiWidget* element : elements)
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    for (auto& row : m_descriptionRows)
        if (row && !(row->GetFlags() & kDestroyed))
            row->Destroy();
    for (auto& text : m_startTexts)
        if (text && !(text->GetFlags() & kDestroyed))
            text->Destroy();
    m_descriptionTable.Reset();
    for (auto& row : m_descriptionRows)
        row.Reset();
    m_waitingText.Reset();
    for (auto& text : m_startTexts)
        text.Reset();
    m_playerList.Reset();
    m_chatInput.Reset();
    m_keyboard.Reset();
    m_chatList.Reset();
    m_chatHeading.Reset();
    m_bootBox.Reset();
    m_errorBox.Reset();
    vlUiGroup::UnbuildContents();
}

// The host is the member with index 0. A machine with no seat has a negative index and so does not
// count as host.
bool vlFeNetworkWaitForPlayersScreen::IsHost() const { return OwnIndex() == 0; }

bool vlFeNetworkWaitForPlayersScreen::IsLan() const { return FrontEndInt("NetworkTypeVar") == eNetworkTypeLAN; }

void vlFeNetworkWaitForPlayersScreen::PlaySelect() { vlUiReplay(m_selectSound); }

// Undoes the SetInputActive(false) made when a box or the chat keyboard opens. A path that closes
// one must end up here, or the room no longer reacts to its own input.
void vlFeNetworkWaitForPlayersScreen::SetInputOn()
{
    SetInputActive(true);
    if (uiInput* input = GetInput())
        input->Flush();
}

// Resets the room on each entry and picks the starting state. With a valid race config it shows
// the description and player list and waits in kJoining; without one, a LAN machine starts in
// kSearching and any other still starts in kJoining, with the list hidden.
void vlFeNetworkWaitForPlayersScreen::OnEnter()
{
    vlNetManagerDerived* net = Net();
    if (IsHost())
        m_raceConfigValid = true;
    else if (!m_raceConfigValid)
        if (vlFeHUB* hub = vlFeHUB::Get(); hub && !hub->IsNetworkHost()) {
            // A joining machine forgets the last race it saw until the host's arrives; the race
            // to come is still a network race.
            hub->ResetRaceConfig();
            VLCONFIG.mRaceConfig.mNetworkRace = 1;
        }
    UpdateRaceInfo();
    coreDisplayf("Connected State: %d", OwnIndex() >= 0 ? 1 : 0);
    // Starts the clock for both the join timeout and the host query interval in Update.
    m_timeStamp = datClock::GetElapsed();
    m_createFailedShown = false;
    m_state = kJoining;
    if (m_raceConfigValid) {
        m_descriptionFade.ShowAfterDelay();
        m_waitingFade.Hide(true);
    } else {
        m_descriptionFade.Hide(true);
        if (IsLan()) {
            m_waitingFade.ShowAfterDelay();
            m_state = kSearching;
        } else {
            m_waitingFade.Hide(true);
        }
    }
    for (int i = 0; i < kStartTexts; ++i) {
        m_startFades[i].Hide(true);
        m_startShown[i] = false;
    }
    m_countdownStart = 0;
    m_hostLost = false;
    if (m_playerList) {
        if (IsHost())
            m_playerList->SetCarChoiceEnabled(true);
        m_playerList->Reset();
        if (m_raceConfigValid)
            m_playerList->SlideIn();
        else
            m_playerList->SetVisible(false);
    }
    if (m_chatHeading)
        m_chatHeading->StartExitSlide(true);
    if (m_chatList) {
        m_chatList->ClearRows(false);
        m_chatList->SlideIn();
    }
    // If the network is already past staging, there is no room to join, so this is handled as a
    // departed host. On a LAN that leads ShowError back to kSearching; elsewhere the error box
    // appears.
    if (net && net->GetCurrentPhase() != PHASE_STAGING && m_state == kJoining)
        NetworkingPostQuit(0, netReasonQuit, false);
}

// Only takes the visuals away. Quitting the session and changing the state are the work of Leave.
void vlFeNetworkWaitForPlayersScreen::OnLeave()
{
    m_descriptionFade.Hide(false);
    m_waitingFade.Hide(false);
    for (int i = 0; i < kStartTexts; ++i) {
        m_startFades[i].Hide(false);
        m_startShown[i] = false;
    }
    if (m_playerList)
        m_playerList->SlideOut();
    if (m_chatList)
        m_chatList->SlideOut();
}

bool vlFeNetworkWaitForPlayersScreen::IsTransitioning()
{
    // The player list's slide is left out: a list ends its slide only when it is drawn, and the
    // room must not wait on it where it is not.
    return m_descriptionFade.IsAnimating() || m_waitingFade.IsAnimating();
}

// Input waits for the description and waiting fades and for an open boot question. kChatClosing is
// left out, so a key pressed while the keyboard fades away does not act on the room.
bool vlFeNetworkWaitForPlayersScreen::CanTakeInput()
{
    return !IsTransitioning() && !m_bootPending &&
           (m_state == kSearching || m_state == kJoining || m_state == kInRoom || m_state == kChatting);
}

// True in the situation where accept can start the countdown, matching the host branch in
// HandleRoomEvent; that branch may still refuse because of the network checks.
bool vlFeNetworkWaitForPlayersScreen::WantsAcceptSound() { return m_state == kInRoom && IsHost() && m_countdownStart == 0; }

void vlFeNetworkWaitForPlayersScreen::HandleHostInfo(const netPacket&, const sockaddr_in& from)
{
    // The first host to answer wins: the state leaves kSearching below, so replies from further
    // hosts end here with a warning.
    if (m_state != kSearching) {
        coreWarningf("Got HOST_INFO but we're not searching for a host");
        return;
    }
    vlNetManagerDerived* net = Net();
    if (!net)
        return;
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    const char* fallback = name[0] ? "" : VLCONFIG.mPlayerSettings.GetProfileName();
    // Falls back from the user name to the profile name, and from there to "Player", so the join
    // never goes out with an empty name.
    if (!name[0]) {
        const std::u16string wide = vlFeWiden(fallback && fallback[0] ? fallback : "Player");
        // Keeps one unit free for the terminating zero, since memcpy does not add one.
        const std::size_t    length = std::min<std::size_t>(wide.size(), vlGameSettings::kWideProfileSize - 1);
        std::memcpy(name, wide.data(), length * sizeof(std::uint16_t));
        name[length] = 0;
    }
    // Restarting the time stamp with the state gives this join its full timeout, rather than what
    // was left from the search.
    m_state = kJoining;
    m_timeStamp = datClock::GetElapsed();
    // kSearching is entered only on a LAN, so the host is joined directly at the address it
    // answered from, without NAT handling.
    net->SetPublicAddress(0);
    net->SetNatMode(false);
    net->Join(from, name, nullptr);
}

// Advances the room by one frame. The fades run even without a network manager, but only while the
// screen is enabled; IsTransitioning reads them, so input stays blocked if a fade was under way
// when the screen was disabled.
void vlFeNetworkWaitForPlayersScreen::Update()
{
    vlNetManagerDerived* net = Net();
    if (IsEnabled())
        ApplyTextFades();
    if (IsEnabled() && net) {
        // Shows the error that was held back while the exit question was open. ShowError changes
        // the state, so this happens once.
        if (m_state == kHostLostAfterConfirm)
            ShowError(netReasonQuit);
        // Slides the list out after the host is lost, but not until a slide in progress has ended.
        // On a LAN the waiting text returns at the same moment.
        if (m_refreshListPending && m_playerList && !m_playerList->IsSliding()) {
            m_playerList->SlideOut();
            if (IsLan() && m_state == kSearching)
                m_waitingFade.ShowAfterDelay();
            m_refreshListPending = false;
        }
        // Repeats the host query at a fixed interval while searching; resetting the stamp keeps it
        // from going out on each frame.
        if (m_state == kSearching && !IsTransitioning() && IsLan() &&
            datClock::GetElapsed() - m_timeStamp > kRequeryHostsSeconds) {
            coreDisplayf("Re-query hosts");
            net->QueryHosts();
            m_timeStamp = datClock::GetElapsed();
        }
        // The room gets its input back only when both the keyboard and the heading are gone, which
        // completes what CloseChat began.
        if (m_state == kChatClosing && m_keyboard && !m_keyboard->IsFading() && m_chatHeading && !m_chatHeading->IsSliding()) {
            SetInputOn();
            m_state = kInRoom;
        }
        UpdateCountdown();
        RebuildPlayerList();
        // Still without a seat after the timeout: handled as a lost host, with reason 3 selecting
        // the join failure message.
        if (net->GetMyIndex() < 0 && net->GetCurrentPhase() == PHASE_STAGING && m_state == kJoining &&
            datClock::GetElapsed() - m_timeStamp > kJoinTimeoutSeconds)
            NetworkingPostQuit(0, 3, false);
        const int own = net->GetMyIndex();
        // The seat must also lie within mNumPlayers, because the index can be known before the
        // config that lists that row. The cursor is put on the player's own row until the fades
        // end and the room opens.
        if (m_state == kJoining && own >= 0 && own < VLCONFIG.mRaceConfig.mNumPlayers && m_playerList) {
            m_playerList->SetCursorRow(own);
            if (!IsTransitioning())
                m_state = kInRoom;
        }
        UpdateDescriptionTexts();
    }
    vlUiGroup::Update();
    // The times are compared exactly, so the sound plays only in the frame whose clock value was
    // stamped on the change. The test against zero rules out a list with no change yet.
    if (m_playerList && m_playerList->GetCarChangeTime() > 0.0f && m_playerList->GetCarChangeTime() == datClock::GetElapsed())
        PlaySelect();
}

// Refills the list from the network state on each update, so joins, departures and car changes
// need no separate notice. A machine without a seat gets an empty list.
void vlFeNetworkWaitForPlayersScreen::RebuildPlayerList()
{
    vlNetManagerDerived* net = Net();
    if (!m_playerList || !net)
        return;
    m_playerList->Clear(true);
    const int own = net->GetMyIndex();
    if (own < 0)
        return;
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    for (int i = 0; i < vlRaceConfig::kMaxPlayers && i < race.mNumPlayers; ++i) {
        // An open seat keeps its row, with a waiting text and no car, so rows continue to match
        // player indices.
        if (!net->IsMember(i)) {
            m_playerList->AddPlayer(i, reinterpret_cast<const std::uint16_t*>(vlFeLookup("JOIN_WaitingForPlayerToJoin").c_str()),
                                    kNoCar, i == own, false, 0);
            continue;
        }
        std::u16string name(reinterpret_cast<const char16_t*>(net->GetPeerName(i)));
        // A nameless member gets a generic label: index 0 uses "JOIN_Host", index 2 uses
        // "CM_3_Players".
        if (name.empty()) {
            char key[32];
            std::snprintf(key, sizeof key, "CM_%d_Players", i + 1);
            name = vlFeLookup(i == 0 ? "JOIN_Host" : key);
        }
        m_playerList->AddPlayer(i, reinterpret_cast<const std::uint16_t*>(name.c_str()), race.mPlayers[i].mCar, i == own,
                                true, ConnectionIcon(net->GetConnectionState(i)));
    }
}

// Only the host steps through the numbers and starts the race; a client just keeps the player
// count current. It must run once per update, as each step is found by comparing this elapsed time
// with the last.
void vlFeNetworkWaitForPlayersScreen::UpdateCountdown()
{
    vlNetManagerDerived* net = Net();
    if (m_countdownStart == 0 || !net)
        return;
    if (IsHost()) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
        // 0x000000F4 gives 500 ms.
        const std::uint32_t elapsed = GetTickCount() - m_countdownStart;
        const std::uint32_t previous = m_lastElapsed;
        auto                step = [&](int hide, int show) {
            m_startFades[hide].Hide(false);
            m_startShown[hide] = false;
            m_startFades[show].Show(false);
            m_startShown[show] = true;
        };
        // A step happens when a threshold lies between two updates: previous 990 and elapsed 1010
        // replaces "3" with "2". Testing elapsed alone would repeat the step on later frames.
        if (previous < kCountdownStepMs && elapsed >= kCountdownStepMs)
            step(kTextThree, kTextTwo);
        else if (previous < 2 * kCountdownStepMs && elapsed >= 2 * kCountdownStepMs)
            step(kTextTwo, kTextOne);
        else if (previous < 3 * kCountdownStepMs && elapsed >= 3 * kCountdownStepMs)
            step(kTextOne, kTextGo);
        else if (elapsed >= 3 * kCountdownStepMs && !m_startFades[kTextGo].IsAnimating()) {
            // Reached after three seconds and once the "Go" fade has stopped. Clearing the start
            // first ends the countdown, so the race is not started again on the next update.
            m_countdownStart = 0;
            StartRace();
        }
        m_lastElapsed = elapsed;
    }
    // Rewritten on each update of the countdown, on host and clients alike, so the number follows
    // players who drop out.
    if (auto* count = static_cast<uiDynamicText*>(m_startTexts[kTextPlayerCount].Get())) {
        char digits[16];
        std::snprintf(digits, sizeof digits, " %d", net->GetNumPeers());
        const std::u16string text = vlFeLookup("JOIN_Starting_Game_Num_Players") + vlFeWiden(digits);
        count->SetText(reinterpret_cast<const std::uint16_t*>(text.c_str()));
    }
}

// Multiplies each channel, alpha included, by the fade level and the tint: 0.8 at level 0.5 with
// tint 0.5 gives 0.2. At level 0 text and shadow vanish together. A null text is skipped, which
// covers widgets that are not built.
void vlFeNetworkWaitForPlayersScreen::ApplyTextFade(float level, uiText* text, const float colour[4], const float shadow[4],
                                                    const float fadeColour[4], float scale)
{
    if (!text)
        return;
    text->SetBlendColorRGBA(colour[0] * level * fadeColour[0], colour[1] * level * fadeColour[1],
                            colour[2] * level * fadeColour[2], colour[3] * level * fadeColour[3], false);
    text->SetShadowColorRGBA(shadow[0] * level * fadeColour[0], shadow[1] * level * fadeColour[1],
                             shadow[2] * level * fadeColour[2], shadow[3] * level * fadeColour[3], false);
    text->SetShadowOffset(ShadowOffsetX, ShadowOffsetY);
    text->SetScale(scale, scale);
}

void vlFeNetworkWaitForPlayersScreen::ApplyTextFades()
{
    const vlFeColors* colors = vlFeFindColors();
    // White leaves the colours unchanged, so the texts still draw when no colour widget is found.
    float             faded[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float             rowColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (colors) {
        const vlFeColor f = colors->GetColor(45, false);
        const vlFeColor r = colors->GetColor(12, true);
        faded[0] = f.r, faded[1] = f.g, faded[2] = f.b, faded[3] = f.a;
        rowColour[0] = r.r, rowColour[1] = r.g, rowColour[2] = r.b, rowColour[3] = r.a;
    }
    // Each fade is advanced before its level is read, so the texts show this frame's value.
    m_descriptionFade.Update();
    for (auto& row : m_descriptionRows)
        ApplyTextFade(m_descriptionFade.GetLevel(), row.Get(), rowColour, DescriptionTextShadowColor, faded, TextScale);
    m_waitingFade.Update();
    ApplyTextFade(m_waitingFade.GetLevel(), m_waitingText.Get(), WaitingForDataTextColor, TextShadowColor, faded, TextScale);
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < kStartTexts; ++i) {
        m_startFades[i].Update();
        // The start texts normally keep their own colour; they take the tint only while the exit
        // question is open.
        ApplyTextFade(m_startFades[i].GetLevel(), m_startTexts[i].Get(), RaceStartingTextColor, TextShadowColor,
                      m_state == kConfirmExit ? faded : kWhite, RaceStartTextScale);
    }
}

// Returns the first countdown step marked as shown, or "" if there is none. It relies on
// kTextThree to kTextGo being consecutive and in the order of kTexts.
const char* vlFeNetworkWaitForPlayersScreen::GetShownCountdownText() const
{
    static constexpr const char* kTexts[] = {"3", "2", "1", "Go"};
    for (int i = kTextThree; i <= kTextGo; ++i)
        if (m_startShown[i])
            return kTexts[i - kTextThree];
    return "";
}

// Starts the countdown on host and client alike, with different opening texts: the host shows its
// starting text and "3", a client only a general notice. Car choice is locked until StopCountdown.
void vlFeNetworkWaitForPlayersScreen::StartCountdown()
{
    m_lastElapsed = 0;
    m_countdownStart = GetTickCount();
    // 0 stands for "no countdown" throughout the screen, so a tick count that happens to be 0 is
    // stored as 1.
    if (m_countdownStart == 0)
        m_countdownStart = 1;
    const bool host = IsHost();
    auto       set = [&](int i, bool shown) {
        m_startShown[i] = shown;
        if (shown)
            m_startFades[i].Show(false);
        else
            m_startFades[i].Hide(false);
    };
    set(kTextClientStarting, !host);
    set(kTextStarting, host);
    set(kTextThree, host);
    set(kTextTwo, false);
    set(kTextOne, false);
    set(kTextGo, false);
    set(kTextPlayerCount, true);
    // Open chat would leave the room's input off during the countdown, and the host could then not
    // cancel it with back.
    if (m_state == kChatting)
        CloseChat();
    if (m_playerList)
        m_playerList->SetCarChoiceEnabled(false);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(true, true);
}

// Reverses StartCountdown on this machine only. A host must also unseal the session and tell the
// others, as HandleRoomEvent does.
void vlFeNetworkWaitForPlayersScreen::StopCountdown()
{
    m_countdownStart = 0;
    m_lastElapsed = 0;
    for (int i = 0; i < kStartTexts; ++i) {
        m_startFades[i].Hide(false);
        m_startShown[i] = false;
    }
    if (m_playerList)
        m_playerList->SetCarChoiceEnabled(true);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(false, true);
}

void vlFeNetworkWaitForPlayersScreen::StartRace()
{
    vlNetManagerDerived* net = Net();
    if (!net)
        return;
    // No handler accepts input in this state, so nothing can interfere while the race loads.
    m_state = kStarting;
    net->SetSessionSealed(true);
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    if ((race.mRaceType == kRaceCaptureTheFlag || race.mRaceType == kRaceBombTag) &&
        (race.mTeamMode == kTeamOpposingBalanced || race.mTeamMode == kTeamOpposingUnbalanced)) {
        // Team changes come before anything is sent, so the config that goes out holds their
        // result.
        TrimOverfullTeams(true);
        AutoAssignColorsForNeutralTeamMembers();
    }
    // Race data goes out before the phase change that sends everyone to loading.
    if (race.mCustomRace)
        net->SendCustomRace();
    net->SendRaceConfig(4, net->GetValidMask());
    net->StartPhase(PHASE_LOADING_GAME, kLoadingGameTimeoutMs, kLoadingGameTimeoutMs);
}

// Called for each config that arrives, and also when another player leaves. Only the first valid
// one moves the screen from waiting to joining; later ones just refresh the race information, so
// the state and an open chat are left alone.
void vlFeNetworkWaitForPlayersScreen::ReceivedNewRaceConfig()
{
    coreDisplayf("vlFeNetworkWaitForPlayersScreen::ReceivedNewRaceConfig");
    const bool first = !m_raceConfigValid;
    m_raceConfigValid = true;
    UpdateRaceInfo();
    if (!first)
        return;
    coreDisplayf("vlFeNetworkWaitForPlayersScreen::ReceivedNewRaceConfig: first valid race config");
    m_descriptionFade.ShowAfterDelay();
    m_waitingFade.Hide(false);
    m_state = kJoining;
    m_refreshListPending = false;
    if (m_playerList) {
        m_playerList->SetVisible(true);
        m_playerList->SlideIn();
        m_playerList->SetCarChoiceEnabled(true);
    }
}

void vlFeNetworkWaitForPlayersScreen::ReceivedNewCustomRace()
{
    coreDisplayf("vlFeNetworkWaitForPlayersScreen::ReceivedNewCustomRace");
    VLCONFIG.mRaceConfig.mCustomRace = 1;
}

// Handles a departure. A host that stopped hosting itself does nothing here, another player's exit
// only refreshes the race information, and the loss of member 0 closes the room.
void vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit(int index, int reason, bool wasHost)
{
    coreDisplayf("vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit - playerIndex=%d  reason=%s  stoppedHosting=%s", index,
                 "", wasHost ? "true" : "false");
    if (wasHost)
        return;
    if (index != 0) {
        ReceivedNewRaceConfig();
        return;
    }
    UpdateRaceInfo();
    if (m_countdownStart != 0) {
        StopCountdown();
    } else {
        m_descriptionFade.Hide(false);
        for (int i = 0; i < kStartTexts; ++i) {
            m_startFades[i].Hide(false);
            m_startShown[i] = false;
        }
    }
    // The list is not moved here, as it may be in mid-slide; Update slides it out when it is free.
    m_refreshListPending = true;
    // Makes the next config count as the first again, which is what brings the list and
    // description back after a new host is found.
    m_raceConfigValid = false;
    m_hostLost = true;
    switch (m_state) {
    case kJoining:
    case kInRoom: ShowError(reason); break;
    case kChatting:
        CloseChat();
        SetInputOn();
        ShowError(reason);
        break;
    // The exit question is still open, so the error waits: answering yes leaves at once, while no
    // leads to kHostLostAfterConfirm, and Update then shows the error.
    case kConfirmExit: m_state = kHostLostWhileConfirming; break;
    case kHostLost: coreWarningf("vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit() - unhandled state 'Host Lost'"); break;
    case kExitingAfterHostLost:
        coreWarningf("vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit() - unhandled state 'Exiting After Host Lost'");
        break;
    case kQuitting: coreWarningf("vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit() - unhandled state 'Quitting'"); break;
    default: coreWarningf("vlFeNetworkWaitForPlayersScreen::NetworkingPostQuit() - unhandled state %d", m_state); break;
    }
}

// Turns a lost host into either a message or a new search. With the box open the state is
// kHostLost, and the player's reply reaches Answered, which leaves the room.
void vlFeNetworkWaitForPlayersScreen::ShowError(int reason)
{
    m_state = kHostLost;
    m_errorKey = ErrorKey(reason);
    // A client that quit by its own choice needs no message.
    if (reason == netReasonClientQuit)
        return;
    if (reason == netReasonQuit && IsLan()) {
        // The joining machine looks for a host again.
        m_state = kSearching;
        m_hostLost = false;
        m_timeStamp = datClock::GetElapsed();
        return;
    }
    if (m_errorBox) {
        m_errorBox->ShowMessage(m_errorKey, "IO_OK", kOk);
        m_errorBox->SelectButtonByValue(kOk);
        m_errorBox->OnEnter();
    }
    SetInputActive(false);
}

// Quits the session if this machine has a seat, then asks the hub to go back. The reason tells a
// closing host from a departing client. The leaving states set by Answered last only while this
// runs, since kQuitting replaces them.
void vlFeNetworkWaitForPlayersScreen::Leave()
{
    if (vlNetManagerDerived* net = Net(); net && net->GetMyIndex() >= 0)
        net->Quit(IsHost() ? netReasonQuit : netReasonClientQuit);
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestBack();
    m_state = kQuitting;
    m_raceConfigValid = false;
}

// Hands the input over to the keyboard: the typing input goes on and the screen's own goes off, so
// typed keys do not also act on the lobby.
void vlFeNetworkWaitForPlayersScreen::OpenChat()
{
    m_state = kChatting;
    if (m_chatInput) {
        m_chatInput->SetEnabled(true);
        m_chatInput->Flush();
    }
    if (m_keyboard) {
        m_keyboard->Show(false);
        m_keyboard->SetText("");
        m_keyboard->ResetCursor();
    }
    if (m_chatHeading)
        m_chatHeading->StartInitialSlide(false);
    SetInputActive(false);
}

// Does not turn the room's input back on; Update does so after the fade. A caller that moves to
// another state at once, like NetworkingPostQuit, must call SetInputOn itself.
void vlFeNetworkWaitForPlayersScreen::CloseChat()
{
    if (m_chatInput)
        m_chatInput->SetEnabled(false);
    if (m_keyboard)
        m_keyboard->Hide(false);
    if (m_chatHeading)
        m_chatHeading->StartExitSlide(false);
    m_state = kChatClosing;
}

// Sends the typed line and clears it, leaving the keyboard open for the next one. An empty line is
// not sent, and the length excludes the terminating zero.
void vlFeNetworkWaitForPlayersScreen::SendChatLine()
{
    const char* text = m_keyboard ? m_keyboard->GetText() : "";
    if (vlNetManagerDerived* net = Net(); net && text[0])
        net->SendChat(static_cast<int>(std::strlen(text)), 0, text);
    if (m_keyboard) {
        m_keyboard->SetText("");
        m_keyboard->ResetCursor();
    }
}

// Acts on a closed message box according to the state in which it was shown. The first two cases
// have just one way out, so the answer's value matters only for the exit question.
void vlFeNetworkWaitForPlayersScreen::Answered(std::uint32_t answer)
{
    SetInputOn();
    switch (m_state) {
    case kCreateFailed:
        m_state = kLeavingAfterCreateFailed;
        Leave();
        break;
    case kHostLost:
        m_state = kExitingAfterHostLost;
        Leave();
        break;
    case kHostLostWhileConfirming:
    case kConfirmExit:
        if (answer == kOk) {
            if (m_countdownStart != 0)
                StopCountdown();
            Leave();
        } else {
            // The old state is read before the assignment, so declining returns to the room only
            // if the host is still there.
            m_state = m_state == kHostLostWhileConfirming ? kHostLostAfterConfirm : kInRoom;
        }
        break;
    default: break;
    }
}

void vlFeNetworkWaitForPlayersScreen::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlNetManagerDerived* net = Net();
    // While the boot question is open, everything but its own answer is ignored. The sender is
    // checked too, because the error box uses the same event id.
    if (m_bootPending) {
        const auto* answer = sender == m_bootBox.Get() && id == vlFeMsgBox::kAnswered
                                 ? dynamic_cast<const vlFeMsgBoxResult*>(payload)
                                 : nullptr;
        if (!answer)
            return;
        // The slot under the cursor must still hold the player the host chose to boot.
        const int slot = m_playerList ? m_playerList->GetCursorRow() : -1;
        if (answer->value == kOk && net && net->IsMember(slot) &&
            ntohl(net->GetPeerAddress(slot).sin_addr.s_addr) == m_bootAddress)
            net->Eject(slot, netReasonEjected);
        m_bootPending = false;
        m_bootAddress = 0;
        SetInputOn();
        return;
    }
    // The exit question also uses m_bootBox; with m_bootPending false its answer passes the block
    // above and is handled here.
    if (id == vlFeMsgBox::kAnswered) {
        if (const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload))
            Answered(answer->value);
        return;
    }
    switch (m_state) {
    case kSearching:
    case kJoining:
        if (id == uiEvent::kKeyBack && CanTakeInput())
            Leave();
        break;
    case kInRoom: HandleRoomEvent(id); break;
    case kChatting:
        // A line can be accepted by the keyboard or by the accept key of the screen's own input;
        // both send it.
        if (id == vlUiKeyboard::kTextAccepted || (id == uiEvent::kKeyAccept && sender == GetInput()))
            SendChatLine();
        else if (id == vlUiKeyboard::kCancelled || id == uiEvent::kKeyBack ||
                 (id == uiInput::GetEventIdMatchingKeyId(kChatKey) && m_keyboard && !m_keyboard->IsFading()))
            CloseChat();
        break;
    default: break;
    }
}

// Handles the keys of the open room. Chat, boot and team changes are refused during the countdown,
// whereas back still works.
void vlFeNetworkWaitForPlayersScreen::HandleRoomEvent(std::uint32_t id)
{
    vlNetManagerDerived* net = Net();
    if (!net)
        return;
    const bool counting = m_countdownStart != 0;
    if (id == uiInput::GetEventIdMatchingKeyId(kChatKey)) {
        if (CanTakeInput() && !counting)
            OpenChat();
    } else if (id == uiEvent::kKeyBack) {
        // For the host, back first cancels a running countdown: the session opens to joiners again
        // and the others are told to stop. A second press is then needed to leave.
        if (IsHost() && counting) {
            net->SetSessionSealed(false);
            net->SendStopCountdown();
            StopCountdown();
        } else if (!IsLan()) {
            m_state = kConfirmExit;
            if (m_bootBox) {
                m_bootBox->ShowMessage(IsHost() ? "MB_ConfirmExitScreen_Host" : "MB_ConfirmExitScreen", "IO_Yes", kOk,
                                       "IO_No", kNo);
                m_bootBox->SelectButtonByValue(kNo);
                m_bootBox->OnEnter();
            }
            SetInputActive(false);
            PlaySelect();
        } else {
            if (counting)
                StopCountdown();
            Leave();
        }
    } else if (id == uiEvent::kKeyAccept && IsHost()) {
        // The start needs all peers reachable, an active internet match when NAT is in use, and a
        // working link. The first check that fails logs its reason and leaves the room as it was.
        if (!net->AllPeersReachable())
            coreErrorf("Can't start the countdown because not everybody is done with NAT negotiation");
        else if (net->IsNatMode() && vlFeInternet::GetHostState() != vlFeInternetState::kHosting)
            coreErrorf("Can't start a match.  vlFeInternet::GetCreateMatchResult()==%d", vlFeInternet::GetHostState());
        else if (!net->IsLinkUp())
            coreErrorf("Can't start a match.  Cable disconnected?");
        else if (!counting) {
            // Sealing comes first, so nobody can join once the countdown is announced.
            net->SetSessionSealed(true);
            net->SendStartCountdown();
            StartCountdown();
        }
    } else if (id == uiInput::GetEventIdMatchingKeyId(kBootKey) && IsHost() && !counting && m_playerList) {
        const int row = m_playerList->GetCursorRow();
        std::uint32_t slot = 0, unused = 0;
        // Slot 0 is the host, who cannot boot himself.
        if (m_playerList->IsRowBootable(row) && m_playerList->GetRowIds(row, &slot, &unused) && slot != 0 && m_bootBox) {
            m_bootBox->ShowMessage("MB_ConfirmBoot", "IO_OK", kOk, "IO_Cancel", kNo);
            m_bootBox->SelectButtonByValue(kNo);
            m_bootBox->OnEnter();
            // Remembers who was chosen by address rather than by row, because rows can change
            // hands while the question is open; HandleEvent compares it with the address held when
            // the answer comes.
            m_bootAddress = ntohl(net->GetPeerAddress(static_cast<int>(slot)).sin_addr.s_addr);
            m_bootPending = true;
            SetInputActive(false);
            PlaySelect();
        }
    } else if (id == uiInput::GetEventIdMatchingKeyId(kTeamKey) && !counting && m_playerList &&
               m_playerList->GetCursorRow() == m_playerList->GetOwnRow()) {
        net->SendTeamRequest();
        PlaySelect();
    }
}

// Refreshes the button hints around the screen. The guards matter because the perimeter belongs to
// the hub: writing while another screen is current or a transition runs would overwrite hints that
// are not this screen's.
void vlFeNetworkWaitForPlayersScreen::UpdateDescriptionTexts()
{
    vlFeHUB*       hub = vlFeHUB::Get();
    vlFePerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    vlNetManagerDerived* net = Net();
    if (!perimeter || !net || hub->GetCurrentScreen() != eWaitingForPlayersToJoin || hub->IsTransitionRunning() ||
        !(CanTakeInput() || m_state == kChatClosing))
        return;
    // An empty text switches its button off, so a slot not set below is blank. During kChatClosing
    // this clears the chat hints while the keyboard fades.
    const char* texts[7] = {"", "", "", "", "", "", ""};
    const bool  counting = m_countdownStart != 0;
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    const bool onOwnRow = m_playerList && m_playerList->GetCursorRow() == m_playerList->GetOwnRow();
    if (m_state == kInRoom && !counting) {
        texts[0] = IsHost() ? "BT_ok_to_start_the_game" : "";
        texts[1] = "BT_back_to_previous_screen";
        if ((race.mRaceType == kRaceCaptureTheFlag || race.mRaceType == kRaceBombTag) &&
            (race.mTeamMode == kTeamOpposingBalanced || race.mTeamMode == kTeamOpposingUnbalanced) && onOwnRow)
            texts[2] = "BT_change_team_membership";
        // The host's status line goes by urgency: link down, then ready when all seats are filled
        // and all peers reachable, otherwise waiting.
        if (IsHost())
            texts[3] = !net->IsLinkUp()                              ? "net_cable_disconnected"
                       : EverySlotTaken(*net) && net->AllPeersReachable() ? "BT_NAT_Ready"
                                                                      : "BT_NAT_Waiting";
        texts[5] = m_hostLost ? "" : "BT_to_show_chat_keyboard";
        texts[6] = IsHost() && m_playerList && m_playerList->GetCursorRow() > 0 ? "BT_boot_player" : "";
    } else if (m_state == kInRoom || m_state == kSearching || m_state == kJoining) {
        texts[1] = "BT_back_to_previous_screen";
    } else if (m_state == kChatting) {
        texts[0] = "BT_ok_to_press_key";
        texts[1] = "BT_back_to_cancel_input";
        texts[2] = "BT_for_hot_keys";
        texts[5] = m_keyboard && m_keyboard->IsInListMode() ? "BT_to_toggle_hotkey_pages" : "BT_to_shift";
    }
    // Comes after the state's own texts so that a missing link replaces the team or hot key hint
    // in any state.
    if (!net->IsLinkUp())
        texts[2] = "net_cable_disconnected";
    // Index for index with texts. A 0 marks a slot without a key, such as the host's status line.
    const std::uint32_t events[7] = {uiEvent::kKeyAccept,
                                     uiEvent::kKeyBack,
                                     uiInput::GetEventIdMatchingKeyId(kTeamKey),
                                     0,
                                     0,
                                     uiInput::GetEventIdMatchingKeyId(kChatKey),
                                     uiInput::GetEventIdMatchingKeyId(kBootKey)};
    for (int i = 0; i < 7; ++i)
        if (i != 4)
            perimeter->SetButton(i, texts[i], texts[i][0] != 0, this, events[i], &uiWidget::StandardHandler);
}

// A line that arrives before the list is built, or after it is torn down, is dropped.
void vlFeNetworkWaitForPlayersScreen::AddChatLine(const char* text, int colour, const std::uint16_t* name)
{
    if (m_chatList)
        m_chatList->AddItem(colour, name, text);
}

void vlFeNetworkWaitForPlayersScreen::ClearChat()
{
    if (m_chatList)
        m_chatList->ClearLines();
}
