#pragma once
// Drives a peer manager's receive step with datagrams made from fuzz input, giving each the
// digest and the encryption its sender would, so that every command's handler is reached.
//
// Input: a session header (this side's index, the member mask, the session size, sealed and
// phase bits), then up to 64 records: the sender's slot (0-7 a member's address, anything else
// a stranger's), a flag byte (bit 0 sealed, bit 1 reliable, bit 2 a wrong length on the wire),
// the command, the length (28-512), the sequence number and ack, then the payload. Every slot
// has a shared key, so sealed packets open. The manager's socket is never started: whatever it
// sends back fails quietly. For fuzz targets of the peer layer and the game's manager alike.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/net/PacketCrypt.h"
#include "racing/zel/src/net/PeerManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

template <class Manager>
class PeerFuzzHarness : public Manager {
public:
    static constexpr int kMaxRecords = 64;

    template <class... Args>
    explicit PeerFuzzHarness(Args&&... args) : Manager(std::forward<Args>(args)...)
    {
    }

    static sockaddr_in SlotAddress(int slot)
    {
        return netMakeAddress(htonl(0x7F000000u | static_cast<std::uint32_t>(10 + slot)),
                              htons(static_cast<std::uint16_t>(1000 + slot)));
    }
    static std::uint64_t SlotKey(int slot) { return 0x0123456789ABCDEFull * static_cast<std::uint64_t>(slot + 1); }

    void Run(const std::uint8_t* data, std::size_t size)
    {
        if (size < 4)
            return;
        this->m_MyIndex = static_cast<int>(data[0] % 9) - 1;
        this->m_ValidMask = data[1];
        this->m_MaxPeers = static_cast<std::uint32_t>(data[2] % netPeerManager::kMaxPeers) + 1;
        this->m_SessionSealed = data[3] & 1;
        this->m_StartingPhase = (data[3] >> 1) & 7;
        this->m_CurrentPhase = (data[3] >> 4) & 7;
        for (int i = 0; i < netPeerManager::kMaxPeers; ++i) {
            this->m_Peers[i].m_Address = SlotAddress(i);
            this->m_Peers[i].m_SharedKey = SlotKey(i);
        }
        std::size_t at = 4;
        for (int record = 0; record < kMaxRecords && at + 13 <= size; ++record) {
            const int           slot = data[at];
            const int           flags = data[at + 1];
            netPacket           packet{};
            const int           length = netHeaderBytes + coreLoadU16(data + at + 3) % (netMaxPacket - netHeaderBytes + 1);
            packet.header.m_Command = data[at + 2];
            packet.header.m_Length = static_cast<std::uint16_t>(length);
            packet.header.m_Sequence = coreLoadU32(data + at + 5);
            packet.header.m_Ack = coreLoadU32(data + at + 9);
            at += 13;
            const std::size_t payload = std::min<std::size_t>(static_cast<std::size_t>(length - netHeaderBytes), size - at);
            std::memcpy(packet.At(netHeaderBytes), data + at, payload);
            at += payload;
            Deliver(packet, slot, flags);
        }
    }

private:
    void Deliver(netPacket& packet, int slot, int flags)
    {
        const sockaddr_in from = slot < netPeerManager::kMaxPeers ? SlotAddress(slot) : SlotAddress(8 + (slot & 7));
        netPacket         datagram{};
        int               length = packet.header.m_Length;
        if (flags & 2)
            packet.header.m_Sequence |= netReliableBit;
        else
            packet.header.m_Sequence &= ~netReliableBit;
        if ((flags & 1) && netEncryptedLength(length) <= netMaxPacket) {
            packet.header.m_PacketType = netEncryptedPacket;
            netDigestPacket(packet);
            std::uint8_t sealed[netMaxSealed];
            length = netEncryptPacket(packet, SlotKey(slot & 7), sealed);
            std::memcpy(datagram.Bytes(), sealed, static_cast<std::size_t>(length));
        } else {
            packet.header.m_PacketType = netPlainPacket;
            netDigestPacket(packet);
            datagram = packet;
        }
        if (flags & 4)
            length = length > netHeaderBytes ? length - 1 : length;
        this->ReceiveDatagram(datagram, length, from);
    }
};

// The bare peer layer for the harness: no port of its own, 40 send buffers, and whatever it
// delivers dropped.
class FuzzPeerManager : public netPeerManager {
public:
    FuzzPeerManager() : netPeerManager(0, 40) {}
    void ReceivePacket(netPacket&, int) override {}
};
