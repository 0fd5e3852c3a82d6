// The lobby server's handling of what kits and hosts send it: a run of datagrams, each from one of
// four loopback senders, either as its bytes stand or signed with the racing game's key so that
// the request passes the signature check and reaches the readers behind it. Whatever the bytes
// say, the server answers without fault. Its socket is never opened, so nothing goes out.
// Each datagram: a head byte (bits 0-1 the sender, bit 2 sign it), its length (u16, little
// endian), its bytes.
// Inputs up to 64 KiB: a listing request with 64 keys and a 1024-character filter is under 20000
// bytes, and a run holds a few requests.
#include "platform/lobbykit/internal/LobbyWire.h"
#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "platform/lobbykit/server/LobbyMasterServer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

sockaddr_in Sender(int index)
{
    sockaddr_in from = {};
    from.sin_family = winsock::AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002 + std::uint32_t(index));
    from.sin_port = htons(std::uint16_t(40000 + index));
    return from;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LobbyServerOptions options;
    LobbyMasterServer server(options);
    std::size_t logged = 0;
    server.SetLog([&](const std::string& line) { logged += line.size(); });

    std::vector<std::uint8_t> datagram;
    std::size_t at = 0;
    while (size - at >= 3) {
        const std::uint8_t head = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        datagram.assign(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        if (head & 4) {
            std::uint8_t mac[lobbywire::kMacBytes];
            lobbywire::ComputeMac(kLobbyDefaultKeyRacing, datagram.data(), datagram.size(), mac);
            datagram.insert(datagram.end(), mac, mac + sizeof mac);
        }
        server.HandleDatagram(datagram.data(), int(datagram.size()), Sender(head & 3));
    }
    return 0;
}
