// The lobby kit's peer: its socket to the lobby server, the title, the link check and the
// dispatch of the server's replies.
#include "platform/lobbykit/internal/LobbyPeerState.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace lobbywire;

namespace {

constexpr auto kHelloEvery = std::chrono::seconds(2);
// Leaves room for about five hellos, so a few lost datagrams do not end the link.
constexpr auto kSilenceLimit = std::chrono::seconds(10);   // no answer this long: connection lost

std::uint32_t g_ServerAddress = 0x7F000001;
std::uint16_t g_ServerPort = 27900;
// True once the address is settled, whether the environment was looked at or LobbyKitSetServer was
// called; from then on the variable is not read.
bool          g_ServerFromEnvironment = false;

void TakeServerFromEnvironment()
{
    if (g_ServerFromEnvironment)
        return;
    g_ServerFromEnvironment = true;
    const char* setting = std::getenv("LOBBYKIT_SERVER");
    if (!setting)
        return;
    const std::string text(setting);
    const std::size_t colon = text.find(':');
    const std::uint32_t address = ntohl(inet_addr(text.substr(0, colon).c_str()));
    const long          port = colon == std::string::npos ? 0 : std::strtol(text.c_str() + colon + 1, nullptr, 10);
    // inet_addr answers 0xFFFFFFFF for text it cannot read, a value that ntohl leaves unchanged.
    // Address and port are taken together or not at all, so a bad setting keeps both defaults.
    if (address != 0xFFFFFFFF && port > 0 && port <= 65535) {
        g_ServerAddress = address;
        g_ServerPort = std::uint16_t(port);
    }
}

// Serves as the logon and as the sign of life that LobbyThink repeats. The time is noted even if
// the send fails, so retries keep the same pace.
void SendHello(LobbyPeer* peer)
{
    std::uint8_t datagram[128];
    Writer       writer(datagram, sizeof datagram);
    writer.Bytes(kRequestMagic, 2);
    writer.U8(kHello);
    writer.Text(peer->browseName);
    writer.Text(peer->nick);
    writer.Mac(peer->browseSecretKey);
    lobbykit::SendToServer(peer, datagram, writer.Size());
    peer->lastHello = LobbyClock::now();
}

// The flag is set before the callback runs, so the event is raised once even if several causes
// meet or the callback calls LobbyThink. It also ends the hellos and the silence check there.
void Disconnected(LobbyPeer* peer, const char* reason)
{
    if (peer->disconnected)
        return;
    peer->disconnected = true;
    if (peer->callbacks.disconnected)
        peer->callbacks.disconnected(peer, reason, peer->callbacks.param);
}

}  // namespace

// Marks the environment as dealt with so that it cannot overwrite this choice later. A peer
// already made keeps the server it was connected to; NAT registrations use the new one from their
// next send.
void LobbyKitSetServer(std::uint32_t address, std::uint16_t port)
{
    g_ServerFromEnvironment = true;
    g_ServerAddress = address;
    g_ServerPort = port;
}

namespace lobbykit {

sockaddr_in ServerAddress()
{
    TakeServerFromEnvironment();
    sockaddr_in server = {};
    server.sin_family = winsock::AF_INET;
    server.sin_addr.s_addr = htonl(g_ServerAddress);
    server.sin_port = htons(g_ServerPort);
    return server;
}

// The socket is connected, so no address is given. False means the datagram did not go out whole.
bool SendToServer(LobbyPeer* peer, const std::uint8_t* bytes, std::size_t size)
{
    return send(peer->socket, reinterpret_cast<const char*>(bytes), int(size), 0) == int(size);
}

}  // namespace lobbykit

LobbyPeer* LobbyInitialize(const LobbyCallbacks* callbacks)
{
    WSADATA data;
    // The null test comes first so that a refused call leaves no WSAStartup without its
    // WSACleanup.
    if (!callbacks || WSAStartup(0x0202, &data) != 0)
        return nullptr;
    auto* peer = new LobbyPeer;
    peer->callbacks = *callbacks;
    peer->server = lobbykit::ServerAddress();
    peer->socket = socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
    winsock::u_long nonBlocking = 1;
    // Connecting a UDP socket sends nothing, but makes Windows deliver only datagrams from the
    // server's address and report a closed port as an error of recv. Non-blocking mode is what
    // lets the loop in LobbyThink end when nothing is waiting.
    if (peer->socket == winsock::INVALID_SOCKET ||
        connect(peer->socket, reinterpret_cast<const sockaddr*>(&peer->server), sizeof peer->server) != 0 ||
        ioctlsocket(peer->socket, winsock::FIONBIO, &nonBlocking) != 0) {
        if (peer->socket != winsock::INVALID_SOCKET)
            closesocket(peer->socket);
        delete peer;
        WSACleanup();
        return nullptr;
    }
    return peer;
}

