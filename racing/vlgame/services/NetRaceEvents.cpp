// The racing game's reactions to race events and shared settings. The host decides: a member's
// request reaches the host, which checks it, passes its own copy to every member and applies it
// at once; members apply the host's copy when it arrives, so every side applies events in the
// host's order. Settings (race configuration, custom race, countdowns) come only from the host.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/CheckpointRace.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"

#include <cstring>

namespace {

constexpr int kChatLengthByte = 30, kChatTextByte = 31;
constexpr int kNameByte = 46, kNameBytes = 64;
constexpr int kRaceCarByte = 110, kRaceColourByte = 118;
constexpr int kKindSettingsChanged = 1;
constexpr int kTeams = 3;

void PostGameRequest(int request)
{
    if (vlGameState* game = vlGameState::GetInstance())
        game->PostRequest(request);
}

bool InFrontEnd()
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->GetState() == kStateFrontEnd;
}

// Requests a member may have the host make on every side: pausing and resuming.
bool MemberMayRequest(int request) { return request == kRequestPause || request == kRequestResume; }

} // namespace

bool vlNetManagerDerived::IsValidPlayer(int index) const
{
    if (index < 0 || index >= kMaxPeers)
        return false;
    return !vlPlayerManager::GetInstance() || vlGetPlayer(index) != nullptr;
}

void vlNetManagerDerived::Refuse(int sender, const char* what, int value)
{
    coreErrorf("vlNetManagerDerived::%s %d", what, value);
    if (FromHost(sender))
        Quit(netReasonBadData);
}

void vlNetManagerDerived::PassOn(netPacket& packet)
{
    SendRel(packet, m_ValidMask & ~1u);
}

void vlNetManagerDerived::ApplyPlayerRecords(netPacket& packet, int sender, bool state, bool input)
{
    if (!IsValidPlayer(sender)) {
        Refuse(sender, "HandlePlayerAndInput - invalid player", sender);
        return;
    }
    if (sender == m_MyIndex) {
        coreErrorf("vlNetManagerDerived::HandlePlayerAndInput - got player and inputs message from me??");
        return;
    }
    vlPlayer* player = vlGetPlayer(sender);
    if (!player)
        return;
    if (state) {
        std::uint8_t bytes[vlPlayer::kNetStateSize];
        std::memcpy(bytes, packet.At(input ? 40 : 28), sizeof bytes);
        if (!player->SetNetState(bytes))
            coreWarningf("vlNetManagerDerived::HandlePlayerAndInput - state of player %d refused", sender);
    }
    if (input)
        if (vehInput* controls = player->GetInput()) {
            std::uint8_t record[vehInput::kNetRecordSize];
            std::memcpy(record, packet.At(28), sizeof record);
            controls->SetNetRecord(record);
        }
}

void vlNetManagerDerived::HandleInput(netPacket& packet, int sender) { ApplyPlayerRecords(packet, sender, false, true); }

void vlNetManagerDerived::HandlePlayer(netPacket& packet, int sender) { ApplyPlayerRecords(packet, sender, true, false); }

void vlNetManagerDerived::HandlePlayerAndInput(netPacket& packet, int sender)
{
    ApplyPlayerRecords(packet, sender, true, true);
}

void vlNetManagerDerived::SendPlayerAndInput(const std::uint8_t (&state)[44], const std::uint8_t (&input)[11])
{
    if (m_SendInterval <= 0 || m_MyIndex < 0)
        return;
    const bool usable = m_LastFrameTime != 0 && m_Now >= m_LastFrameTime;
    m_InputAccumulator = usable ? m_InputAccumulator + (m_Now - m_LastFrameTime) : 0;
    if (m_InputAccumulator >= static_cast<std::uint32_t>(m_SendInterval))
        m_InputAccumulator = 0;
    if (m_InputAccumulator != 0)
        return;
    netPacket packet;
    BuildPacket(packet, VLNET_PLAYER_AND_INPUT, GameCommandLength(VLNET_PLAYER_AND_INPUT));
    std::memcpy(packet.At(28), input, sizeof input);
    std::memcpy(packet.At(40), state, sizeof state);
    Send(packet, m_ValidMask & ~(1u << m_MyIndex));
}

