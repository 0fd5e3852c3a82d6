/*
 * Finds running games and keeps their status answers, either by a broadcast on the local network
 * or by asking the master server for a listing and querying each game in it. An update starts only
 * from the idle state and merely sends; LobbyServerListThink must then be called repeatedly to
 * move the listing on, read answers and end the search. Both ways meet in ReadAnswers, which adds
 * servers to the list and reports progress. State changes go through SetState, whose callback may
 * halt the search, so the code after it checks the state again.
 */
#include "platform/lobbykit/LobbyServerList.h"

#include "platform/lobbykit/LobbyKit.h"
#include "platform/lobbykit/LobbyStatusAnswer.h"
#include "platform/winsock/Winsock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kStatusQuery[] = "\\status\\";
constexpr int  kMaxAnswerBytes = 8192;
// Bounds the work of one call; what is left stays in the socket's queue for the next.
constexpr int  kMaxAnswersPerThink = 64;

struct SListedServer {
    std::uint32_t     address = 0;  // host order
    std::uint16_t     port = 0;
    int               ping = 0;
    LobbyStatusAnswer answer;
};

}  // namespace

struct LobbyServerList {
    std::string                gameName;
    std::string                secretKey;
    LobbyPeer*                 master = nullptr;   // owned while a master-server update runs
    std::vector<std::pair<std::uint32_t, std::uint16_t>> queried;  // the games the master listed
    bool                       listingDone = false;
    winsock::SOCKET            socket = winsock::INVALID_SOCKET;
    LobbyServerListCallback    callback = nullptr;
    void*                      userData = nullptr;
    int                        state = LobbyListIdle;
    Clock::time_point          searchStart{};
    int                        lastProgress = 0;
    std::vector<SListedServer> servers;
};

namespace {

// Handles count from 1: handle 1 is servers[0], and 0 is no server. The pointer holds until the
// vector grows or is cleared.
const SListedServer* Find(const LobbyServerList* list, LobbyListedServer server)
{
    return list && server >= 1 && server <= list->servers.size() ? &list->servers[server - 1] : nullptr;
}

void SetState(LobbyServerList* list, int state)
{
    // Stored before the callback runs, so a callback that asks for the state sees the new one.
    list->state = state;
    if (list->callback) list->callback(list, LobbyListStateChanged, list->userData, 0, 0);
}

bool Known(const LobbyServerList* list, std::uint32_t address, std::uint16_t port)
{
    for (const SListedServer& server : list->servers)
        if (server.address == address && server.port == port) return true;
    return false;
}

// Uses the steady clock, so setting the system time neither ends nor prolongs a search.
int ElapsedMs(const LobbyServerList* list)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - list->searchStart).count());
}

bool IsSearching(const LobbyServerList* list)
{
    return list->state == LobbyListSearchingLan || list->state == LobbyListQueryingServers;
}

// A master-server update takes answers only from the games the master listed.
bool Expected(const LobbyServerList* list, std::uint32_t address, std::uint16_t port)
{
    // A broadcast has no list of addressees, so a sender cannot be checked against one.
    if (list->state == LobbyListSearchingLan) return true;
    for (const auto& game : list->queried)
        if (game.first == address && game.second == port) return true;
    return false;
}

void ReadAnswers(LobbyServerList* list)
{
    char buffer[kMaxAnswerBytes];
    // The state is tested in each round because the progress callback below may halt the list.
    for (int i = 0; i < kMaxAnswersPerThink && IsSearching(list); ++i) {
        winsock::sockaddr_in from{};
        int fromLength = sizeof from;
        const int size = winsock::recvfrom(list->socket, buffer, sizeof buffer, 0,
                                           reinterpret_cast<winsock::sockaddr*>(&from), &fromLength);
        if (size < 0) {
            if (winsock::WSAGetLastError() == winsock::WSAEMSGSIZE) continue;
            return;
        }
        const std::uint32_t address = winsock::ntohl(from.sin_addr.s_addr);
        const std::uint16_t port = winsock::ntohs(from.sin_port);
        SListedServer server;
        // A sender's first accepted answer counts and later ones are dropped. A full list or an
        // answer that cannot be read is skipped too, but its datagram is used up.
        if (!Expected(list, address, port) || Known(list, address, port) ||
            list->servers.size() >= kLobbyMaxListedServers ||
            !ReadLobbyStatusAnswer(buffer, static_cast<std::size_t>(size), server.answer))
            continue;
        server.address = address;
        server.port = port;
        // In a local search this is the time from the broadcast to the reading of the answer, so
        // it also includes the wait for the next think call.
        server.ping = ElapsedMs(list);
        list->servers.push_back(std::move(server));
        // Local progress follows the time, half of the search giving 50, and is held at 99 because
        // more games may still answer. A master update counts answers: 3 of 4 games give 75. The
        // divisor is not 0 there, since Expected has just found the sender in queried.
        list->lastProgress = list->state == LobbyListSearchingLan
                                 ? std::min(99, ElapsedMs(list) * 100 / kLobbyLanSearchMs)
                                 : static_cast<int>(list->servers.size() * 100 / list->queried.size());
        // The new size is also the handle of the server just added.
        if (list->callback)
            list->callback(list, LobbyListProgress, list->userData, static_cast<std::uint32_t>(list->servers.size()),
                           static_cast<std::uint32_t>(list->lastProgress));
    }
}