// Only stores the nick; a logged-on peer sends it with its next periodic hello. A refused nick
// leaves the former one in place.
bool LobbySetNick(LobbyPeer* peer, const char* nick)
{
    if (!peer || !nick || !nick[0] || std::strlen(nick) > kMaxNick)
        return false;
    peer->nick = nick;
    return true;
}

bool LobbySetTitle(LobbyPeer* peer, const char* title, const char* secretKey, const char* browseName,
                   const char* browseSecretKey, std::uint32_t, int, bool, const bool[3], const bool[3])
{
    auto fits = [](const char* text, std::size_t most) {
        return text && text[0] && std::strlen(text) <= most;
    };
    // All four texts are checked before one is stored, so a failed call changes nothing.
    if (!peer || !fits(title, 31) || !fits(browseName, 31) || !fits(secretKey, 15) || !fits(browseSecretKey, 15))
        return false;
    peer->title = title;
    peer->secretKey = secretKey;
    peer->browseName = browseName;
    peer->browseSecretKey = browseSecretKey;
    peer->titled = true;
    // Starts the silence limit now; otherwise the next LobbyThink would measure from an older time
    // and could report a lost connection before the server had a chance to answer.
    peer->lastHeard = LobbyClock::now();
    SendHello(peer);
    return true;
}

// Callbacks run in the middle of this function, which goes on using the peer afterwards, so they
// must not call LobbyShutdown.
void LobbyThink(LobbyPeer* peer)
{
    if (!peer)
        return;
    for (;;) {
        const int received = recv(peer->socket, reinterpret_cast<char*>(peer->buffer.data()), int(peer->buffer.size()), 0);
        if (received == winsock::SOCKET_ERROR) {
            const int error = WSAGetLastError();
            if (error == winsock::WSAECONNREFUSED || error == winsock::WSAECONNRESET) {
                // The server's port is closed: it stopped.
                if (peer->titled)
                    Disconnected(peer, kLobbyReasonConnectionLost);
                // The error has been consumed by this recv, and datagrams may still be waiting
                // behind it.
                continue;
            }
            // The datagram was larger than the buffer; it is dropped and the next one read.
            if (error == winsock::WSAEMSGSIZE)
                continue;
            break;
        }
        const std::uint8_t* bytes = peer->buffer.data();
        const std::size_t   size = std::size_t(received);
        HelloReply          hello;
        ListReply           list;
        if (ReadHelloReply(bytes, size, hello)) {
            peer->publicAddress = hello.seenAddress;
            peer->lastHeard = LobbyClock::now();
        } else if (ReadListReply(bytes, size, list)) {
            peer->lastHeard = LobbyClock::now();
            lobbykit::HandleListReply(peer, list);
        } else if (ReadLoggedOnElsewhere(bytes, size) && peer->titled && !peer->nick.empty()) {
            // Applies only to a logged-on peer that has a nick, since one without a nick holds
            // none to lose.
            Disconnected(peer, kLobbyReasonDuplicateLogon);
        }
    }
    // Checked after the socket is drained, so that after a long pause between calls the replies
    // already waiting count before silence is judged.
    if (peer->titled && !peer->disconnected) {
        const auto now = LobbyClock::now();
        if (now - peer->lastHeard > kSilenceLimit)
            Disconnected(peer, kLobbyReasonConnectionLost);
        else if (now - peer->lastHello >= kHelloEvery)
            SendHello(peer);
    }
    // Also after the draining: a listing reply that was waiting gets handled before its time can
    // run out.
    lobbykit::ThinkListing(peer);
    lobbykit::ThinkReporting(peer);
}

// Stops the hellos, the link check and new listing requests, without a `disconnected` event. The
// socket stays open until LobbyShutdown.
void LobbyDisconnect(LobbyPeer* peer)
{
    if (peer)
        peer->titled = false;
}

void LobbyShutdown(LobbyPeer* peer)
{
    if (!peer)
        return;
    // Reporting is ended while the peer and its socket still exist.
    if (peer->reporting)
        LobbyStopGame(peer);
    closesocket(peer->socket);
    delete peer;
    WSACleanup();
}

// Hello replies set it too, so it can be known before the first listing.
std::uint32_t LobbyGetPublicIP(LobbyPeer* peer)
{
    return peer ? peer->publicAddress : 0;
}

void LobbyEnumPlayers(LobbyPeer* peer, LobbyRoomType room, LobbyEnumPlayersCallback callback, void* param)
{
    // No rooms on our server: the enumeration ends at once, with no player.
    if (peer && callback)
        callback(peer, true, room, -1, "", 0, param);
}

void LobbyLeaveRoom(LobbyPeer*, LobbyRoomType, const char*) {}
void LobbyMessageRoom(LobbyPeer*, LobbyRoomType, const char*, int) {}
void LobbyRetryWithNick(LobbyPeer*, const char*) {}