void vlNetManagerDerived::HandleRaceConfig(netPacket& packet, int sender)
{
    if (!FromHost(sender)) {
        coreWarningf("vlNetManagerDerived::HandleRaceConfig - RACE_CONFIG from %d is not the host's; ignored", sender);
        return;
    }
    const std::uint8_t* p = packet.At(0);
    if (p[35] > vlRaceConfig::kMaxPlayers)
        return Refuse(sender, "HandleRaceConfig - player count", p[35]);
    if (p[30] >= vlCityData::kCityCount)
        return Refuse(sender, "HandleRaceConfig - city", p[30]);
    if (p[33] > kRaceDestroy)
        return Refuse(sender, "HandleRaceConfig - race type", p[33]);
    if (!std::memchr(p + kNameByte, 0, kNameBytes))
        return Refuse(sender, "HandleRaceConfig - race name without end at", kNameByte);
    for (int i = 0; i < vlRaceConfig::kMaxPlayers; ++i)
        if ((p[kRaceCarByte + i] >= kCarCount && p[kRaceCarByte + i] != kNoCar) || p[kRaceColourByte + i] >= kChoicesPerByte)
            return Refuse(sender, "HandleRaceConfig - car or colour of player", i);
    ApplyRaceConfig(p);
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->ReceivedNewRaceConfig();
}

void vlNetManagerDerived::ApplyRaceConfig(const std::uint8_t* p)
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    race.mCity = p[30];
    race.mTimeOfDay = p[31];
    race.mWeather = p[32];
    race.mRaceType = p[33];
    race.mCustomRaceSlot = p[34];
    race.mNumPlayers = p[35];
    race.mTeamMode = p[36];
    race.mWeaponMode = p[37];
    race.mRaceOptionValue = p[38];
    race.mTimeLimit = p[39];
    race.mNetworkValue = p[40];
    race.mRaceOptionValue2 = p[41];
    const std::uint8_t flags = p[42];
    race.mProps = flags & 1;
    race.mAmbients = flags >> 1 & 1;
    race.mAI = flags >> 2 & 1;
    race.mPeds = flags >> 3 & 1;
    race.mCPVS = flags >> 4 & 1;
    race.mCustomRace = flags >> 5 & 1;
    race.mRaceOptionFlag = flags >> 6 & 1;
    char name[kNameBytes];
    std::memcpy(name, p + kNameByte, sizeof name);
    race.SetRaceName(name);
    const std::uint16_t teams = coreLoadU16(p + 44);
    for (int i = 0; i < vlRaceConfig::kMaxPlayers; ++i) {
        vlPlayerConfig& player = race.mPlayers[i];
        if (p[28] == kKindSettingsChanged && i == m_MyIndex) {
            if (player.mCar != p[kRaceCarByte + i])
                coreWarningf("Crisis averted.  Race config car does not match local player config.");
        } else {
            player.mCar = player.mChosenCar = p[kRaceCarByte + i];
            player.mPalette = p[kRaceColourByte + i];
            player.mTeam = teams >> (2 * i) & 3;
        }
        if (i < race.mNumPlayers) {
            player.mController = i;
            const int own = i == m_MyIndex ? 0 : -1;
            player.mLocalController = own;
            player.mView = own;
            player.mSettingsSlot = own;
        }
    }
    if (race.mRaceType == kRaceCaptureTheFlag || race.mRaceType == kRaceBombTag)
        race.mPedLevel = race.mPeds ? 3 : 0;
    race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    race.mNetworkRace = 1;
    race.mLocalNetworkSlot = m_MyIndex;
    VLCONFIG.mGameMode = race.mCustomRace || race.mRaceType != kRaceRoam ? kModeArcade : kModeCruise;
}

