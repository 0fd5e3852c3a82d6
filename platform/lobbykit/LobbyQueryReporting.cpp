#include "platform/lobbykit/LobbyQueryReporting.h"

#include "platform/winsock/Winsock.h"

#include <cstring>
#include <string>

namespace {

constexpr char kStatusQuery[] = "\\status\\";

struct SReportingRecord {
    bool                open = false;
    winsock::SOCKET     socket = winsock::INVALID_SOCKET;
    int                 port = 0;
    LobbyQueryCallbacks callbacks{};
    void*               userData = nullptr;
};

SReportingRecord g_record;

winsock::SOCKET BindQuerySocket(winsock::u_long address, int basePort, int& port)
{
    using namespace winsock;
    for (int candidate = basePort; candidate < basePort + kLobbyQueryPortCount && candidate < 65536; ++candidate) {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (s == INVALID_SOCKET) return INVALID_SOCKET;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<u_short>(candidate));
        at.sin_addr.s_addr = address;
        winsock::u_long nonBlocking = 1;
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
    buffer[0] = '\0';
    callback(buffer, sizeof buffer, g_record.userData);
    buffer[sizeof buffer - 1] = '\0';
    datagram += buffer;
}

void Answer(const winsock::sockaddr_in& asker)
{
    std::string datagram;
    AppendAnswer(datagram, g_record.callbacks.basic);
    AppendAnswer(datagram, g_record.callbacks.info);
    AppendAnswer(datagram, g_record.callbacks.rules);
    AppendAnswer(datagram, g_record.callbacks.players);
    datagram += "\\final\\";
    winsock::sendto(g_record.socket, datagram.data(), static_cast<int>(datagram.size()), 0,
                    reinterpret_cast<const winsock::sockaddr*>(&asker), sizeof asker);
}

}  // namespace

int LobbyQueryInit(const char* bindAddress, int basePort, const char*, const char*, const LobbyQueryCallbacks* callbacks,
                   void* userData)
{
    using namespace winsock;
    if (g_record.open || !callbacks || basePort <= 0) return -1;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return -1;
    const winsock::u_long address = bindAddress ? inet_addr(bindAddress) : INADDR_ANY;
    int port = 0;
    const SOCKET s = address == INADDR_NONE ? INVALID_SOCKET : BindQuerySocket(address, basePort, port);
    if (s == INVALID_SOCKET) {
        WSACleanup();
        return -1;
    }
    g_record = SReportingRecord{true, s, port, *callbacks, userData};
    return 0;
}

void LobbyQueryProcess(bool)
{
    if (!g_record.open) return;
    for (int i = 0; i < kLobbyMaxQueriesPerProcess; ++i) {
        char query[64];
        winsock::sockaddr_in from{};
        int fromLength = sizeof from;
        const int size = winsock::recvfrom(g_record.socket, query, sizeof query, 0,
                                           reinterpret_cast<winsock::sockaddr*>(&from), &fromLength);
        if (size < 0) {
            if (winsock::WSAGetLastError() == winsock::WSAEMSGSIZE) continue;  // not a query of ours
            return;
        }
        if (static_cast<std::size_t>(size) == sizeof kStatusQuery - 1 && std::memcmp(query, kStatusQuery, size) == 0)
            Answer(from);
    }
}

// Only a master server is told of changes and of the end; local browsers ask again instead.
void LobbyQueryStateChanged() {}

void LobbyQuerySendExiting() {}

void LobbyQueryShutdown()
{
    if (!g_record.open) return;
    winsock::closesocket(g_record.socket);
    winsock::WSACleanup();
    g_record = SReportingRecord{};
}

int LobbyQueryPort() { return g_record.open ? g_record.port : 0; }
