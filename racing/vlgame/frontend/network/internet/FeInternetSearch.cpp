// The internet matchmaking's searches (the filter texts the lobby service reads) and the listed
// matches' values. Listing values come from the network: a number is taken only when the whole
// value is one that fits 32 bits, anything else reads as missing.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/network/internet/FeLobbyPort.h"
#include "racing/vlnet/NetManager.h"
#include "racing/zel/src/core/Output.h"

namespace {
// Counts typed characters before escaping, so the escaped text can reach 126.
constexpr int kNameChars = 63;

// The integer reported under `key`, or `missing`.
int IntValue(int index, const char* key, int missing)
{
    const vlFeLobbyGame* game = vlFeInternetModule::Get().Game(index);
    const char*          text = game ? game->Find(key) : nullptr;
    // An empty value needs its own test: strtol would give 0 with `end` at the terminator, and it
    // would pass as a real 0.
    if (!text || !*text)
        return missing;
    // strtol sets errno on overflow but doesn't clear it on success; an ERANGE left by an earlier
    // call would reject a good number.
    errno = 0;
    char*      end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "12abc" fails on the leftover text. "3000000000" fails the INT_MAX test where long has 64
    // bits, and sets ERANGE where it has 32.
    if (*end || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return missing;
    return static_cast<int>(value);
}

void AddClause(std::string& filter, const std::string& clause)
{
    if (!filter.empty())
        filter += " and ";
    filter += clause;
}

void Start(const std::string& filter)
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    if (m.lobby)
        m.lobby->StartListingGames(filter.c_str());
    // Nothing here waits for the result: GetSearchState moves this on to complete when it is
    // polled and the listing has ended.
    s.searchState = vlFeInternetState::kSearching;
}

// The car sets a search may list: those the player has a car for, narrowed by the asked set.
void AllowedCarSets(int carSet, bool (&allowed)[vlFeInternet::kCarSets])
{
    // With no progress manager there is nothing to check against, and every set counts as open.
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    const vlUnlocking*       unlocks = progress ? &progress->GetUnlocking() : nullptr;
    const bool la = !unlocks || unlocks->IsAnyClass1CarUnlocked(), paris = !unlocks || unlocks->IsAnyClass2CarUnlocked();
    const bool tokyo = !unlocks || unlocks->IsAnyClass3CarUnlocked(), bikes = !unlocks || unlocks->IsAnyBikeUnlocked();
    const bool police = !unlocks || unlocks->IsAnyCopCarUnlocked();
    // Indexed by car set number. Set 0 is open to everyone, and a mixed set needs a car from just
    // one of its classes: with only a class 2 car unlocked, sets 0, 2, 4, 5 and 6 are open.
    const bool open[vlFeInternet::kCarSets] = {true, la, paris, tokyo, la || paris, paris || tokyo, la || paris || tokyo, bikes, police};
    for (int set = 0; set < vlFeInternet::kCarSets; ++set) {
        bool keep = true;
        // A mixed set also lists the narrower sets inside it. Asking for 4 with only a class 1 car
        // unlocked leaves 1 and 4: set 2 is kept by the request but not open. The default, for 0
        // and -1, keeps each open set.
        switch (carSet) {
        case 1: case 2: case 3: case 7: case 8: keep = set == carSet; break;
        case 4: keep = set == 1 || set == 2 || set == 4; break;
        case 5: keep = set == 2 || set == 3 || set == 5; break;
        case 6: keep = set != 0 && set != 7 && set != 8; break;
        default: break;
        }
        allowed[set] = open[set] && keep;
    }
}

std::string Format(const char* format, int value)
{
    // The longest texts made here are a nine-character key part and an eleven-character number, 20
    // in all, so nothing is cut.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

int vlFeInternet::SearchByName(const std::uint16_t* name)
{
    // The typed name stays a pattern's text: quotes, "%" and "\" are escaped so that it can end
    // neither the quoted pattern nor widen it.
    std::string escaped;
    for (int i = 0; name && name[i] && i < kNameChars; ++i) {
        const char c = static_cast<char>(name[i] & 0xFF);
        if (c == '\'' || c == '"' || c == '%' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    // "Bob" gives hostname like '%Bob%', a match anywhere in the name. A null or empty name leaves
    // '%%', which matches any host name. The version clause keeps out hosts that speak another
    // protocol.
    Start("hostname like '%" + escaped + "%' and protover=" + std::to_string(vlNetManager::kProtocolVersion));
    return 0;
}

int vlFeInternet::SearchByAttributes(const vlFeMatchFilter& f, bool noPassword)
{
    std::string filter;
    const std::pair<const char*, int> values[] = {{"city=%d", f.city}, {"type=%d", f.type}, {"hook=%d", f.hookman},
                                                  {"race=%d", f.race}, {"team=%d", f.team}, {"tod=%d", f.timeOfDay},
                                                  {"weather=%d", f.weather}, {"powerups=%d", f.powerUps}};
    // Only -1 drops a clause; 0 is a value like the others. City 2 and weather 0 with the rest at
    // -1 give "city=2 and weather=0". The keys are the ones the match getters below read back.
    for (const auto& [format, value] : values)
        if (value != -1)
            AddClause(filter, Format(format, value));
    bool allowed[kCarSets];
    AllowedCarSets(f.cars, allowed);
    std::string sets;
    for (int set = 0; set < kCarSets; ++set)
        if (allowed[set])
            sets += (sets.empty() ? "" : " or ") + Format("cars=%d", set);
    // The parentheses hold the alternatives together: "and" binds tighter than "or", so without
    // them the clauses before would apply only to the first car set and those after only to the
    // last.
    AddClause(filter, "(" + sets + ")");
    if (noPassword)
        AddClause(filter, "haspass=0");
    AddClause(filter, "maxplayers>0");
    AddClause(filter, Format("protover=%d", static_cast<int>(vlNetManager::kProtocolVersion)));
    Start(filter);
    return 0;
}

int vlFeInternet::StopSearch()
{
    vlFeInternetState& s = vlFeInternetGetState();
    vlFeInternetModule& m = vlFeInternetModule::Get();
    if (m.lobby)
        m.lobby->StopListingGames();
    // Leaving the searching state also keeps GetSearchState from reporting this search as complete
    // later.
    s.searchState = vlFeInternetState::kNoSearch;
    return 0;
}

bool vlFeInternet::IsSearchComplete()
{
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    return m.lobby && m.lobby->IsListingComplete();
}

std::int32_t vlFeInternet::GetSearchState()
{
    vlFeInternetState& s = vlFeInternetGetState();
    // Completion is noticed on polling, and only from the searching state, so a stopped or failed
    // search isn't turned into a complete one.
    if (s.searchState == vlFeInternetState::kSearching && IsSearchComplete())
        s.searchState = vlFeInternetState::kSearchComplete;
    return s.searchState;
}

int vlFeInternet::GetMatchCount()
{
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    const int count = m.lobby ? m.lobby->GetGameCount() : 0;
    // Limits the lobby's count to 0 through kMaxGames.
    return count < 0 ? 0 : count > vlFeLobbyPort::kMaxGames ? vlFeLobbyPort::kMaxGames : count;
}

std::uint32_t vlFeInternet::GetMatchServer(int index)
{
    const vlFeLobbyGame* game = vlFeInternetModule::Get().Game(index);
    return game ? game->server : 0;
}

const std::uint16_t* vlFeInternet::GetMatchHostName(int index)
{
    vlFeInternetModule&   m = vlFeInternetModule::Get();
    const vlFeLobbyGame* game = m.Game(index);
    const char*          name = game ? game->Find("hostname") : nullptr;
    if (!name)
        name = "Unknown";
    int i = 0;
    // Stops one unit short to leave room for the terminator. The cast to unsigned keeps a byte
    // such as 0xE9 at 0x00E9; where char is signed it would widen to 0xFFE9.
    for (; name[i] && i < vlFeInternetModule::kHostNameUnits - 1; ++i)
        m.hostNameText[i] = static_cast<std::uint8_t>(name[i]);
    m.hostNameText[i] = 0;
    // One buffer serves all matches: the next call overwrites the name, so copy it before asking
    // for another.
    return m.hostNameText;
}

int  vlFeInternet::GetMatchCity(int index) { return IntValue(index, "city", -1); }
int  vlFeInternet::GetMatchType(int index) { return IntValue(index, "type", -1); }
int  vlFeInternet::GetMatchHook(int index) { return IntValue(index, "hook", -1); }
int  vlFeInternet::GetMatchRace(int index) { return IntValue(index, "race", -1); }
int  vlFeInternet::GetMatchTeam(int index) { return IntValue(index, "team", -1); }
int  vlFeInternet::GetMatchTimeOfDay(int index) { return IntValue(index, "tod", -1); }
int  vlFeInternet::GetMatchWeather(int index) { return IntValue(index, "weather", -1); }
int  vlFeInternet::GetMatchPowerUps(int index) { return IntValue(index, "powerups", -1); }
int  vlFeInternet::GetMatchCars(int index) { return IntValue(index, "cars", -1); }
// Only a reported 1 means a password; a missing or malformed value reads as none.
bool vlFeInternet::GetMatchHasPassword(int index) { return IntValue(index, "haspass", 0) == 1; }
int  vlFeInternet::GetMatchNumPlayers(int index) { return IntValue(index, "numplayers", 0); }
int  vlFeInternet::GetMatchMaxPlayers(int index) { return IntValue(index, "maxplayers", 0); }

bool vlFeInternet::HasMatchFilterSettings(int index)
{
    // Differs from the -1 of GetMatchCars, so a host that really reports -1 still counts as having
    // the setting.
    constexpr int kAbsent = 123456;
    return IntValue(index, "cars", kAbsent) != kAbsent;
}

int vlFeInternet::PingIcon(int ping)
{
    // Tested first, since 9999 would otherwise land in the slowest class. Below, each limit
    // belongs to the slower class: 49 gives 5, 50 gives 6, 199 gives 8 and 200 gives 9.
    if (ping == vlFeLobbyGame::kPingUnknown)
        return 1;
    return ping < 50 ? 5 : ping < 100 ? 6 : ping < 150 ? 7 : ping < 200 ? 8 : 9;
}

int vlFeInternet::GetMatchPingIcon(int index)
{
    const vlFeLobbyGame* game = vlFeInternetModule::Get().Game(index);
    return PingIcon(game ? game->ping : vlFeLobbyGame::kPingUnknown);
}

int vlFeInternet::GetMatchAttributeAddress(int index, sockaddr_in* address)
{
    const vlFeInternetState& s = vlFeInternetGetState();
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    const vlFeLobbyGame*     game = m.Game(index);
    if (!game)
        return kAddressBehindNat;
    std::uint32_t ip = game->publicAddress;
    std::uint16_t port = game->publicPort;
    if (game->behindNat) {
        // An equal public address means that host and player sit behind the same NAT, where the
        // private address is the one to use. Otherwise the public one serves, provided the host
        // accepts unsolicited packets. On failure `address` is left unwritten.
        if (game->publicAddress == s.publicAddress) {
            ip = game->privateAddress;
            port = game->privatePort;
        } else if (!game->acceptsUnsolicited) {
            coreWarningf("vlFeInternet::GetMatchAttributeAddress - Address is behind a NAT");
            return kAddressBehindNat;
        }
    }
    *address = sockaddr_in{};
    address->sin_family = winsock::AF_INET;
    address->sin_port = htons(port);
    address->sin_addr.s_addr = htonl(ip);
    return 0;
}

bool vlFeInternet::MatchNeedsNatNegotiation(int index)
{
    const vlFeInternetState& s = vlFeInternetGetState();
    const vlFeInternetModule& m = vlFeInternetModule::Get();
    const vlFeLobbyGame*     game = m.Game(index);
    // False for an index outside the list too, although GetMatchAttributeAddress answers
    // kAddressBehindNat there.
    return game && game->publicAddress != s.publicAddress && !game->acceptsUnsolicited;
}

std::size_t vlFeInternet::ListingSignature()
{
    std::size_t signature = static_cast<std::size_t>(vlFeInternet::GetMatchCount());
    // Multiplying before the xor makes the order count, so two matches that swap rows change the
    // digest.
    const auto  mix = [&signature](std::size_t value) { signature = signature * 1000003u ^ value; };
    for (int i = 0; i < vlFeInternet::GetMatchCount(); ++i) {
        mix(vlFeInternet::GetMatchServer(i));
        // The ping goes in as its icon class, so jitter from 60 to 80 ms, both class 6, doesn't
        // make the listing look changed.
        for (int value : {vlFeInternet::GetMatchMaxPlayers(i), vlFeInternet::GetMatchNumPlayers(i),
                          vlFeInternet::GetMatchCity(i), vlFeInternet::GetMatchType(i), vlFeInternet::GetMatchRace(i),
                          vlFeInternet::GetMatchCars(i), vlFeInternet::GetMatchPingIcon(i),
                          static_cast<int>(vlFeInternet::GetMatchHasPassword(i))})
            mix(static_cast<std::size_t>(value));
        for (const std::uint16_t* c = vlFeInternet::GetMatchHostName(i); *c; ++c)
            mix(*c);
    }
    return signature;
}
