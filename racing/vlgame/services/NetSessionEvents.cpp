// The game's reactions to session events: join requests with the joiner's car, host answers,
// members leaving, the phases of loading and playing a race, messages, the lobby service's
// datagrams and the rate of player updates.

#include "racing/vlgame/services/NetManager.h"

#include "racing/uikit/Group.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlnet/InternetState.h"
#include "racing/vlnet/Lobby.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Variable.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t kLobbyQuery[] = {0xFE, 0xFD};
constexpr std::uint8_t kNatNegotiation[] = {0xFD, 0xFC, 0x1E, 0x66, 0x6A, 0xB2};

// The length is tested first, so memcmp never reads past a short datagram: a single byte fails a
// two-byte prefix without being compared.
bool StartsWith(const std::uint8_t* datagram, int length, const std::uint8_t* prefix, int prefixLength)
{
    return length >= prefixLength && std::memcmp(datagram, prefix, static_cast<std::size_t>(prefixLength)) == 0;
}

// The integer of a front-end variable, or `fallback` when there is none.
int FrontEndInt(const char* name, int fallback)
{
    uiWidget* widget = vlUiGroup::FindVariable(name);
    return widget && widget->IsA("uiVariable") ? static_cast<uiVariable*>(widget)->GetInt() : fallback;
}

// A vehicle or colour a peer names: 0 unless within 0 to 31.
std::uint8_t Choice(std::uint8_t value) { return value < vlNetManagerDerived::kChoicesPerByte ? value : 0; }

// Copies up to the terminator or capacity - 1 characters: with a capacity of 4, "abcdef" becomes
// "abc". Codes from 256 up turn into '?', and a null source gives an empty string. The capacity
// must be at least 1, because the terminator is written in every case.
void Narrow(char* out, int capacity, const std::uint16_t* wide)
{
    int i = 0;
    for (; wide && wide[i] && i < capacity - 1; ++i)
        out[i] = wide[i] < 256 ? static_cast<char>(wide[i]) : '?';
    out[i] = 0;
}

// Chooses the message for member 0 leaving. Reasons without a case of their own get the general
// disconnect text.
const char* HostLeftKey(int reason)
{
    switch (reason) {
    case netReasonQuit: return "host_left";
    case netReasonClientQuit: return "host_me_left";
    case netReasonEjected: return "host_ejected_me";
    case netReasonConnectionLost: return "host_connection_lost";
    default: return "host_disconnected";
    }
}

// A plain quit has no case here, so it shares "peer_left" with the unlisted reasons.
const char* PeerLeftKey(int reason)
{
    switch (reason) {
    case netReasonEjected: return "peer_got_ejected";
    case netReasonConnectionLost: return "peer_connection_lost";
    default: return "peer_left";
    }
}

} // namespace

// Also false while there is no game state object, so callers need no null test of their own.
bool vlNetManagerDerived::InState(int state) const
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->GetState() == state;
}

// Disarms the delayed reload before the base class resets, so a reload armed by OnPhaseGo in one
// session is not posted by Update in the next.
void vlNetManagerDerived::Reset()
{
    m_ReadyReported = false;
    m_RaceLoadTime = 0.0f;
    m_PendingReload = false;
    vlNetManager::Reset();
}

void vlNetManagerDerived::Update()
{
    // OnPhaseGo arms this timer. The flag is cleared before the request is posted, so one go
    // signal leads to one request, and it is spent even when there is no game state to take it.
    if (m_PendingReload && datClock::GetElapsed() - m_RaceLoadTime >= kReloadDelaySeconds) {
        m_PendingReload = false;
        if (vlGameState* game = vlGameState::GetInstance())
            game->PostRequest(kRequestGameAgain);
    }
    vlNetManager::Update();
    // The counter is the last operand, so it advances only during a race with the link down. The
    // message appears on the update that finds it at 0 and not on the ones after.
    if (InState(kStateGame) && !m_LinkUp && m_CableFrames++ == 0)
        ShowKey("net_cable_disconnected", m_MyIndex, nullptr);
    // This side reports ready on the first update of the loading phase. The flag holds back
    // repeats until OnPhaseGo or Reset clears it.
    if (m_StartingPhase == PHASE_LOADING_GAME && !m_ReadyReported) {
        PhaseReady(PHASE_LOADING_GAME);
        m_ReadyReported = true;
    } else if (m_StartingPhase != PHASE_INVALID && m_StartingPhase != PHASE_LOADING_GAME &&
               m_StartingPhase != PHASE_PLAYING && m_StartingPhase != m_UnhandledPhase) {
        // Remembering the phase limits the error to one line instead of one per update; a
        // different unhandled phase is reported again.
        coreErrorf("Unhandled phase - %s", GetPhaseName(m_StartingPhase));
        m_UnhandledPhase = m_StartingPhase;
    }
}

