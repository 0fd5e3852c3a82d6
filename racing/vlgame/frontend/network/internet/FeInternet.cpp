// The internet matchmaking's module state, login, NAT negotiation and hosting; searches and the
// listed matches' values are in FeInternetSearch.cpp, car sets in FeCarSets.cpp.

#include "racing/vlgame/frontend/network/internet/FeInternet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/network/internet/FeLobbyPort.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"

namespace {
// Must be set before Create runs, because Create calls it once to build the lobby. While it is
// null the module has no lobby: Login fails, Update returns at once and HostMatch ends in
// kHostFailed.
vlFeInternet::LobbyMaker g_maker = nullptr;

// Limits both the narrowed name and the finished nick; buffers add one more for the terminator.
constexpr int kNickChars = 63;
constexpr int kNameUnits = vlFeInternetModule::kHostNameUnits;

// Four draws of the shared generator, bits 16 to 23 of each as bytes 0 to 3.
std::uint32_t DrawCookie()
{
    std::uint32_t r = 0;
    // The first draw fills the lowest byte: draws ending in 0x12, 0x34, 0x56 and 0x78 give
    // 0x78563412.
    for (int byte = 0; byte < 4; ++byte)
        r |= static_cast<std::uint32_t>(coreRand() & 0xFF) << (8 * byte);
    return r;
}

// Shared by the two ways a login completes: at once in Login when the public address is known, or
// later in Update. Both fields must change together, since callers can read either one.
void FinishLogin(vlFeInternetState& s)
{
    s.loggedIn = true;
    s.loginState = vlFeInternetState::kLoggedIn;
}
}  // namespace

vlFeInternetModule& vlFeInternetModule::Get()
{
    static vlFeInternetModule module;
    return module;
}

const vlFeLobbyGame* vlFeInternetModule::Game(int index) const
{
    // A missing lobby, a negative index and an index past the list all give null, so callers need
    // only one check.
    return lobby && index >= 0 && index < lobby->GetGameCount() ? lobby->GetGame(index) : nullptr;
}

const char* vlFeLobbyGame::Find(const char* key) const
{
    // A linear search in which the first matching key wins. The result points into the stored
    // value, so it is good only while that entry stays unchanged.
    for (const auto& [k, v] : values)
        if (k == key)
            return v.c_str();
    return nullptr;
}

void vlFeInternet::SetLobbyMaker(LobbyMaker maker) { g_maker = maker; }
vlFeInternet::LobbyMaker vlFeInternet::GetLobbyMaker() { return g_maker; }

vlFeLobbyPort* vlFeInternet::GetLobby() { return vlFeInternetModule::Get().lobby.get(); }

void vlFeInternet::Create()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    m.lobby = g_maker ? g_maker() : nullptr;
    s.hosting = s.hostResultReady = s.loginRequested = s.loggedIn = false;
    s.loginState = vlFeInternetState::kLoggedOut;
    s.searchState = vlFeInternetState::kNoSearch;
    s.hostState = vlFeInternetState::kNotHosting;
    s.natCookie = 0;
    s.natState = vlFeInternetState::kNatIdle;
    s.negotiatedAddress = sockaddr_in{};
    s.negotiatedAddress.sin_family = winsock::AF_INET;
    // Logs in again after a Destroy that found the player logged in, provided UDP is open and a
    // user name is stored. This comes after the resets above because Login sets some of the same
    // fields. The public address is not reset, so a known one is reused.
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    std::uint16_t              name[kNameUnits];
    if (s.wasLoggedIn && net && net->IsUdpOpen() && GetUserName(0, name))
        Login(name);
}

void vlFeInternet::Destroy()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    // Must be saved before Logout, which clears loggedIn; the next Create reads it.
    s.wasLoggedIn = s.loggedIn;
    if (s.loggedIn)
        Logout();
    s.loginRequested = false;
    m.lobby.reset();
    s.hostResultReady = false;
}

void vlFeInternet::Update()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    if (!m.lobby)
        return;
    m.lobby->Think();
    // Completes a login that had to discover the public address first. The listing Login started
    // serves only that purpose, so it is stopped and the search state goes back to kNoSearch
    // instead of showing results.
    if (m.lobby && s.loginState == vlFeInternetState::kDiscoveringAddress && m.lobby->IsListingComplete()) {
        coreDisplayf("Search List Complete");
        m.lobby->StopListingGames();
        FinishLogin(s);
        s.searchState = vlFeInternetState::kNoSearch;
        s.publicAddress = m.lobby->GetPublicIP();
    }
}

void vlFeInternetUpdate() { vlFeInternet::Update(); }