void vlNetManagerDerived::HandlePauseSimulation(netPacket& packet, int sender)
{
    if (m_MyIndex == 0 && sender != 0 && *packet.At(28) != sender)
        return Refuse(sender, "HandlePauseSimulation - member paused for player", *packet.At(28));
    if (m_MyIndex == 0)
        PassOn(packet);
    else if (!FromHost(sender))
        return;
    else if (!IsValidPlayer(*packet.At(28)))
        return Refuse(sender, "HandlePauseSimulation - invalid player", *packet.At(28));
    PostGameRequest(kRequestPause);
    // Every machine shows the race as paused by that player.
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->Open(*packet.At(28));
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->Pause();
}

void vlNetManagerDerived::HandleResumeSimulation(netPacket& packet, int sender)
{
    if (m_MyIndex == 0 && sender != 0 && *packet.At(28) != sender)
        return Refuse(sender, "HandleResumeSimulation - member resumed for player", *packet.At(28));
    if (m_MyIndex == 0)
        PassOn(packet);
    else if (!FromHost(sender))
        return;
    PostGameRequest(kRequestResume);
    // Closing every page also closes the pause page.
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->CloseOthers(nullptr);
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->SetControlAll(true, true);
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->Resume();
}

void vlNetManagerDerived::HandleComplaint(netPacket& packet, int sender)
{
    if (m_MyIndex != 0)
        return;
    const int peer = *packet.At(28);
    if (!IsMember(peer) || peer == 0) {
        coreWarningf("vlNetManagerDerived::HandleComplaint - peer %d already gone", peer);
        return;
    }
    std::uint32_t& mask = m_Slots[peer].complaintMask;
    mask |= 1u << sender;
    int complaints = 0;
    for (std::uint32_t bits = mask & m_ValidMask; bits; bits &= bits - 1)
        ++complaints;
    if (complaints >= 2) {
        coreDisplayf("Ejecting peer %d because of too many complaints (mask=0x%08X)", peer, mask);
        Eject(peer, netReasonConnectionLost);
    }
}

void vlNetManagerDerived::HandleGameState(netPacket& packet, int sender)
{
    const int request = *packet.At(28);
    if (m_MyIndex == 0) {
        if (sender != 0 && !MemberMayRequest(request))
            return Refuse(sender, "HandleGameState - a member may not request", request);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    }
    PostGameRequest(request);
}

void vlNetManagerDerived::HandleRaceState(netPacket& packet, int sender)
{
    const int state = *packet.At(28);
    if (m_MyIndex == 0) {
        if (sender != 0)
            return Refuse(sender, "HandleRaceState - a member may not set race state", state);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    }
    if (vlRaceStateDerived* race = vlRaceStateDerived::GetInstance())
        race->Request(state);
}

void vlNetManagerDerived::HandlePlayerConfig(netPacket& packet, int sender)
{
    if (m_MyIndex != 0)
        return;
    const int player = *packet.At(29), what = *packet.At(28);
    if (!SpeaksFor(sender, player))
        return Refuse(sender, "HandlePlayerConfig - invalid player", player);
    const std::uint8_t vehicle = *packet.At(30), colour = *packet.At(31);
    if (vehicle >= kChoicesPerByte || colour >= kChoicesPerByte || what > 2)
        return Refuse(sender, "HandlePlayerConfig - car, colour or kind out of range for player", player);
    vlPlayerConfig& entry = VLCONFIG.mRaceConfig.mPlayers[player];
    if (what != 1)
        entry.mCar = entry.mChosenCar = vehicle;
    if (what != 0)
        entry.mPalette = colour;
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->ReceivedNewRaceConfig();
    SendRaceConfig(kKindSettingsChanged, m_ValidMask & ~(1u << player));
}

