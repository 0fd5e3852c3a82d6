#pragma once
// netPacketHeader, netPacket: the peer packet as it travels and as it is built in memory.
//
// A packet is a 28-byte header and a command's payload, at most 512 bytes in all; fields are
// little-endian (the header is read in place: every machine we build for is little-endian),
// IPv4 addresses and ports in payloads stay in network byte order. Callers build a packet in a
// netPacket (on their stack or in a send buffer), fill the command, the length and the payload;
// the sender fills the rest. Nothing here checks a length: the receive step does (netPeerManager).

#include <cstdint>

constexpr int netMaxPacket = 512;   // largest datagram, sent or received
constexpr int netHeaderBytes = 28;  // a datagram shorter than this is no packet

constexpr std::uint8_t  netPlainPacket = 0;
constexpr std::uint8_t  netEncryptedPacket = 0x80;
constexpr std::uint32_t netReliableBit = 0x80000000u;   // in m_Sequence: reliable or ACK

struct netPacketHeader {
    std::uint8_t  m_PacketType;   // netPlainPacket or netEncryptedPacket
    std::uint8_t  m_Command;
    std::uint16_t m_Length;       // the whole packet, header included
    std::uint32_t m_Ack;          // highest reliable number of the receiver's received in order
    std::uint32_t m_Sequence;     // bit 31: reliable
    std::uint8_t  m_Digest[16];   // MD5 of the packet with this field zero
};
static_assert(sizeof(netPacketHeader) == netHeaderBytes);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

struct netPacket {
    netPacketHeader header;
    std::uint8_t    payload[netMaxPacket - netHeaderBytes];

    std::uint8_t*       Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
    // The byte at a packet offset (28 and up is the payload).
    std::uint8_t* At(int offset) { return Bytes() + offset; }
    const std::uint8_t* At(int offset) const { return Bytes() + offset; }
};
static_assert(sizeof(netPacket) == netMaxPacket);

// Commands of the peer layer; the game's own start at 32.
enum netCommand : std::uint8_t {
    netCmdAck = 1,
    netCmdQueryHosts = 2,
    netCmdHostInfo = 3,
    netCmdRequestJoin = 4,
    netCmdNewJoin = 5,
    netCmdWelcome = 6,
    netCmdQuit = 7,
    netCmdPhaseStart = 15,
    netCmdPhaseReady = 16,
    netCmdPhaseGo = 17,
    netCmdPhaseGoAck = 18,
    netCmdFirstGame = 32,
};

// Packet sizes of the peer layer's commands.
constexpr int netAckBytes = 28;
constexpr int netQueryHostsBytes = 28;
constexpr int netHostInfoBytes = 32;
constexpr int netRequestJoinBytes = 152;
constexpr int netNewJoinBytes = 120;
constexpr int netWelcomeBytes = 184;
constexpr int netQuitBytes = 32;
constexpr int netPhaseBytes = 32;
