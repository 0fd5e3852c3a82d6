// Datagrams of every length opened as encrypted packets are, under a key from the input: the
// framing rule, the deciphering and the digest check; and the input sealed as a packet of its
// own length, which must open to what was sealed.
// Inputs up to 520 bytes: an 8-byte key and a datagram of at most 512 bytes.

#include "racing/zel/src/net/PacketCrypt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint64_t key;
    std::memcpy(&key, data, 8);
    const std::uint8_t* bytes = data + 8;
    const int           length = static_cast<int>(size - 8 > netMaxPacket ? netMaxPacket : size - 8);

    // As the receive step opens an encrypted datagram.
    netPacket datagram{};
    std::memcpy(datagram.Bytes(), bytes, static_cast<std::size_t>(length));
    if (length >= netHeaderBytes && (length - 1) % 8 == 0) {
        netDecryptPacket(datagram, length, key);
        if (netEncryptedLength(datagram.header.m_Length) == length)
            netCheckDigest(datagram);
    }

    // Sealed and opened again, the packet is what it was.
    if (length >= netHeaderBytes && netEncryptedLength(length) <= netMaxPacket) {
        netPacket packet{};
        std::memcpy(packet.Bytes(), bytes, static_cast<std::size_t>(length));
        packet.header.m_PacketType = netEncryptedPacket;
        packet.header.m_Length = static_cast<std::uint16_t>(length);
        netDigestPacket(packet);
        std::uint8_t sealed[netMaxSealed];
        const int    wire = netEncryptPacket(packet, key, sealed);
        netPacket    opened{};
        std::memcpy(opened.Bytes(), sealed, static_cast<std::size_t>(wire));
        netDecryptPacket(opened, wire, key);
        if (std::memcmp(opened.Bytes(), packet.Bytes(), static_cast<std::size_t>(length)) != 0 ||
            !netCheckDigest(opened))
            std::abort();
    }
    return 0;
}
