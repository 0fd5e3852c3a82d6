#pragma once
// Readers of the datagrams the kit receives: listing replies on its own socket, the server's
// queries and NAT frames on the game socket. Each checks every length against the datagram and
// the bounds of the wire (at most 50 games a listing, 64 values a game) and answers false for
// anything malformed, so the kit acts on nothing it could not read in full.

#include "platform/lobbykit/internal/LobbyWire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lobbywire {

struct ListedGame {
    std::uint32_t id = 0;
    std::uint32_t publicAddress = 0;
    std::uint16_t publicPort = 0;
    std::uint32_t privateAddress = 0;
    std::uint16_t privatePort = 0;
    std::uint8_t  flags = 0;
    int           ping = 9999;
    std::vector<std::pair<std::string, std::string>> values;
};

struct ListReply {
    std::uint8_t            type = 0;   // kListReply or kUpdateReply
    std::uint32_t           sequence = 0;
    std::uint32_t           seenAddress = 0;
    std::uint16_t           seenPort = 0;
    std::uint8_t            status = 0;
    std::vector<ListedGame> games;
};

struct HelloReply {
    std::uint32_t seenAddress = 0;
    std::uint16_t seenPort = 0;
};

struct QueryFrame {
    std::uint8_t  type = 0;    // kQueryKeys or kNatCookie
    std::uint32_t value = 0;   // the query id or the cookie
};

struct NatFrame {
    std::uint8_t  type = 0;
    std::uint32_t cookie = 0;
    std::uint8_t  side = 0;      // the sender's side (ping, pong) or the addressee's (connect)
    std::uint8_t  result = 0;    // kNatConnect
    std::uint32_t address = 0;   // kNatConnect: the partner, host order
    std::uint16_t port = 0;
};

bool ReadListReply(const std::uint8_t* bytes, std::size_t size, ListReply& reply);
bool ReadHelloReply(const std::uint8_t* bytes, std::size_t size, HelloReply& reply);
bool ReadLoggedOnElsewhere(const std::uint8_t* bytes, std::size_t size);
bool ReadQueryFrame(const std::uint8_t* bytes, std::size_t size, QueryFrame& frame);
bool ReadNatFrame(const std::uint8_t* bytes, std::size_t size, NatFrame& frame);

}  // namespace lobbywire
