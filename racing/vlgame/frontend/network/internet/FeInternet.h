#pragma once
// vlFeInternet: the front end's internet matchmaking, module state between the network screens
// and the lobby. It logs in under a nick made from the user name and learns the machine's
// public address through a listing that matches nothing ("city=999"), searches hosted matches
// by host name or by attributes, hands the screens each listed match's values (checked: a
// missing or non-numeric value reads as missing), decides how a host is reached (directly, on
// the same NAT through its private address, or by NAT negotiation), negotiates on the joining
// side, announces the match this machine hosts, and picks the player's car for a car set.
//
// Contract: main thread only. The front-end layer calls Create when the front end loads and
// Destroy when it unloads; the game loop calls Update once a frame. Without a lobby (none made)
// every login fails. Match getters take an index below GetMatchCount and answer the missing
// value for any other.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "racing/vlnet/InternetState.h"
#include "racing/zel/src/net/IO.h"

class vlFeLobbyPort;

// A hosted internet match as the lobby announces it.
struct vlFeMatchAttributes {
    int  city = 0, type = 0, hookman = -1, race = -1, team = -1, timeOfDay = 1, weather = 0, powerUps = 0, cars = 0;
    bool entryFlag = false;   // private: joiners need the password
    int  maxPlayers = 0;
};

// What a search asks for; -1 is "any" (car set 0 and -1 allow every set).
struct vlFeMatchFilter {
    int city = -1, type = -1, hookman = -1, race = -1, team = -1, timeOfDay = -1, weather = -1, powerUps = -1, cars = -1;
};

namespace vlFeInternet {
// The states (login, search, hosting, NAT) take the values of vlFeInternetState.
constexpr int kCarSets = 9;
constexpr int kAddressBehindNat = -11;

// Makes the lobby that Create uses; the lobby of internet play, or a test's.
using LobbyMaker = std::unique_ptr<vlFeLobbyPort> (*)();
void SetLobbyMaker(LobbyMaker maker);
LobbyMaker GetLobbyMaker();   // null while none is set

void Create();
void Destroy();
void Update();
vlFeLobbyPort* GetLobby();   // null outside Create/Destroy or without a lobby

// Login. `name` is 16-bit text (null for none); 0, or -110 when the lobby could not start.
int           Login(const std::uint16_t* name);
int           LoginAsDefaultUser(int index);
int           Logout();
bool          IsLobbyInitialised();
bool          IsLoggedIn();
std::int32_t  GetLoginState();
void          SetLoginRequested();
void          ClearLoginRequested();
bool          IsLoginRequested();
bool          HasUserName();
// `buffer` (32 units) with the stored user name, or null for an index above 1 or no name.
std::uint16_t* GetUserName(int index, std::uint16_t* buffer);
std::uint16_t* CopyUserName(std::uint16_t* buffer);
std::uint32_t GetPublicAddress();
// The public address as the peer layer takes it: 0 while unknown.
std::uint32_t GetPeerPublicAddress();

// Search.
int          SearchByName(const std::uint16_t* name);
int          SearchByAttributes(const vlFeMatchFilter& filter, bool noPassword);
int          StopSearch();
bool         IsSearchComplete();
std::int32_t GetSearchState();
int          GetMatchCount();

// Listed matches.
std::uint32_t        GetMatchServer(int index);
const std::uint16_t* GetMatchHostName(int index);   // at most 31 characters
int  GetMatchCity(int index);
int  GetMatchType(int index);
int  GetMatchHook(int index);
int  GetMatchRace(int index);
int  GetMatchTeam(int index);
int  GetMatchTimeOfDay(int index);
int  GetMatchWeather(int index);
int  GetMatchPowerUps(int index);
int  GetMatchCars(int index);
bool GetMatchHasPassword(int index);
int  GetMatchNumPlayers(int index);
int  GetMatchMaxPlayers(int index);
bool HasMatchFilterSettings(int index);
int  GetMatchPingIcon(int index);
// The ping class of `ping` milliseconds: 1 unknown (9999), else 5 to 9 by steps of 50.
int  PingIcon(int ping);
// 0 with `address` filled, or kAddressBehindNat (also for an index outside the list).
int  GetMatchAttributeAddress(int index, sockaddr_in* address);
bool MatchNeedsNatNegotiation(int index);
// A digest of every listed value the screens show: it changes when the listing does.
std::size_t ListingSignature();

// NAT negotiation with a listed host.
int  StartNatNegotiation(int index);
bool GetNatResult(bool* succeeded, sockaddr_in* address);
void CancelNat();
// The lobby's report of a negotiation's end: a NAT state from succeeded (3) on.
void NatNegotiationCompleted(std::uint32_t cookie, int state, const sockaddr_in& address);
// The lobby's report of a failed listing: a login forgets its public-address listing, a search fails.
void ListingFailed();
// The lobby lost its connection to the service, or the user name logged on elsewhere: logged
// out, and the front end shows its network error popup.
void ConnectionLost(bool duplicateLogon);

// Hosting.
int                        HostMatch(const vlFeMatchAttributes& match);
// The match last handed to HostMatch (announced or refused); null once hosting has ended.
const vlFeMatchAttributes* GetHostedMatch();
int                        ReportStateChanged();
int                        StopHosting();
int                        EndHosting();
void                       SetHostResultReady();
bool                       IsHostResultReady();
std::int32_t               GetHostState();

// Car sets.
bool IsVehicleInCarSet(int carSet, int vehicle);
// Gives player 1 the best unlocked vehicle of the set; with none unlocked the vehicle stays.
void SelectBestCarForSet(int carSet);
// The string key of a car set's name; null outside 0 to 8.
const char* CarSetKey(int carSet);
}  // namespace vlFeInternet

// The per-frame update of the game loop.
void vlFeInternetUpdate();