void vlNetManagerDerived::HandleTeamRequest(netPacket& packet, int sender)
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    if (m_MyIndex != 0) {
        if (!FromHost(sender) || coreLoadU32(packet.At(32)) != m_TeamRequestNumber)
            return;
        if (*packet.At(28) >= kTeams)
            return Refuse(sender, "HandleTeamRequest - team", *packet.At(28));
        race.mPlayers[m_MyIndex].mTeam = *packet.At(28);
    } else {
        if (!IsValidPlayer(sender))
            return Refuse(sender, "HandleTeamRequest - invalid player", sender);
        int team = (race.mPlayers[sender].mTeam + 1) % kTeams;
        const int members = GetNumPeers();
        if (team != 0 && members > 1) {
            int count = 0;
            for (int i = 0; i < race.mNumPlayers && i < vlRaceConfig::kMaxPlayers; ++i)
                count += race.mPlayers[i].mTeam == team;
            const int limit = race.mTeamMode == kTeamOpposingBalanced     ? (members + 1) / 2
                              : race.mTeamMode == kTeamOpposingUnbalanced ? members - 1
                                                                          : vlRaceConfig::kMaxPlayers + 1;
            if (count >= limit)
                team = (team + 1) % kTeams;
        }
        race.mPlayers[sender].mTeam = team;
        if (sender != 0) {
            *packet.At(28) = static_cast<std::uint8_t>(team);
            SendRel(packet, 1u << sender);
        }
        SendRaceConfig(kKindSettingsChanged, m_ValidMask & ~(1u << sender));
    }
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->ReceivedNewRaceConfig();
}

void vlNetManagerDerived::HandleChat(netPacket& packet, int sender)
{
    const int from = *packet.At(28), length = *packet.At(kChatLengthByte);
    if (!IsMember(from) || (m_MyIndex == 0 && from != sender))
        return Refuse(sender, "HandleChat - invalid player", from);
    if (m_MyIndex != 0 && !FromHost(sender))
        return;
    if (length > kChatChars)
        return Refuse(sender, "HandleChat - text longer than its field:", length);
    if (m_MyIndex == 0)
        PassOn(packet);
    char text[kChatChars + 1] = {};
    std::memcpy(text, packet.At(kChatTextByte), static_cast<std::size_t>(length));
    std::uint16_t wide[kChatChars + 1] = {};
    for (int i = 0; i < kChatChars && text[i]; ++i)
        wide[i] = static_cast<std::uint8_t>(text[i]);
    DisplayMessage(wide, from, GetPeerName(from));
}

void vlNetManagerDerived::HandleCustomRace(netPacket& packet, int sender)
{
    if (!FromHost(sender)) {
        coreWarningf("vlNetManagerDerived::HandleCustomRace - CUSTOM_RACE from %d is not the host's; ignored", sender);
        return;
    }
    const int slot = VLCONFIG.mRaceConfig.mCustomRaceSlot;
    if (slot >= vlRaceSlotTable::kRecordCount)
        return Refuse(sender, "HandleCustomRace - no custom race slot:", slot);
    std::memcpy(vlRaceSlots().Record(slot), packet.At(28), kCustomRaceBytes);
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->ReceivedNewCustomRace();
}

void vlNetManagerDerived::HandleStartCountdown(netPacket&, int sender)
{
    if (!FromHost(sender))
        return;
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->StartCountdown();
    else
        coreWarningf("vlNetManagerDerived::HandleStartCountdown() - not in frontend");
}

void vlNetManagerDerived::HandleStopCountdown(netPacket&, int sender)
{
    if (!FromHost(sender))
        return;
    if (InFrontEnd() && m_FrontEnd)
        m_FrontEnd->StopCountdown();
    else
        coreWarningf("vlNetManagerDerived::HandleStopCountdown() - not in frontend");
}

