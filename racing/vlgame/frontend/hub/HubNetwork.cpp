// The hub's side of network play: opening the session this machine hosts (on the LAN or on the
// internet, where the lobby announces it), the line of chat that reaches the room, and the
// local players whose input device is missing.

#include <cstring>

#include "racing/uikit/Group.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/input/Control.h"

namespace {
constexpr int kHostingPhase = 1;
constexpr int kInternetHostRole = 2;
constexpr int kPrivateEntry = 2;

// `text` widened into `out`, one unit per byte.
void Widen(std::uint16_t* out, int capacity, const char* text)
{
    int i = 0;
    for (; text[i] && i < capacity - 1; ++i)
        out[i] = static_cast<std::uint8_t>(text[i]);
    out[i] = 0;
}
}  // namespace

void vlFeHUB::OpenNetworkGame()
{
    const int type = Selection(kNetworkTypeVar);
    if (type == eNetworkTypeLAN && Selection(kLANRoleVar) == eLANRoleHost)
        HostLANGame();
    else if (type == eNetworkTypeInternet && Selection(kInternetRoleVar) == kInternetHostRole)
        HostInternetGame();
    if (auto* room = dynamic_cast<vlFeChatHooks*>(GetScreen(eWaitingForPlayersToJoin)))
        room->ClearChat();
}

void vlFeHUB::HostLANGame()
{
    // The online name, else the profile's name, else a plain one.
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    if (!name[0])
        Widen(name, vlGameSettings::kWideProfileSize, VLCONFIG.mPlayerSettings.GetProfileName());
    if (!name[0])
        Widen(name, vlGameSettings::kWideProfileSize, "LAN Host");
    OpenHostedGame(name, 0, false);
}

void vlFeHUB::HostInternetGame()
{
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    if (!name[0])
        Widen(name, vlGameSettings::kWideProfileSize, "Internet Host");
    if (OpenHostedGame(name, vlFeInternet::GetPeerPublicAddress(), true))
        ReportInternetGame();
}

bool vlFeHUB::OpenHostedGame(const std::uint16_t* name, std::uint32_t publicAddress, bool internet)
{
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (!net)
        return false;
    net->SetPublicAddress(publicAddress);
    // On the internet the members reach each other through NAT negotiation and send at the
    // internet's rate; a LAN game after an internet one must not keep either.
    net->SetNatMode(internet);
    net->Host(name, Selection(kNetworkNumberOfPlayersVar));
    net->SetPhase(kHostingPhase);
    return true;
}

void vlFeHUB::ReportInternetGame()
{
    vlFeMatchAttributes match;
    vlFeSavedNetworkSelections& saved = SavedNetworkSelections();
    saved.raceCustomized = Selection(kIsRaceCustomizedVar) != 0;
    match.type = Selection(kArcadeRaceTypeVar);
    switch (match.type) {
    case kFeBattle:
        match.team = 0;
        match.powerUps = 1;
        if (Selection(kBattleModeVar) == 10 || Selection(kBattleModeVar) == 11) {
            // The lobby names the two battles apart: capture the flag 5, detonation 6.
            match.type = Selection(kBattleModeVar) - 5;
            match.race = Selection(kRaceVar);
        }
        break;
    case kFeHookmanRace:
        match.race = Selection(kRaceVar);
        match.hookman = Selection(kRaceHookmenVar);
        break;
    case kFeCityRace: match.race = Selection(kRaceVar); break;
    default: break;
    }
    if (saved.raceCustomized) {
        match.cars = Selection(kAllowedCarsVar);
        match.team = Selection(kTeamModeVar);
        match.timeOfDay = Selection(kTimeOfDayVar);
        match.weather = Selection(kWeatherVar);
        match.powerUps = Selection(kPowerUpsModeVar);
        match.entryFlag = Selection(kEntryTypeVar) == kPrivateEntry;
        saved.entryTypeIsPrivate = match.entryFlag;
    }
    VLCONFIG.mRaceConfig.mRaceOptionValue2 = match.cars;
    match.city = Selection(kCityVar);
    match.maxPlayers = Selection(kNetworkNumberOfPlayersVar);
    vlFeInternet::HostMatch(match);
}

int vlFeHUB::FindMissingController(int count) const
{
    vlControl::RefreshDeviceStates();
    for (int player = 0; player < count; ++player)
        if (vlControl::GetDeviceState(player) != vlControl::kDeviceReady)
            return player;
    return -1;
}
