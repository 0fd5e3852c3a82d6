/*
 * Keeps one process-wide record of a hosted game: a UDP socket, the game's callbacks and, once
 * published, a peer linked to the master server. LobbyQueryInit fills the record,
 * LobbyQueryProcess must then be called regularly to read the socket, and LobbyQueryShutdown
 * resets it. Two kinds of query share the socket: a plain status query is answered here, while one
 * with the kit's two lead bytes goes to LobbyParseQuery, which calls back into AnswerServerKey and
 * ListServerKeys. Both paths take their values from StatusAnswer, so browsers and the master
 * server are told the same.
 */
#include "platform/lobbykit/LobbyQueryReporting.h"

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/LobbyStatusAnswer.h"
#include "platform/winsock/Winsock.h"

#include <cstring>
#include <string>

namespace {

constexpr char kStatusQuery[] = "\\status\\";

// The keys the master server lists a game with, beside the kit's own hostname and gamemode.
struct SListedKey {
    int         id;
    const char* name;
};
// One table serves three uses: registering the names, listing the ids and turning an asked id back
// into a name. A name must match the key the game's callbacks write, or the lookup finds nothing.
constexpr SListedKey kListedKeys[] = {{50, "numplayers"}, {51, "maxplayers"}, {52, "password"}, {53, "gamever"},
                                      {54, "gamebuild"},  {55, "mapname"},    {56, "gametype"}};

struct SReportingRecord {
    bool                open = false;
    winsock::SOCKET     socket = winsock::INVALID_SOCKET;
    int                 port = 0;
    LobbyQueryCallbacks callbacks{};
    void*               userData = nullptr;
    std::string         gameName;
    std::string         secretKey;
    LobbyPeer*          master = nullptr;  // owned: the link to the master server once published
};

SReportingRecord g_record;

winsock::SOCKET BindQuerySocket(winsock::u_long address, int basePort, int& port)
{
    using namespace winsock;
    // The upper bound keeps the cast to u_short exact: from base port 65530 six ports are tried,
    // 65530 to 65535, not eleven.
    for (int candidate = basePort; candidate < basePort + kLobbyQueryPortCount && candidate < 65536; ++candidate) {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (s == INVALID_SOCKET) return INVALID_SOCKET;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<u_short>(candidate));
        at.sin_addr.s_addr = address;
        winsock::u_long nonBlocking = 1;
        // LobbyQueryProcess reads until recvfrom fails, so a socket left in blocking mode would
        // stall the caller once the queue is empty.
        if (bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ioctlsocket(s, FIONBIO, &nonBlocking) == 0) {
            port = candidate;
            return s;
        }
        closesocket(s);
    }
    return INVALID_SOCKET;
}

void AppendAnswer(std::string& datagram, LobbyQueryCallback callback)
{
    if (!callback) return;
    char buffer[kLobbyQueryAnswerLength];
    // Terminated before and after the call: a callback that writes nothing adds nothing, and one
    // that fills the buffer cannot make the append read past it.
    buffer[0] = '\0';
    callback(buffer, sizeof buffer, g_record.userData);
    buffer[sizeof buffer - 1] = '\0';
    datagram += buffer;
}

// Runs the callbacks anew on each call. With 1023 characters from each of the four and the 7 of
// the end mark, an answer is at most 4099 bytes.
std::string StatusAnswer()
{
    std::string datagram;
    AppendAnswer(datagram, g_record.callbacks.basic);
    AppendAnswer(datagram, g_record.callbacks.info);
    AppendAnswer(datagram, g_record.callbacks.rules);
    AppendAnswer(datagram, g_record.callbacks.players);
    datagram += "\\final\\";
    return datagram;
}

void Answer(const winsock::sockaddr_in& asker)
{
    const std::string datagram = StatusAnswer();
    winsock::sendto(g_record.socket, datagram.data(), static_cast<int>(datagram.size()), 0,
                    reinterpret_cast<const winsock::sockaddr*>(&asker), sizeof asker);
}

// The master server asks by key: the answer is that key's value in the game's status answer.
void AnswerServerKey(LobbyPeer*, int key, LobbyReply* reply, void*)
{
    const char* name = key == LobbyKeyHostname ? "hostname" : key == LobbyKeyGamemode ? "gamemode" : nullptr;
    for (const SListedKey& listed : kListedKeys)
        if (listed.id == key) name = listed.name;
    const std::string datagram = StatusAnswer();
    LobbyStatusAnswer answer;
    const std::string* value =
        name && ReadLobbyStatusAnswer(datagram.data(), datagram.size(), answer) ? answer.Find(name) : nullptr;
    // The value lives in the local answer; LobbyReplyAddString copies it before that goes away. An
    // unknown key or a missing value is answered with an empty string.
    LobbyReplyAddString(reply, value ? value->c_str() : "");
}