// Returns 0 as soon as the login is under way, which may be before it is complete; IsLoggedIn
// tells when it is. A null name is treated as empty.
int vlFeInternet::Login(const std::uint16_t* name)
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    char narrow[kNickChars + 1] = {};
    // Keeps only the low byte of each 16-bit unit, so characters above 0xFF are altered.
    for (int i = 0; name && name[i] && i < kNickChars; ++i)
        narrow[i] = static_cast<char>(name[i] & 0xFF);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", DrawCookie());
    // "VL", a letter for the name's length, the name and the random number, cut at 63 characters.
    std::string nick = std::string("VL") + static_cast<char>('A' + std::strlen(narrow)) + narrow + hex;
    nick.resize(std::min<std::size_t>(nick.size(), kNickChars));
    s.loggedIn = false;
    if (!m.lobby || !m.lobby->Init(narrow, nick.c_str())) {
        coreErrorf("Failed to initialize the lobby");
        s.loginState = vlFeInternetState::kLoggedOut;
        return vlFeInternetState::kLoggedOut;
    }
    // The address outlives Logout, so only a login without a known address pays for the discovery
    // listing.
    if (s.publicAddress != vlFeInternetState::kUnknownAddress) {
        FinishLogin(s);
    } else {
        s.loginState = vlFeInternetState::kDiscoveringAddress;
        m.lobby->StartListingGames("city=999");
    }
    s.searchState = vlFeInternetState::kNoSearch;
    return 0;
}

int vlFeInternet::LoginAsDefaultUser(int index)
{
    char text[kNickChars + 1];
    std::snprintf(text, sizeof text, "User%d", index);
    std::uint16_t wide[kNickChars + 1] = {};
    // The cast through an unsigned byte prevents sign extension, and the zeroed array supplies the
    // terminator.
    for (int i = 0; text[i]; ++i)
        wide[i] = static_cast<std::uint8_t>(text[i]);
    return Login(wide);
}

int vlFeInternet::Logout()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    // Cancelling needs the lobby, so it comes before Shutdown.
    if (s.natState == vlFeInternetState::kNatNegotiating)
        CancelNat();
    if (m.lobby)
        m.lobby->Shutdown();
    s.loggedIn = false;
    s.loginState = vlFeInternetState::kLoggedOut;
    return 0;
}

bool vlFeInternet::IsLobbyInitialised()
{
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    return m.lobby && m.lobby->IsInitialised();
}

bool         vlFeInternet::IsLoggedIn() { return vlFeInternetGetState().loggedIn; }
std::int32_t vlFeInternet::GetLoginState() { return vlFeInternetGetState().loginState; }
void         vlFeInternet::SetLoginRequested() { vlFeInternetGetState().loginRequested = true; }
void         vlFeInternet::ClearLoginRequested() { vlFeInternetGetState().loginRequested = false; }
bool         vlFeInternet::IsLoginRequested() { return vlFeInternetGetState().loginRequested; }
std::uint32_t vlFeInternet::GetPublicAddress() { return vlFeInternetGetState().publicAddress; }

std::uint32_t vlFeInternet::GetPeerPublicAddress()
{
    const std::uint32_t address = GetPublicAddress();
    // Turns the unknown marker into 0 for callers that expect a plain address.
    return address == vlFeInternetState::kUnknownAddress ? 0 : address;
}

bool vlFeInternet::HasUserName()
{
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    return name[0] != 0;
}

std::uint16_t* vlFeInternet::GetUserName(int index, std::uint16_t* buffer)
{
    // The unsigned cast makes negative indexes large, so one test admits just 0 and 1. Both give
    // the same configured name.
    if (static_cast<unsigned>(index) > 1 || !HasUserName())
        return nullptr;
    return CopyUserName(buffer);
}

// The buffer must hold kHostNameUnits units; longer names are cut to leave room for the
// terminator.
std::uint16_t* vlFeInternet::CopyUserName(std::uint16_t* buffer)
{
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    int i = 0;
    for (; i < kNameUnits - 1 && i < vlGameSettings::kWideProfileSize && name[i]; ++i)
        buffer[i] = name[i];
    buffer[i] = 0;
    return buffer;
}

void vlFeInternet::ListingFailed()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    // One failure report serves two kinds of listing. During address discovery it ends the login;
    // otherwise it fails the running search, and with neither under way it changes nothing.
    if (s.loginState == vlFeInternetState::kDiscoveringAddress) {
        s.loginState = vlFeInternetState::kLoggedOut;
        s.loggedIn = false;
        if (m.lobby)
            m.lobby->Shutdown();
    } else if (s.searchState == vlFeInternetState::kSearching) {
        s.searchState = vlFeInternetState::kSearchFailed;
    }
}