// True means the datagram is used up, which includes those dropped with a warning because the
// lobby is not ready or does not exist. False leaves it to the caller.
bool vlNetManagerDerived::HandleForeignPacket(int, const sockaddr_in& from, const std::uint8_t* datagram, int length)
{
    // The lobby service's datagrams share the socket: once the lobby has started its kit they
    // go to it (which takes them only from the lobby server or a negotiation partner).
    vlLobby* lobby = vlLobby::GetInstance();
    if (StartsWith(datagram, length, kLobbyQuery, sizeof kLobbyQuery)) {
        if (!m_LobbyReady)
            coreWarningf("Possible GameSpy packet received before GameSpy initialized");
        else if (!lobby)
            coreWarningf("Got GameSpy packet when vlLobby is uninitialized");
        else
            lobby->HandleQueryPacket(datagram, length, from);
        return true;
    }
    if (StartsWith(datagram, length, kNatNegotiation, sizeof kNatNegotiation)) {
        if (!m_LobbyReady)
            coreWarningf("Possible NAT Negotiation packet received before GameSpy initialized");
        else if (!lobby)
            coreWarningf("Got NAT Negotiation packet when vlLobby is uninitialized");
        else
            lobby->HandleNatPacket(datagram, length, from);
        return true;
    }
    // The length test keeps an empty datagram from having its first byte read.
    if (length >= 1 && datagram[0] == '\\') {
        coreWarningf("Old-style gamespy packet of length %d ignored", length);
        return true;
    }
    return false;
}

void vlNetManagerDerived::HandleHostInfo(netPacket& packet, const sockaddr_in& from)
{
    // Host information is dropped silently once this side has an index, when bit 0 of the valid
    // mask is set, or when the sender's protocol version differs.
    if (m_MyIndex >= 0 || (m_ValidMask & 1) || coreLoadU32(packet.At(28)) != kProtocolVersion)
        return;
    if (InState(kStateFrontEnd) && m_FrontEnd)
        m_FrontEnd->HandleHostInfo(packet, from);
    else
        coreWarningf("vlNetManagerDerived::HandleHostInfo - ignoring HOST_INFO because we're not in the frontend");
}

int vlNetManagerDerived::HandleJoinRequest(netPacket& packet, const sockaddr_in& from)
{
    // The length is checked before the base class sees the request, so one without this game's
    // extra fields is refused before an index can be given out.
    if (packet.header.m_Length < kJoinRequestBytes) {
        coreWarningf("Join request of %d bytes is shorter than %d; dropped", packet.header.m_Length, kJoinRequestBytes);
        return -1;
    }
    const int index = vlNetManager::HandleJoinRequest(packet, from);
    // A refusal, or an index beyond the race config's player array, goes back unchanged and no
    // player entry is written.
    if (index < 0 || index >= vlRaceConfig::kMaxPlayers)
        return index;
    vlPlayerConfig& player = VLCONFIG.mRaceConfig.mPlayers[index];
    // The bytes come from the peer, so Choice bounds them before they are stored: 31 stays 31,
    // while 40 becomes 0. The chosen car and the current car start out equal.
    player.mChosenCar = player.mCar = Choice(*packet.At(kVehicleByte));
    player.mPalette = Choice(*packet.At(kColourByte));
    player.mFlag = static_cast<std::uint8_t>(coreLoadU32(packet.At(kContentByte)) & 1);
    return index;
}

bool vlNetManagerDerived::SendJoinRequest(const std::uint16_t* name, const char* password)
{
    // The peer layer's request, then this game's: the car the player chose and its colour.
    netPacket packet{};
    // The base class fills its part first; the length is then set to cover the fields added below.
    // The packet starts zeroed, so bytes that nobody fills go out as 0.
    BuildJoinRequest(packet, name, password);
    packet.header.m_Length = kJoinRequestBytes;
    // Entry 0 supplies the fallback when the front end has no such variable. Values are narrowed
    // to a byte before Choice sees them, so -1 becomes 255 and then 0.
    const vlPlayerConfig& local = VLCONFIG.mRaceConfig.mPlayers[0];
    *packet.At(kVehicleByte) = Choice(static_cast<std::uint8_t>(FrontEndInt("VehiclePlayer1Var", local.mChosenCar)));
    *packet.At(kColourByte) = Choice(static_cast<std::uint8_t>(FrontEndInt("VehicleColorPlayer1Var", local.mPalette)));
    coreStoreU32(packet.At(kContentByte), GetContentFlags());
    return SendRel(packet, 1);
}