void ListServerKeys(LobbyPeer*, LobbyKeyKind kind, LobbyKeyList* list, void*)
{
    if (kind == LobbyServerKeys)
        for (const SListedKey& listed : kListedKeys) LobbyKeyListAdd(list, listed.id);
}

// The link to the master server, made when the game is first published; null when it cannot be.
LobbyPeer* MasterLink()
{
    if (g_record.master) return g_record.master;
    // qrCount stays null, so the kit counts no players or teams and reports server keys alone.
    LobbyCallbacks callbacks{};
    callbacks.qrServerKey = &AnswerServerKey;
    callbacks.qrKeyList = &ListServerKeys;
    // AnswerQuery leaves out a key that has no registered name, so this comes before reporting
    // starts.
    for (const SListedKey& listed : kListedKeys) LobbyRegisterKey(listed.id, listed.name);
    LobbyPeer* peer = LobbyInitialize(&callbacks);
    const bool rooms[3] = {false, false, false};
    const char* name = g_record.gameName.c_str();
    const char* key = g_record.secretKey.c_str();
    // The title comes first because LobbyStartReporting returns 0 for an untitled peer. The peer
    // is stored only when both succeed; otherwise it is shut down and the next call with
    // heartbeats starts over.
    if (peer && LobbySetTitle(peer, name, key, name, key, 0, 0, false, rooms, rooms) &&
        LobbyStartReporting(peer, g_record.socket, static_cast<std::uint16_t>(g_record.port)) == 1) {
        g_record.master = peer;
        return peer;
    }
    if (peer) LobbyShutdown(peer);
    return nullptr;
}

}  // namespace

int LobbyQueryInit(const char* bindAddress, int basePort, const char* gameName, const char* secretKey,
                   const LobbyQueryCallbacks* callbacks, void* userData)
{
    using namespace winsock;
    if (g_record.open || !callbacks || basePort <= 0) return -1;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return -1;
    const winsock::u_long address = bindAddress ? inet_addr(bindAddress) : INADDR_ANY;
    int port = 0;
    // inet_addr returns INADDR_NONE for text that is no dotted address, which is handled like a
    // range without a free port.
    const SOCKET s = address == INADDR_NONE ? INVALID_SOCKET : BindQuerySocket(address, basePort, port);
    if (s == INVALID_SOCKET) {
        WSACleanup();
        return -1;
    }
    // The callbacks and both strings are copied, but userData is kept as a bare pointer and must
    // stay valid until LobbyQueryShutdown.
    g_record = SReportingRecord{true, s, port, *callbacks, userData, gameName ? gameName : "",
                                secretKey ? secretKey : "", nullptr};
    return 0;
}

void LobbyQueryProcess(bool heartbeats)
{
    if (!g_record.open) return;
    LobbyPeer* master = heartbeats ? MasterLink() : nullptr;
    if (master) LobbyThink(master);
    for (int i = 0; i < kLobbyMaxQueriesPerProcess; ++i) {
        std::uint8_t query[512];
        winsock::sockaddr_in from{};
        int fromLength = sizeof from;
        const int size = winsock::recvfrom(g_record.socket, reinterpret_cast<char*>(query), sizeof query, 0,
                                           reinterpret_cast<winsock::sockaddr*>(&from), &fromLength);
        // An oversized datagram is dropped and reading goes on; another error, such as an empty
        // queue, ends the call.
        if (size < 0) {
            if (winsock::WSAGetLastError() == winsock::WSAEMSGSIZE) continue;  // not a query of ours
            return;
        }
        // The length must match too: exactly 8 bytes, without the terminating 0.
        if (static_cast<std::size_t>(size) == sizeof kStatusQuery - 1 && std::memcmp(query, kStatusQuery, size) == 0)
            Answer(from);
        else if (master && size >= 2 && query[0] == 0xFE && query[1] == 0xFD)
            LobbyParseQuery(master, query, size, &from);  // the kit takes it only from the server
    }
}

// Only the master server is told of changes and of the end; local browsers ask again instead.
void LobbyQueryStateChanged()
{
    if (g_record.master) LobbyStateChanged(g_record.master);
}

void LobbyQuerySendExiting()
{
    // The peer stays in the record with its reporting off, so later heartbeats and server queries
    // do nothing while local status queries are still answered. Call this before
    // LobbyQueryShutdown, which clears the peer.
    if (g_record.master) LobbyStopGame(g_record.master);
}

void LobbyQueryShutdown()
{
    if (!g_record.open) return;
    // The peer holds the handle of the query socket, so it goes before the socket is closed.
    if (g_record.master) LobbyShutdown(g_record.master);
    winsock::closesocket(g_record.socket);
    winsock::WSACleanup();
    g_record = SReportingRecord{};
}

int LobbyQueryPort() { return g_record.open ? g_record.port : 0; }
