// The internet matchmaking's module state, login, NAT negotiation and hosting; searches and the
// listed matches' values are in FeInternetSearch.cpp, car sets in FeCarSets.cpp.

#include "racing/vlgame/frontend/FeInternet.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/FeInternetState.h"
#include "racing/vlgame/frontend/FeLobbyPort.h"
#include "racing/vlgame/frontend/FrontEndHub.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"

namespace {
// Stays null until SetLobbyMaker is called. Create then leaves the module without a lobby, in
// which case Login fails and Update does nothing.
vlFeInternet::LobbyMaker g_maker = nullptr;

// Characters without the terminator; the buffers are one longer.
constexpr int kNickChars = 63;
constexpr int kNameUnits = vlFeInternetState::kHostNameUnits;

// Four draws of the shared generator, bits 16 to 23 of each as bytes 0 to 3.
std::uint32_t DrawCookie()
{
    std::uint32_t r = 0;
    // The first draw lands in the lowest byte: draws ending in 12, 34, 56 and 78 hex give
    // 78563412.
    for (int byte = 0; byte < 4; ++byte)
        r |= static_cast<std::uint32_t>(coreRand() & 0xFF) << (8 * byte);
    return r;
}

// Sets the flag and the state together, since callers may ask for either. Login comes here
// directly when the public address is known, otherwise Update does once the listing is complete.
void FinishLogin(vlFeInternetState& s)
{
    s.loggedIn = true;
    s.loginState = vlFeInternet::kLoggedIn;
}
}  // namespace

// One state shared by the whole module, built at the first call. It outlives Destroy, which is how
// wasLoggedIn and publicAddress reach the next Create.
vlFeInternetState& vlFeInternetState::Get()
{
    static vlFeInternetState state;
    return state;
}

// Gives null without a lobby or for an index outside the list, so callers need just the one test.
const vlFeLobbyGame* vlFeInternetState::Game(int index) const
{
    return lobby && index >= 0 && index < lobby->GetGameCount() ? lobby->GetGame(index) : nullptr;
}

// Returns the first match in list order. The pointer belongs to the entry in values and lasts no
// longer than that entry stays unchanged.
const char* vlFeLobbyGame::Find(const char* key) const
{
    for (const auto& [k, v] : values)
        if (k == key)
            return v.c_str();
    return nullptr;
}

void vlFeInternet::SetLobbyMaker(LobbyMaker maker) { g_maker = maker; }

vlFeLobbyPort* vlFeInternet::GetLobby() { return vlFeInternetState::Get().lobby.get(); }

// Starts a new session: makes the lobby, resets the login, search, hosting and NAT states, then
// logs in again if the last session ended logged in, UDP is open and a user name is set. The reset
// has to come before Login, which sets some of the same fields. The public address is deliberately
// left out of the reset.
void vlFeInternet::Create()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    s.lobby = g_maker ? g_maker() : nullptr;
    s.hosting = s.hostResultReady = s.loginRequested = s.loggedIn = false;
    s.loginState = kLoggedOut;
    s.searchState = kNoSearch;
    s.hostState = kNotHosting;
    s.natCookie = 0;
    s.natState = kNatIdle;
    s.negotiatedAddress = sockaddr_in{};
    s.negotiatedAddress.sin_family = winsock::AF_INET;
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    std::uint16_t              name[kNameUnits];
    if (s.wasLoggedIn && net && net->IsUdpOpen() && GetUserName(0, name))
        Login(name);
}

void vlFeInternet::Destroy()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    // Must be read before Logout, which clears loggedIn; otherwise the next Create would never log
    // in again.
    s.wasLoggedIn = s.loggedIn;
    if (s.loggedIn)
        Logout();
    s.loginRequested = false;
    s.lobby.reset();
    s.hostResultReady = false;
}

void vlFeInternet::Update()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    if (!s.lobby)
        return;
    s.lobby->Think();
    // While the address is being learnt, the end of the listing completes the login. The lobby is
    // tested again because Think has run since the first test.
    if (s.lobby && s.loginState == kLearningAddress && s.lobby->IsListingComplete()) {
        coreDisplayf("Search List Complete");
        s.lobby->StopListingGames();
        FinishLogin(s);
        s.searchState = kNoSearch;
        // Kept for later logins, which then skip the listing.
        s.publicAddress = s.lobby->GetPublicIP();
    }
}

void vlFeInternetUpdate() { vlFeInternet::Update(); }