void SendStatusQuery(LobbyServerList* list, std::uint32_t address, std::uint16_t port)
{
    winsock::sockaddr_in to{};
    to.sin_family = winsock::AF_INET;
    to.sin_port = winsock::htons(port);
    // Takes host order, as the list stores it, and converts here.
    to.sin_addr.s_addr = winsock::htonl(address);
    winsock::sendto(list->socket, kStatusQuery, sizeof kStatusQuery - 1, 0, reinterpret_cast<const winsock::sockaddr*>(&to),
                    sizeof to);
}

void EndMasterLink(LobbyServerList* list)
{
    if (list->master) LobbyShutdown(list->master);
    // Cleared so that a second call, for instance a halt followed by a free, does nothing.
    list->master = nullptr;
}

// The master server's listing: each game listed is queried at the address the master saw it at.
void OnListing(LobbyPeer* peer, bool success, const char*, LobbyServer server, bool, int event, int, void* param)
{
    auto* list = static_cast<LobbyServerList*>(param);
    if (!success) {
        // Only the flag is set here. ThinkMasterUpdate shuts the link down later, so the peer is
        // not destroyed inside its own callback.
        list->listingDone = true;
        // With no games left the list goes back to idle instead of waiting for answers.
        list->queried.clear();
        return;
    }
    if (event == LobbyListingAdd && list->queried.size() < kLobbyMaxListedServers) {
        const std::uint32_t address = LobbyGameGetPublicAddress(peer, server);
        const std::uint16_t port = LobbyGameGetPublicPort(peer, server);
        // Recorded because Expected accepts answers from these pairs alone during a master update.
        list->queried.emplace_back(address, port);
        // Sent while the listing still runs. Answers that come early wait in the socket's queue,
        // since ReadAnswers works only in a searching state.
        SendStatusQuery(list, address, port);
    } else if (event == LobbyListingComplete) {
        list->listingDone = true;
    }
}

void ThinkMasterUpdate(LobbyServerList* list)
{
    if (list->master && !list->listingDone) LobbyThink(list->master);
    if (list->state == LobbyListGettingList && list->listingDone) {
        EndMasterLink(list);
        // The time limit for answers starts at the end of the listing, so a slow master server
        // does not use it up.
        list->searchStart = Clock::now();
        SetState(list, list->queried.empty() ? LobbyListIdle : LobbyListQueryingServers);
    }
}

}  // namespace

LobbyServerList* LobbyServerListNew(const char* gameName, const char*, const char* secretKey, int,
                                    LobbyServerListCallback callback, int callbackKind, void* userData)
{
    using namespace winsock;
    if (callbackKind != 1) return nullptr;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return nullptr;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    const int on = 1;
    winsock::u_long nonBlocking = 1;
    // The order matters: each step needs the one before it. The zeroed address binds to all
    // interfaces on a port the system picks, SO_BROADCAST is required before sending to the
    // broadcast address, and non-blocking mode lets ReadAnswers return when the queue is empty.
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        if (s != INVALID_SOCKET) closesocket(s);
        WSACleanup();
        return nullptr;
    }
    auto* list = new LobbyServerList;
    list->gameName = gameName ? gameName : "";
    list->secretKey = secretKey ? secretKey : "";
    list->socket = s;
    list->callback = callback;
    list->userData = userData;
    return list;
}

void LobbyServerListFree(LobbyServerList* list)
{
    if (!list) return;
    // The peer holds this list as its callback parameter, so the link ends before the list is
    // deleted. The list's own callback is not called.
    EndMasterLink(list);
    winsock::closesocket(list->socket);
    winsock::WSACleanup();
    delete list;
}

bool LobbyServerListClear(LobbyServerList* list)
{
    // Refused while an update runs. Clearing makes earlier handles and returned strings invalid.
    if (!list || list->state != LobbyListIdle) return false;
    list->servers.clear();
    return true;
}