// Builds a bit mask of unlocked vehicles, one bit per index range, set as soon as one vehicle in
// the range is unlocked. With only vehicle 12 unlocked the result is 0x04; with only vehicle 6 it
// is 0x02 | 0x20 = 0x22. Without a progress manager the result is 0, the same as nothing unlocked.
std::uint32_t vlNetManagerDerived::GetContentFlags()
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    if (!progress)
        return 0;
    struct Group {
        int           first, last;
        std::uint32_t flag;
    };
    // Both ends are inclusive, and the ranges cover 0 to 31 without gap or overlap.
    static constexpr Group kGroups[] = {{0, 9, 0x02}, {10, 18, 0x04}, {19, 28, 0x08}, {29, 31, 0x40}};
    // These indices also lie in the first three ranges, so 0x20 is never set alone.
    static constexpr int   kMotorbikes[] = {6, 15, 24};
    const vlUnlocking&     unlocking = progress->GetUnlocking();
    std::uint32_t          flags = 0;
    for (const Group& group : kGroups)
        for (int car = group.first; car <= group.last; ++car)
            if (unlocking.IsVehicleUnlocked(car))
                flags |= group.flag;
    for (int car : kMotorbikes)
        if (unlocking.IsVehicleUnlocked(car))
            flags |= 0x20;
    return flags;
}

std::uint32_t vlNetManagerDerived::GetPlayerFlag(int index)
{
    return index >= 0 && index < vlRaceConfig::kMaxPlayers ? VLCONFIG.mRaceConfig.mPlayers[index].mFlag : 0;
}

// Only the host, at index 0, reacts to another member joining, and not to its own entry. Every
// side recomputes its send rate, since the member count may have changed.
void vlNetManagerDerived::PeerJoined(int index)
{
    vlNetManager::PeerJoined(index);
    if (m_MyIndex == 0 && index > 0 && index < vlRaceConfig::kMaxPlayers) {
        if (InState(kStateFrontEnd) && m_FrontEnd)
            m_FrontEnd->ReceivedNewRaceConfig();
        if (InState(kStateFrontEnd) && vlFeInternetGetState().hosting)
            if (vlLobby* lobby = vlLobby::GetInstance())
                lobby->ReportStateChanged();   // the lobby's listing shows the new count
        // The team is cleared before the send, so the config that goes out already holds the new
        // member's team.
        VLCONFIG.mRaceConfig.mPlayers[index].mTeam = 0;
        SendRaceConfig(0, m_ValidMask);
    }
    AdjustSendRate();
}

void vlNetManagerDerived::CloseLocalChat()
{
    // The local player is looked up in the loaded config, which describes the race on screen;
    // mRaceConfig may already describe the next one.
    if (vlPlayer* player = vlGetPlayer(VLCONFIG.mLoadedRaceConfig.LocalPlayer()))
        if (hudHud* hud = player->GetHud())
            hud->DeactivateKeyboard();
}

void vlNetManagerDerived::StopRaceForLostHost(int reason)
{
    CloseLocalChat();
    if (vlGameState* game = vlGameState::GetInstance())
        game->PostRequest(kRequestPauseLocal);
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->ShowDisconnect(reason);
}

// In the front end the menus handle the departure. Elsewhere the loss of member 0 can stop the
// race, while another member's loss is shown and passed to the running race. The base class and
// the send rate follow in all cases.
void vlNetManagerDerived::PeerLeft(int index, int reason, const std::uint16_t* name, bool wasHost)
{
    if (InState(kStateFrontEnd) && m_FrontEnd) {
        m_FrontEnd->NetworkingPostQuit(index, reason, wasHost);
    } else if (index == 0) {
        // The session is already reset here: whether this side was the host comes with the call.
        if (reason != netReasonClientQuit && !wasHost)
            StopRaceForLostHost(reason);
        ShowKey(HostLeftKey(reason), index, name);
    } else {
        ShowKey(PeerLeftKey(reason), index, name);
        if (const vlRaceManager* races = vlRaceManager::GetInstance(); races && races->GetRace())
            races->GetRace()->PlayerQuitGame(index);
    }
    vlNetManager::PeerLeft(index, reason, name, wasHost);
    AdjustSendRate();
}