void vlNetManagerDerived::HandleCheckpoint(netPacket& packet, int sender)
{
    const int player = *packet.At(28);
    if (m_MyIndex == 0) {
        if (!SpeaksFor(sender, player))
            return Refuse(sender, "HandleCheckpoint - invalid player", player);
        coreStoreU32(packet.At(36), m_GameClock);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    } else if (!IsValidPlayer(player)) {
        return Refuse(sender, "HandleCheckpoint - invalid player", player);
    }
    m_checkpoints[player] = *packet.At(29);
    const vlRaceManager* manager = vlRaceManager::GetInstance();
    if (auto* race = dynamic_cast<vlCheckpointRace*>(manager ? manager->GetRace() : nullptr))
        race->HitPlayerCheckpointLocal(*packet.At(29), player);
}

void vlNetManagerDerived::HandleShootPlayer(netPacket& packet, int sender)
{
    const int shooter = *packet.At(28), target = *packet.At(29);
    if (m_MyIndex == 0) {
        if (!SpeaksFor(sender, shooter) || !IsValidPlayer(target))
            return Refuse(sender, "HandleShootPlayer - invalid player or target of", shooter);
        coreStoreU32(packet.At(36), m_GameClock);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    } else if (!IsValidPlayer(shooter) || !IsValidPlayer(target)) {
        return Refuse(sender, "HandleShootPlayer - invalid player or target of", shooter);
    }
    const vlPlayer* from = vlGetPlayer(shooter);
    const vlPlayer* to = vlGetPlayer(target);
    vlPowerUpState* hit = from && from->GetCar() && to && to->GetCar() ? to->GetCar()->GetPowerUpState() : nullptr;
    if (hit)
        hit->ApplyHit(*packet.At(30));
}

void vlNetManagerDerived::HandleSwapAndTriggerPickup(netPacket& packet, int sender)
{
    const int giver = *packet.At(28), receiver = *packet.At(29);
    if (m_MyIndex == 0) {
        if (!SpeaksFor(sender, giver) || !IsValidPlayer(receiver))
            return Refuse(sender, "HandleSwapAndTriggerPickup - invalid player or other of", giver);
        coreStoreU32(packet.At(36), m_GameClock);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    } else if (!IsValidPlayer(giver) || !IsValidPlayer(receiver)) {
        return Refuse(sender, "HandleSwapAndTriggerPickup - invalid player or other of", giver);
    }
    const vlPlayer* to = vlGetPlayer(receiver);
    vlPowerUpState* state = to && to->GetCar() ? to->GetCar()->GetPowerUpState() : nullptr;
    if (state)
        state->SwapAndTriggerPickup(giver, receiver, *packet.At(30));
}

void vlNetManagerDerived::HandlePickup(netPacket& packet, int sender)
{
    const int player = *packet.At(28);
    if (m_MyIndex == 0) {
        if (!SpeaksFor(sender, player))
            return Refuse(sender, "HandlePickup - invalid player", player);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    } else if (!IsValidPlayer(player)) {
        return Refuse(sender, "HandlePickup - invalid player", player);
    }
    vlCityWorldCall("vlWorldPickups::Take");
}

void vlNetManagerDerived::HandleAmbients(netPacket& packet, int sender)
{
    if (!FromHost(sender))
        return;
    const int events = (packet.header.m_Length - 32) / kAmbientEventBytes;
    for (int e = 0; e < events && e < kMaxAmbientEvents; ++e) {
        const std::uint8_t* event = packet.At(32 + kAmbientEventBytes * e);
        const int           kind = coreLoadU16(event);
        switch (kind) {
        case 1: vlCityWorldCall("aiAmbientTraffic::ActivateVehicle"); break;
        case 5: vlCityWorldCall("aiAmbientTraffic::SetVehiclePosition"); break;
        case 6: vlCityWorldCall("aiAmbientTraffic::SetNextRail"); break;
        case 7: vlCityWorldCall("aiAmbientTraffic::ChangeLanes"); break;
        case 8: vlCityWorldCall("aiAmbientTraffic::Deactivate"); break;
        case 2:
        case 3:
        case 4: continue;
        default: coreWarningf("Ambient event %d not handled", kind); continue;
        }
        ++m_ambientsApplied;
    }
}