// Logs in with the name cut to single bytes and a nickname made unique by a random number. A
// result of 0 does not yet mean logged in: if the public address is unknown the state is
// kLearningAddress, and Update finishes the job.
int vlFeInternet::Login(const std::uint16_t* name)
{
    vlFeInternetState& s = vlFeInternetState::Get();
    char narrow[kNickChars + 1] = {};
    // Keeps the low byte of each unit, so 0141 hex becomes "A". A null name gives an empty one.
    for (int i = 0; name && name[i] && i < kNickChars; ++i)
        narrow[i] = static_cast<char>(name[i] & 0xFF);
    const std::uint32_t r = DrawCookie();
    char nick[kNickChars + 1];
    // The letter after "VL" encodes the name's length, counted from A for 0. "Bob" with the number
    // 12ABCD hex becomes "VLDBob0012ABCD".
    std::snprintf(nick, sizeof nick, "VL%c%s%08X", static_cast<char>('A' + std::strlen(narrow)), narrow, r);
    s.loggedIn = false;
    if (!s.lobby || !s.lobby->Init(narrow, nick)) {
        coreErrorf("Failed to initialize the lobby");
        s.loginState = kLoggedOut;
        return kLoggedOut;
    }
    if (s.publicAddress != kUnknownAddress) {
        FinishLogin(s);
    } else {
        s.loginState = kLearningAddress;
        // The listed games are not wanted here; the listing is run because the public address is
        // read when it completes.
        s.lobby->StartListingGames("city=999");
    }
    s.searchState = kNoSearch;
    return 0;
}

int vlFeInternet::LoginAsDefaultUser(int index)
{
    char text[kNickChars + 1];
    std::snprintf(text, sizeof text, "User%d", index);
    std::uint16_t wide[kNickChars + 1] = {};
    // The cast to an unsigned byte keeps a character above 127 from widening with its sign. The
    // zeroed array supplies the terminator.
    for (int i = 0; text[i]; ++i)
        wide[i] = static_cast<std::uint8_t>(text[i]);
    return Login(wide);
}

int vlFeInternet::Logout()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    // Has to precede Shutdown, because CancelNat still passes the cookie to the lobby.
    if (s.natState == kNatNegotiating)
        CancelNat();
    if (s.lobby)
        s.lobby->Shutdown();
    s.loggedIn = false;
    s.loginState = kLoggedOut;
    return 0;
}

bool vlFeInternet::IsLobbyInitialised()
{
    const vlFeInternetState& s = vlFeInternetState::Get();
    return s.lobby && s.lobby->IsInitialised();
}

bool         vlFeInternet::IsLoggedIn() { return vlFeInternetState::Get().loggedIn; }
std::int32_t vlFeInternet::GetLoginState() { return vlFeInternetState::Get().loginState; }
void         vlFeInternet::SetLoginRequested() { vlFeInternetState::Get().loginRequested = true; }
void         vlFeInternet::ClearLoginRequested() { vlFeInternetState::Get().loginRequested = false; }
bool         vlFeInternet::IsLoginRequested() { return vlFeInternetState::Get().loginRequested; }
std::uint32_t vlFeInternet::GetPublicAddress() { return vlFeInternetState::Get().publicAddress; }

// Turns the module's marker for an unknown address into 0.
std::uint32_t vlFeInternet::GetPeerPublicAddress()
{
    const std::uint32_t address = GetPublicAddress();
    return address == kUnknownAddress ? 0 : address;
}

bool vlFeInternet::HasUserName()
{
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    return name[0] != 0;
}

// Takes index 0 or 1 and gives the same name for both; the cast makes a negative index large, so
// it fails the same test. On null the buffer is left untouched.
std::uint16_t* vlFeInternet::GetUserName(int index, std::uint16_t* buffer)
{
    if (static_cast<unsigned>(index) > 1 || !HasUserName())
        return nullptr;
    return CopyUserName(buffer);
}

std::uint16_t* vlFeInternet::CopyUserName(std::uint16_t* buffer)
{
    std::uint16_t name[vlGameSettings::kWideProfileSize];
    VLCONFIG.mPlayerSettings.GetUserName(name);
    int i = 0;
    // Bounded by both sizes, with one unit held back for the terminator, so the buffer needs room
    // for kNameUnits units.
    for (; i < kNameUnits - 1 && i < vlGameSettings::kWideProfileSize && name[i]; ++i)
        buffer[i] = name[i];
    buffer[i] = 0;
    return buffer;
}

// Login and search share the lobby's listing, so the state decides whose failure this is. While
// the address is being learnt it ends the login and shuts the lobby down; during a search it fails
// just the search. In other states it changes nothing.
void vlFeInternet::ListingFailed()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    if (s.loginState == kLearningAddress) {
        s.loginState = kLoggedOut;
        s.loggedIn = false;
        if (s.lobby)
            s.lobby->Shutdown();
    } else if (s.searchState == kSearching) {
        s.searchState = kSearchFailed;
    }
}

