// The lobby kit's listing: asking the server for the games of the browse name that match a
// filter, the events the caller gets for them, and each listed game's values.
#include "platform/lobbykit/internal/LobbyPeerState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace lobbywire;

namespace {

constexpr auto kListingPatience = std::chrono::seconds(5);   // no reply this long: the listing failed

// Compares without regard to case. The loop ends at the first text to run out, and the last test
// then demands that both have ended, so "host" does not match "hostname". The casts matter:
// tolower is undefined for negative char values.
bool SameKey(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// Null for a null peer, for id 0 and for an id no longer listed, which is how the getters below
// come to their defaults. The result points into peer->games, so it must not be kept across a
// callback or a change of the list.
const ListedGame* Find(const LobbyPeer* peer, LobbyServer server)
{
    if (!peer || server == 0)
        return nullptr;
    for (const ListedGame& game : peer->games)
        if (game.id == server)
            return &game;
    return nullptr;
}

// The first match wins when a name occurs twice. The null test comes before SameKey because that
// function reads the key's characters at once.
const std::string* FindValue(const ListedGame& game, const char* key)
{
    for (const auto& [name, value] : game.values)
        if (key && SameKey(name, key))
            return &value;
    return nullptr;
}

// Never null: a game without the value gives an empty text.
const char* HostName(const ListedGame& game)
{
    const std::string* name = FindValue(game, "hostname");
    return name ? name->c_str() : "";
}

// Reads listCallback anew for every event, so once a callback has stopped the listing, later
// events go nowhere.
void Event(LobbyPeer* peer, bool success, const char* name, LobbyServer server, int event, int progress)
{
    if (peer->listCallback)
        peer->listCallback(peer, success, name, server, false, event, progress, peer->listParam);
}

// The order of the fields is the wire format, and only an update carries an id while only a list
// carries a filter. The datagram is built in peer->buffer, which LobbyThink also receives into; a
// listing callback may still send from there, because LobbyThink does not look at the received
// bytes again after dispatching them.
void SendList(LobbyPeer* peer, std::uint8_t type, std::uint32_t gameId, const std::string& filter)
{
    Writer writer(peer->buffer.data(), peer->buffer.size());
    writer.Bytes(kRequestMagic, 2);
    writer.U8(type);
    writer.U32(type == kUpdate ? gameId : peer->sequence);   // an update's reply names its game
    writer.Text(peer->browseName);
    if (type == kUpdate)
        writer.U32(gameId);
    writer.U8(std::uint8_t(peer->listKeys.size()));
    for (const std::string& key : peer->listKeys)
        writer.Text(key);
    if (type == kList)
        writer.Text(filter);
    writer.Mac(peer->browseSecretKey);
    // A request the writer could not complete is not sent and nobody is told here. For a listing,
    // ThinkListing then reports the failure once the patience runs out.
    if (writer.Ok())
        lobbykit::SendToServer(peer, peer->buffer.data(), writer.Size());
}

}  // namespace

void LobbyStartListingGames(LobbyPeer* peer, const int* keys, int keyCount, const char* filter,
                            LobbyListingCallback callback, void* param)
{
    if (!peer)
        return;
    peer->games.clear();
    peer->listCallback = callback;
    peer->listParam = param;
    peer->listKeys = {"hostname"};   // the name of every listing event
    // Ids without a registered name are skipped, and "hostname" is not added a second time. The
    // limit counts that first entry too, so at most kMaxKeys - 1 keys of the caller are asked for.
    for (int i = 0; keys && i < keyCount && int(peer->listKeys.size()) < kMaxKeys; ++i)
        if (const char* name = lobbykit::KeyName(keys[i]); name && !SameKey(peer->listKeys.front(), name))
            peer->listKeys.emplace_back(name);
    const std::string filterText = filter ? filter : "";
    // Nothing is sent in this case, and the failure event runs before this function returns.
    // Clearing the flag also makes a reply to an earlier listing count for nothing.
    if (!peer->titled || filterText.size() > 1024) {
        peer->listing = false;
        Event(peer, false, "", 0, LobbyListingComplete, 0);
        return;
    }
    // Must change before SendList, which writes it into the request. If the listing before had
    // number 4, this one has 5, and a late reply carrying 4 is dropped in HandleListReply.
    peer->sequence += 1;
    peer->listing = true;
    peer->listSent = LobbyClock::now();
    SendList(peer, kList, 0, filterText);
}

// Dropping the callback, and not just the flag, is what silences update replies still on their
// way, since those are not tied to the listing flag.
void LobbyStopListingGames(LobbyPeer* peer)
{
    if (!peer)
        return;
    peer->listing = false;
    peer->listCallback = nullptr;
    peer->games.clear();
}

// Asks for the keys of the latest LobbyStartListingGames. No timer runs for an update: if the
// request or its reply is lost, no event follows until the caller asks again.
void LobbyUpdateGame(LobbyPeer* peer, LobbyServer server, bool)
{
    if (peer && peer->titled && Find(peer, server))
        SendList(peer, kUpdate, server, {});
}

namespace lobbykit {

void HandleListReply(LobbyPeer* peer, const ListReply& reply)
{
    peer->publicAddress = reply.seenAddress;
    if (reply.type == kUpdateReply) {
        // An update of a game still listed: new values, or its removal when the server no
        // longer has it.
        auto listed = std::find_if(peer->games.begin(), peer->games.end(),
                                   [&](const ListedGame& game) { return game.id == reply.sequence; });
        if (!peer->listCallback || listed == peer->games.end())
            return;
        if (reply.games.empty() || reply.games.front().id != reply.sequence) {
            // The id is copied because the callback may clear the list, after which `listed`
            // points nowhere. The event goes out before the erase so that the callback can still
            // read the game's values.
            const LobbyServer gone = listed->id;
            Event(peer, true, HostName(*listed), gone, LobbyListingRemove, 100);
            const auto still = std::find_if(peer->games.begin(), peer->games.end(),
                                            [&](const ListedGame& game) { return game.id == gone; });
            if (still != peer->games.end())   // the callback may have stopped the listing
                peer->games.erase(still);
            return;
        }
        *listed = reply.games.front();
        // Sent after the new values are stored, so getters called from the callback see them.
        Event(peer, true, HostName(*listed), listed->id, LobbyListingUpdate, 100);
        return;
    }
    if (!peer->listing || reply.sequence != peer->sequence)
        return;   // an answer to a listing that was stopped or started again
    // Cleared before any event, so a second copy of the same reply is ignored and ThinkListing no
    // longer counts the time.
    peer->listing = false;
    if (reply.status != kOk) {
        Event(peer, false, "", 0, LobbyListingComplete, 0);
        return;
    }
    const int count = int(reply.games.size());
    // Games join the list one by one, each just before its own add event, so a callback sees only
    // the games announced so far. Stopping the listing from the callback ends the loop.
    for (int i = 0; i < count && peer->listCallback; ++i) {
        peer->games.push_back(reply.games[std::size_t(i)]);
        const ListedGame& game = peer->games.back();
        // Dividing by count + 1 keeps 100 for the closing event: three games report 25, 50 and 75.
        Event(peer, true, HostName(game), game.id, LobbyListingAdd, (i + 1) * 100 / (count + 1));
    }
    if (peer->listCallback)
        Event(peer, true, "", 0, LobbyListingComplete, 100);
}

// The flag is cleared before the event, so the failure is raised once and a reply that comes later
// is ignored.
void ThinkListing(LobbyPeer* peer)
{
    if (peer->listing && LobbyClock::now() - peer->listSent > kListingPatience) {
        peer->listing = false;
        Event(peer, false, "", 0, LobbyListingComplete, 0);
    }
}

}  // namespace lobbykit

// The fallback stands in for a stale id or a missing key; a value that is present but empty comes
// back as an empty text.
const char* LobbyGameGetString(LobbyPeer* peer, LobbyServer server, const char* key, const char* fallback)
{
    const ListedGame* game = Find(peer, server);
    const std::string* value = game ? FindValue(*game, key) : nullptr;
    return value ? value->c_str() : fallback;
}

int LobbyGameGetInt(LobbyPeer* peer, LobbyServer server, const char* key, int fallback)
{
    const ListedGame*  game = Find(peer, server);
    const std::string* value = game ? FindValue(*game, key) : nullptr;
    // Without this test an empty text would pass the check below and read as 0.
    if (!value || value->empty())
        return fallback;
    char*      end = nullptr;
    const long number = std::strtol(value->c_str(), &end, 10);
    // The whole text has to be a number: "16" gives 16, while "16/32" stops at the slash and gives
    // the fallback.
    if (*end != '\0' || number < INT32_MIN || number > INT32_MAX)
        return fallback;
    return int(number);
}

int LobbyGameGetPing(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game ? game->ping : 9999;
}

std::uint32_t LobbyGameGetPublicAddress(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game ? game->publicAddress : 0;
}

std::uint16_t LobbyGameGetPublicPort(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game ? game->publicPort : 0;
}

std::uint32_t LobbyGameGetPrivateAddress(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game ? game->privateAddress : 0;
}

std::uint16_t LobbyGameGetPrivatePort(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game ? game->privatePort : 0;
}

// Goes by the flag that came with the game, not by whether the private address is zero.
bool LobbyGameHasPrivateAddress(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game && (game->flags & kHasPrivate);
}

bool LobbyGameAcceptsUnsolicited(LobbyPeer* peer, LobbyServer server)
{
    const ListedGame* game = Find(peer, server);
    return game && (game->flags & kAcceptsUnsolicited);
}
