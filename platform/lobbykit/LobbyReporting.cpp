// The lobby kit's reporting: a hosted game's heartbeats to the server from the game's socket,
// and its answers to the server's queries, made by the caller's reporting callbacks.
#include "platform/lobbykit/internal/LobbyPeerState.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lobbywire;

// Filled by one reporting callback for one key; a second add replaces the first value.
struct LobbyReply {
    std::string value;
};

struct LobbyKeyList {
    std::vector<int> keys;
};

namespace {

// Valid ids run from 0 to 253.
constexpr int  kKeyIds = 254;
constexpr int  kMostCounted = 32;   // players or teams answered for at most
constexpr auto kHeartbeatEvery = std::chrono::seconds(10);

// Registered reporting keys, the standard ones from the start.
std::string g_KeyNames[kKeyIds] = {};
bool        g_StandardKeys = false;

// Runs once, ahead of the first registration or lookup. Were it to run later, it would overwrite a
// name the game had registered for one of these ids.
void RegisterStandardKeys()
{
    if (g_StandardKeys)
        return;
    g_StandardKeys = true;
    g_KeyNames[LobbyKeyHostname] = "hostname";
    g_KeyNames[LobbyKeyGamemode] = "gamemode";
    // The trailing underscore is there for the index: player 0 is reported under "player_0".
    g_KeyNames[LobbyKeyPlayer] = "player_";
    g_KeyNames[LobbyKeyPing] = "ping_";
}

// Sending from the game's own socket lets the server see the game's public address and port, and
// brings its queries back to that socket.
void SendFromGameSocket(LobbyPeer* peer, const std::uint8_t* bytes, std::size_t size)
{
    sendto(peer->gameSocket, reinterpret_cast<const char*>(bytes), int(size), 0,
           reinterpret_cast<const sockaddr*>(&peer->server), sizeof peer->server);
}

void SendHeartbeat(LobbyPeer* peer, bool exiting)
{
    // Zeroed first, so a failed getsockname reports address 0 and port 0 rather than stack
    // contents.
    sockaddr_in local = {};
    int         length = sizeof local;
    getsockname(peer->gameSocket, reinterpret_cast<sockaddr*>(&local), &length);
    std::uint8_t datagram[96];
    Writer       writer(datagram, sizeof datagram);
    writer.Bytes(kRequestMagic, 2);
    writer.U8(kHeartbeat);
    writer.Text(peer->title);
    writer.U32(ntohl(local.sin_addr.s_addr));   // 0 when bound to every address: the seen one
    writer.U16(ntohs(local.sin_port));
    writer.U8(exiting ? 1 : 0);
    writer.Mac(peer->secretKey);
    SendFromGameSocket(peer, datagram, writer.Size());
    // Set by each heartbeat, whatever caused it, so a state change also restarts the interval:
    // after heartbeats at 0 s and 7 s, the next regular one is due at 17 s.
    peer->lastHeartbeat = LobbyClock::now();
}

std::vector<int> KeysOf(LobbyPeer* peer, LobbyKeyKind kind)
{
    LobbyKeyList list;
    if (peer->callbacks.qrKeyList)
        peer->callbacks.qrKeyList(peer, kind, &list, peer->callbacks.param);
    return list.keys;
}

// A kind without a callback gives an empty value; the caller still writes the pair.
std::string AnswerOf(LobbyPeer* peer, LobbyKeyKind kind, int key, int index)
{
    LobbyReply reply;
    void*      param = peer->callbacks.param;
    if (kind == LobbyServerKeys && peer->callbacks.qrServerKey)
        peer->callbacks.qrServerKey(peer, key, &reply, param);
    else if (kind == LobbyPlayerKeys && peer->callbacks.qrPlayerKey)
        peer->callbacks.qrPlayerKey(peer, key, index, &reply, param);
    else if (kind == LobbyTeamKeys && peer->callbacks.qrTeamKey)
        peer->callbacks.qrTeamKey(peer, key, index, &reply, param);
    return reply.value;
}

int CountOf(LobbyPeer* peer, LobbyKeyKind kind)
{
    const int count = peer->callbacks.qrCount ? peer->callbacks.qrCount(peer, kind, peer->callbacks.param) : 0;
    // A count of -1 becomes 0 and a count of 40 becomes 32.
    return count < 0 ? 0 : count > kMostCounted ? kMostCounted : count;
}

// Every key the game reports, with its answer: the standard server keys, the player counts
// (when the game named them) and the game's list, each once;
// per player (and team) each player (team) key with the index appended.
void AnswerQuery(LobbyPeer* peer, std::uint32_t queryId)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<int> serverKeys = {LobbyKeyHostname, LobbyKeyGamemode, LobbyKeyNumPlayers, LobbyKeyMaxPlayers};
    // The search covers the keys added so far, so a repeat within the game's own list is dropped
    // as well.
    for (int key : KeysOf(peer, LobbyServerKeys))
        if (std::find(serverKeys.begin(), serverKeys.end(), key) == serverKeys.end())
            serverKeys.push_back(key);
    // KeyName gives null for an id nobody registered, and the key is skipped. RegisterStandardKeys
    // does not name the two player counts, so they depend on the game.
    for (int key : serverKeys)
        if (const char* name = lobbykit::KeyName(key))
            pairs.emplace_back(name, AnswerOf(peer, LobbyServerKeys, key, 0));
    const LobbyKeyKind indexed[2] = {LobbyPlayerKeys, LobbyTeamKeys};
    for (LobbyKeyKind kind : indexed) {
        std::vector<int> keys = KeysOf(peer, kind);
        if (kind == LobbyPlayerKeys)
            keys.insert(keys.begin(), {LobbyKeyPlayer, LobbyKeyPing});
        const int count = CountOf(peer, kind);
        // For index 1, a player key "ping_" becomes "ping_1" and a team key "score_" becomes
        // "score_t1".
        for (int index = 0; index < count; ++index)
            for (int key : keys)
                if (const char* name = lobbykit::KeyName(key))
                    pairs.emplace_back(std::string(name) + (kind == LobbyTeamKeys ? "t" : "") + std::to_string(index),
                                       AnswerOf(peer, kind, key, index));
    }
    Writer writer(peer->buffer.data(), peer->buffer.size());
    writer.Bytes(kRequestMagic, 2);
    writer.U8(kAnswer);
    writer.Text(peer->title);
    writer.U32(queryId);
    // The number of pairs is not known yet, so a 0 holds its place and its position is kept for
    // later.
    const std::size_t countAt = writer.Size();
    writer.U8(0);
    std::size_t written = 0;
    for (const auto& [key, value] : pairs) {
        // The count is a single byte. With 4 server keys and 32 players of 8 keys there are 260
        // pairs, and the last 5 are left out; server keys come first and survive.
        if (written == 255)
            break;
        writer.Text(key);
        writer.Text(value);
        ++written;
    }
    // Filled in before Mac is called, so no byte ahead of it changes afterwards.
    peer->buffer[countAt] = std::uint8_t(written);
    writer.Mac(peer->secretKey);
    if (writer.Ok())
        SendFromGameSocket(peer, peer->buffer.data(), writer.Size());
}