void vlFeInternet::ConnectionLost(bool duplicateLogon)
{
    vlFeInternetState& s = vlFeInternetState::Get();
    s.loggedIn = false;
    s.loginState = kLoggedOut;
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->ShowNetworkError(duplicateLogon ? vlFeHUB::kDuplicateLogon : vlFeHUB::kConnectionLost);
}

// Sends the new cookie to the listed game's host and then begins with the same cookie, which ties
// the two ends together. An index without a game returns -1 and leaves a running negotiation
// alone.
int vlFeInternet::StartNatNegotiation(int index)
{
    vlFeInternetState&   s = vlFeInternetState::Get();
    const vlFeLobbyGame* game = s.Game(index);
    if (!game)
        return -1;
    s.natCookie = DrawCookie();
    s.lobby->SendNatCookie(game->publicAddress, game->publicPort, s.natCookie);
    const int result = s.lobby->BeginNatNegotiation(s.natCookie);
    s.natState = kNatNegotiating;
    return result;
}

// The return value tells whether there is an outcome, succeeded tells which. While negotiating
// neither output is written, and address is filled on success alone. Idle and cancelled count as
// finished without success.
bool vlFeInternet::GetNatResult(bool* succeeded, sockaddr_in* address)
{
    const vlFeInternetState& s = vlFeInternetState::Get();
    switch (s.natState) {
    case kNatNegotiating: return false;
    case kNatSucceeded:
        *succeeded = true;
        *address = s.negotiatedAddress;
        return true;
    case kNatIdle:
    case kNatCancelled:
    case kNatServerUnreachable:
    case kNatPortGuessFailed:
    case kNatUnknownError:
    case kNatPartnerMissing: *succeeded = false; return true;
    default: *succeeded = false; return false;
    }
}

void vlFeInternet::CancelNat()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    if (s.lobby)
        s.lobby->CancelNatNegotiation(s.natCookie);
    s.natState = kNatCancelled;
}

void vlFeInternet::NatNegotiationCompleted(std::uint32_t cookie, int state, const sockaddr_in& address)
{
    vlFeInternetState& s = vlFeInternetState::Get();
    if (s.natState != kNatNegotiating || cookie != s.natCookie)
        return;   // a late answer to a negotiation already cancelled or replaced
    // Relies on the outcomes from kNatSucceeded to kNatPartnerMissing being consecutive values.
    // Anything outside becomes an unknown error, which GetNatResult reports as finished, so a
    // caller that polls does not wait forever.
    s.natState = state >= kNatSucceeded && state <= kNatPartnerMissing ? state : kNatUnknownError;
    if (s.natState == kNatSucceeded)
        s.negotiatedAddress = address;
}

// The return value is always 0; the outcome is in hostState. The result is marked ready after a
// failure too, since there is nothing further to wait for.
int vlFeInternet::HostMatch(const vlFeMatchAttributes& match)
{
    vlFeInternetState& s = vlFeInternetState::Get();
    s.match = match;
    s.hosting = s.lobby && s.lobby->StartHosting(match);
    s.hostState = s.hosting ? kHosting : kHostingFailed;
    s.hostResultReady = true;
    return 0;
}

// Also answers after hosting failed, with the attributes that were tried. The pointer refers to
// the shared state, so the next HostMatch overwrites what it shows.
const vlFeMatchAttributes* vlFeInternet::GetHostedMatch()
{
    const vlFeInternetState& s = vlFeInternetState::Get();
    return s.hostState != kNotHosting ? &s.match : nullptr;
}

int vlFeInternet::ReportStateChanged()
{
    if (vlFeLobbyPort* lobby = GetLobby())
        lobby->ReportStateChanged();
    return 0;
}

// Leaves hostState alone, so GetHostedMatch still gives the match afterwards; EndHosting is what
// clears it. Returns -1 without a lobby or when the lobby reports failure.
int vlFeInternet::StopHosting()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    s.hosting = false;
    s.hostResultReady = false;
    return s.lobby && s.lobby->StopHosting() ? 0 : -1;
}

int vlFeInternet::EndHosting()
{
    vlFeInternetState& s = vlFeInternetState::Get();
    // Nothing is running after a failed start, so that counts as success, and the failed state is
    // still cleared below.
    const int result = s.hosting ? StopHosting() : 0;
    s.hostResultReady = false;
    s.hostState = kNotHosting;
    return result;
}

void         vlFeInternet::SetHostResultReady() { vlFeInternetState::Get().hostResultReady = true; }
bool         vlFeInternet::IsHostResultReady() { return vlFeInternetState::Get().hostResultReady; }
std::int32_t vlFeInternet::GetHostState() { return vlFeInternetState::Get().hostState; }