void vlFeInternet::ConnectionLost(bool duplicateLogon)
{
    vlFeInternetState& s = vlFeInternetGetState();
    s.loggedIn = false;
    s.loginState = vlFeInternetState::kLoggedOut;
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->ShowNetworkError(duplicateLogon ? vlFeHUB::kDuplicateLogon : vlFeHUB::kConnectionLost);
}

int vlFeInternet::StartNatNegotiation(int index)
{
    vlFeInternetState&   s = vlFeInternetGetState();
    vlFeInternetModule&   m = vlFeInternetModule::Get();
    const vlFeLobbyGame* game = m.Game(index);
    if (!game)
        return -1;
    s.natCookie = DrawCookie();
    // The host gets the cookie first, so that both sides negotiate under the same number.
    m.lobby->SendNatCookie(game->publicAddress, game->publicPort, s.natCookie);
    const int result = m.lobby->BeginNatNegotiation(s.natCookie);
    s.natState = vlFeInternetState::kNatNegotiating;
    return result;
}

// Returns true once there is an outcome to read, not when it succeeded. The address is written
// only on success, and while negotiating neither output is touched. Idle counts as a finished
// failure.
bool vlFeInternet::GetNatResult(bool* succeeded, sockaddr_in* address)
{
    const vlFeInternetState& s = vlFeInternetGetState();
    switch (s.natState) {
    case vlFeInternetState::kNatNegotiating: return false;
    case vlFeInternetState::kNatSucceeded:
        *succeeded = true;
        *address = s.negotiatedAddress;
        return true;
    case vlFeInternetState::kNatIdle:
    case vlFeInternetState::kNatCancelled:
    case vlFeInternetState::kNatServerUnreachable:
    case vlFeInternetState::kNatPortGuessFailed:
    case vlFeInternetState::kNatUnknownError:
    case vlFeInternetState::kNatPartnerMissing: *succeeded = false; return true;
    default: *succeeded = false; return false;
    }
}

void vlFeInternet::CancelNat()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    if (m.lobby)
        m.lobby->CancelNatNegotiation(s.natCookie);
    // Leaving kNatNegotiating makes NatNegotiationCompleted ignore an answer that still arrives.
    s.natState = vlFeInternetState::kNatCancelled;
}

void vlFeInternet::NatNegotiationCompleted(std::uint32_t cookie, int state, const sockaddr_in& address)
{
    vlFeInternetState& s = vlFeInternetGetState();
    if (s.natState != vlFeInternetState::kNatNegotiating || cookie != s.natCookie)
        return;   // a late answer to a negotiation already cancelled or replaced
    // Depends on the outcome values running unbroken from kNatSucceeded to kNatPartnerMissing; a
    // value outside that range becomes kNatUnknownError.
    s.natState = state >= vlFeInternetState::kNatSucceeded && state <= vlFeInternetState::kNatPartnerMissing ? state : vlFeInternetState::kNatUnknownError;
    if (s.natState == vlFeInternetState::kNatSucceeded)
        s.negotiatedAddress = address;
}

// The return is 0 even when hosting fails; the outcome is in GetHostState, with IsHostResultReady
// set either way.
int vlFeInternet::HostMatch(const vlFeMatchAttributes& match)
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    m.match = match;
    s.hosting = m.lobby && m.lobby->StartHosting(match);
    s.hostState = s.hosting ? vlFeInternetState::kHosting : vlFeInternetState::kHostFailed;
    s.hostResultReady = true;
    return 0;
}

const vlFeMatchAttributes* vlFeInternet::GetHostedMatch()
{
    const vlFeInternetState& s = vlFeInternetGetState();
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    // The attributes remain readable after a failed start and after StopHosting, until EndHosting
    // resets the state.
    return s.hostState != vlFeInternetState::kNotHosting ? &m.match : nullptr;
}

int vlFeInternet::ReportStateChanged()
{
    if (vlFeLobbyPort* lobby = GetLobby())
        lobby->ReportStateChanged();
    return 0;
}

int vlFeInternet::StopHosting()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    s.hosting = false;
    s.hostResultReady = false;
    return m.lobby && m.lobby->StopHosting() ? 0 : -1;
}

int vlFeInternet::EndHosting()
{
    vlFeInternetState& s = vlFeInternetGetState();
    // Skips StopHosting when nothing is hosted, so ending after a failed start returns 0 and not
    // -1.
    const int result = s.hosting ? StopHosting() : 0;
    s.hostResultReady = false;
    s.hostState = vlFeInternetState::kNotHosting;
    return result;
}

void         vlFeInternet::SetHostResultReady() { vlFeInternetGetState().hostResultReady = true; }
bool         vlFeInternet::IsHostResultReady() { return vlFeInternetGetState().hostResultReady; }
std::int32_t vlFeInternet::GetHostState() { return vlFeInternetGetState().hostState; }