bool IsServer(const LobbyPeer* peer, const sockaddr_in* sender)
{
    // Both sides are in network byte order, so they compare without conversion. The port has to
    // match as well as the address.
    return sender && sender->sin_addr.s_addr == peer->server.sin_addr.s_addr && sender->sin_port == peer->server.sin_port;
}

}  // namespace

void LobbyReplyAddString(LobbyReply* reply, const char* text)
{
    if (reply)
        reply->value = text ? text : "";
}

void LobbyReplyAddInt(LobbyReply* reply, int value)
{
    if (reply)
        reply->value = std::to_string(value);
}

void LobbyKeyListAdd(LobbyKeyList* list, int key)
{
    // Keys beyond kMaxKeys are dropped without notice to the callback.
    if (list && list->keys.size() < std::size_t(kMaxKeys))
        list->keys.push_back(key);
}

bool LobbyRegisterKey(int key, const char* name)
{
    // The standard names go in first so that the game can replace them below.
    RegisterStandardKeys();
    // A name has 1 to 31 characters.
    if (key < 0 || key >= kKeyIds || !name || !name[0] || std::string(name).size() > 31)
        return false;
    g_KeyNames[key] = name;
    return true;
}

namespace lobbykit {

const char* KeyName(int key)
{
    RegisterStandardKeys();
    // The pointer leads into the table and may dangle once the same id is registered again.
    return key >= 0 && key < kKeyIds && !g_KeyNames[key].empty() ? g_KeyNames[key].c_str() : nullptr;
}

void ThinkReporting(LobbyPeer* peer)
{
    if (peer->reporting && LobbyClock::now() - peer->lastHeartbeat >= kHeartbeatEvery)
        SendHeartbeat(peer, false);
}

}  // namespace lobbykit

int LobbyStartReporting(LobbyPeer* peer, winsock::SOCKET gameSocket, std::uint16_t port)
{
    if (!peer || !peer->titled || gameSocket == winsock::INVALID_SOCKET)
        return 0;
    peer->gameSocket = gameSocket;
    peer->gamePort = port;
    peer->reporting = true;
    // The first heartbeat goes out at once instead of after ten seconds. It reads the port from
    // the socket, not from gamePort.
    SendHeartbeat(peer, false);
    return 1;
}

void LobbyStateChanged(LobbyPeer* peer)
{
    // Sent outside the regular interval, so the server hears of the change without waiting.
    if (peer && peer->reporting)
        SendHeartbeat(peer, false);
}

void LobbyStopGame(LobbyPeer* peer)
{
    if (!peer || !peer->reporting)
        return;
    // The last heartbeat carries the exiting flag. Clearing reporting afterwards stops the regular
    // ones, makes a second call do nothing and lets LobbyParseQuery ignore further queries.
    SendHeartbeat(peer, true);
    peer->reporting = false;
}

void LobbyParseQuery(LobbyPeer* peer, const std::uint8_t* bytes, int length, const sockaddr_in* sender)
{
    QueryFrame frame;
    if (!peer || !peer->reporting || length <= 0 || !IsServer(peer, sender) ||
        !ReadQueryFrame(bytes, std::size_t(length), frame))
        return;
    // A frame of another type that ReadQueryFrame accepts is passed on as a NAT negotiation, its
    // value being the cookie.
    if (frame.type == kQueryKeys)
        AnswerQuery(peer, frame.value);
    else if (peer->callbacks.qrNatNegotiate)
        peer->callbacks.qrNatNegotiate(peer, int(frame.value), peer->callbacks.param);
}

void LobbySendNatCookie(LobbyPeer* peer, std::uint32_t address, std::uint16_t port, int cookie)
{
    if (!peer || !peer->titled)
        return;
    std::uint8_t datagram[80];
    Writer       writer(datagram, sizeof datagram);
    writer.Bytes(kRequestMagic, 2);
    writer.U8(kSendCookie);
    // Uses the browsing name and key, not those of the reported game, and needs a titled peer but
    // no reporting.
    writer.Text(peer->browseName);
    writer.U32(address);
    writer.U16(port);
    writer.U32(std::uint32_t(cookie));
    writer.Mac(peer->browseSecretKey);
    lobbykit::SendToServer(peer, datagram, writer.Size());
}