void LobbyServerListUpdate(LobbyServerList* list, bool)
{
    if (!list || list->state != LobbyListIdle) return;
    list->queried.clear();
    list->listingDone = false;
    const LobbyCallbacks callbacks{};
    const bool rooms[3] = {false, false, false};
    list->master = LobbyInitialize(&callbacks);
    const char* name = list->gameName.c_str();
    const char* key = list->secretKey.c_str();
    if (!list->master || !LobbySetTitle(list->master, name, key, name, key, 0, 0, false, rooms, rooms)) {
        EndMasterLink(list);
        // A failed start is treated as a finished listing without games: the caller sees the
        // getting-list state and then idle, as for an empty listing.
        list->listingDone = true;
    } else {
        LobbyStartListingGames(list->master, nullptr, 0, "", &OnListing, list);
    }
    SetState(list, LobbyListGettingList);
    // If the callback has just halted the list, the link is null and the state idle, and this does
    // nothing.
    ThinkMasterUpdate(list);
}

void LobbyServerListLanUpdate(LobbyServerList* list, bool, int startPort, int endPort, int step)
{
    using namespace winsock;
    // Bad arguments return without a state change or a callback.
    if (!list || list->state != LobbyListIdle || step <= 0 || startPort <= 0 || endPort > 65535) return;
    list->searchStart = Clock::now();
    list->lastProgress = 0;
    // Both ends are included: 7000 to 7010 in steps of 1 asks 11 ports.
    for (int port = startPort; port <= endPort; port += step) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        sendto(list->socket, kStatusQuery, sizeof kStatusQuery - 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // An empty port range sends nothing, yet the search still runs for its full time.
    SetState(list, LobbyListSearchingLan);
}

void LobbyServerListHalt(LobbyServerList* list)
{
    if (!list || list->state == LobbyListIdle) return;
    // Servers found so far stay in the list.
    EndMasterLink(list);
    SetState(list, LobbyListIdle);
}

void LobbyServerListThink(LobbyServerList* list)
{
    if (!list) return;
    if (list->state == LobbyListGettingList) ThinkMasterUpdate(list);
    if (!IsSearching(list)) return;
    ReadAnswers(list);
    const bool allAnswered = list->state == LobbyListQueryingServers && list->servers.size() >= list->queried.size();
    // Tested again because the callback in ReadAnswers may have halted the list; otherwise idle
    // would be announced twice. A local search cannot know that all have answered and always waits
    // out its time.
    if (IsSearching(list) && (allAnswered || ElapsedMs(list) >= kLobbyLanSearchMs)) SetState(list, LobbyListIdle);
}

int LobbyServerListState(const LobbyServerList* list) { return list ? list->state : LobbyListIdle; }

int LobbyServerListCount(const LobbyServerList* list) { return list ? static_cast<int>(list->servers.size()) : 0; }

int LobbyListedServerPing(const LobbyServerList* list, LobbyListedServer server)
{
    const SListedServer* found = Find(list, server);
    return found ? found->ping : 0;
}

// The string belongs to the list: use or copy it before the next think or clear call. An unknown
// handle and a missing key both give the fallback.
const char* LobbyListedServerString(const LobbyServerList* list, LobbyListedServer server, const char* key,
                                    const char* fallback)
{
    const SListedServer* found = Find(list, server);
    const std::string* value = found ? found->answer.Find(key) : nullptr;
    return value ? value->c_str() : fallback;
}

int LobbyListedServerInt(const LobbyServerList* list, LobbyListedServer server, const char* key, int fallback)
{
    const char* text = LobbyListedServerString(list, server, key, nullptr);
    if (!text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text without a leading number gives the fallback, while "12abc" gives 12. The lower bound is
    // written as a subtraction because 2147483648 does not fit a 32-bit long.
    if (end == text || value < -2147483647L - 1 || value > 2147483647L) return fallback;
    return static_cast<int>(value);
}

bool LobbyListedServerBool(const LobbyServerList* list, LobbyListedServer server, const char* key, bool fallback)
{
    const char* text = LobbyListedServerString(list, server, key, nullptr);
    // Only the exact texts "1" and "0" count; "true" or "01" gives the fallback.
    if (text && std::strcmp(text, "1") == 0) return true;
    if (text && std::strcmp(text, "0") == 0) return false;
    return fallback;
}

std::uint32_t LobbyListedServerAddress(const LobbyServerList* list, LobbyListedServer server)
{
    const SListedServer* found = Find(list, server);
    // In host order; 0 for an unknown handle.
    return found ? found->address : 0;
}