// Acts only when loading starts while a race is on screen, that is, when the host restarts or
// moves on. Loading from the front end needs no message here.
void vlNetManagerDerived::OnPhaseStarting(int phase)
{
    vlNetManager::OnPhaseStarting(phase);
    if (phase != PHASE_LOADING_GAME || !InState(kStateGame))
        return;
    const vlRaceConfig& next = VLCONFIG.mRaceConfig;
    const vlRaceConfig& played = VLCONFIG.mLoadedRaceConfig;
    const bool          custom = next.mCustomRaceSlot != vlRaceConfig::kNoSlot;
    // Custom races are compared by slot, others by name. With slot 3 next and slot 3 played it is
    // a restart; with slot 5 played it is the next race.
    const bool          same = custom ? next.mCustomRaceSlot == played.mCustomRaceSlot
                                      : std::strcmp(next.mRaceName, played.mRaceName) == 0;
    // The race this side played ends here: its menus and an open chat entry go.
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->CloseOthers(nullptr);
    CloseLocalChat();
    ShowKey(same ? "host_selected_restart" : "host_selected_next_race", 0, GetPeerName(0));
}

// The go for loading leads two ways: from the front end the menus start the race, otherwise the
// time is noted and Update posts the reload after the delay.
void vlNetManagerDerived::OnPhaseGo(int phase)
{
    vlNetManager::OnPhaseGo(phase);
    if (phase == PHASE_LOADING_GAME && InState(kStateFrontEnd)) {
        ShutdownNat();
        if (m_FrontEnd)
            m_FrontEnd->GoToRace(kGoToRaceDelayMs);
    } else if (phase == PHASE_LOADING_GAME) {
        m_RaceLoadTime = datClock::GetElapsed();
        m_PendingReload = true;
    } else if (phase == PHASE_PLAYING) {
        SetOncePerRace(false);
    }
    // Cleared on every go, so Update reports ready again in the next loading phase.
    m_ReadyReported = false;
}

// Widens the key and passes it on as the message text itself; no lookup happens here. Going
// through an unsigned byte keeps characters above 127 from being sign-extended.
void vlNetManagerDerived::ShowKey(const char* key, int sender, const std::uint16_t* name)
{
    std::uint16_t text[kMessageChars];
    int           i = 0;
    for (; key[i] && i < kMessageChars - 1; ++i)
        text[i] = static_cast<std::uint8_t>(key[i]);
    text[i] = 0;
    DisplayMessage(text, sender, name);
}

void vlNetManagerDerived::DisplayMessage(const std::uint16_t* text, int sender, const std::uint16_t* name)
{
    if (InState(kStateGame) || InState(kStateReplay)) {
        // "name: text", cut to the line's 255 characters.
        char who[netNameUnits];
        Narrow(who, sizeof who, name);
        // The prefix length is where the text begins: "Al" gives "Al: ", so 4 characters are used
        // and 251 remain. snprintf returns the length it wanted, so the longest name plus two must
        // stay below the line's size.
        int used = 0;
        if (who[0])
            used = std::snprintf(m_LastMessage, sizeof m_LastMessage, "%s: ", who);
        Narrow(m_LastMessage + used, kMessageChars - used, text);
        m_LastMessageSender = sender;
        coreDisplayf("%s", m_LastMessage);
    } else if (InState(kStateFrontEnd)) {
        static const std::uint16_t kUnknown[] = {'?', '?', '?', 0};
        if (m_FrontEnd) {
            char line[kMessageChars];
            Narrow(line, sizeof line, text);
            m_FrontEnd->ForwardChatMessage(line, sender, name && name[0] ? name : kUnknown);
        }
        else
            coreErrorf("vlNetManagerDerived::DisplayMessage() - no vlFeHUB");
    } else {
        coreWarningf("vlNetManagerDerived::DisplayMessage() - Not state game, replay, or frontend");
    }
}

void vlNetManagerDerived::HandleNetworkAvailable() { coreDisplayf("Inside vlNetManagerDerived::HandleNetworkAvailable()"); }

void vlNetManagerDerived::HandleNetworkShutdown() { coreDisplayf("Inside vlNetManagerDerived::HandleNetworkShutdown()"); }

// More members mean a longer interval between updates: up to 3 give 33, 4 and 5 give 66, and 6 or
// more give 99. NAT mode is tested first and uses 133 whatever the count.
void vlNetManagerDerived::AdjustSendRate()
{
    const int members = GetNumPeers();
    if (m_NatMode)
        m_SendInterval = 133;
    else if (members > 5)
        m_SendInterval = 99;
    else if (members <= 3)
        m_SendInterval = 33;
    else
        m_SendInterval = 66;
}

// The text lives in a buffer per index and is rewritten by the next call for that index, so names
// of different members can be used side by side. A non-member gives an empty string, not null, and
// is turned away before the index reaches the array.
const char* vlNetManagerDerived::GetPeerNameText(int index)
{
    if (!IsMember(index))
        return "";
    Narrow(m_NameText[index], netNameUnits, GetPeerName(index));
    return m_NameText[index];
}
