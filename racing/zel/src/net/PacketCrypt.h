#pragma once
// The digest and the encryption of peer packets.
//
// Digest: MD5 over the first m_Length bytes with the digest field zero, stored in the field.
// Encryption: DES in CBC mode (Nettle) under a pair's 64-bit shared key, taken as 8 bytes lowest
// first, from a fixed initialisation vector for every packet; byte 0 (0x80) stays plain and
// bytes 1 to n are enciphered, n = (m_Length + 6) rounded down to a multiple of 8, so the
// datagram is always 8k + 1 bytes. The key schedule lives on the stack for one packet and is
// wiped after it. The caller guarantees that m_Length lies within 28 and 512 and that the
// buffers hold 512 bytes; the functions read and write nothing beyond that. Thread-safe.

#include "racing/zel/src/net/Packet.h"

#include <cstddef>
#include <cstdint>

// The initialisation vector every copy of the program uses.
extern const std::uint8_t netCipherVector[8];

// MD5 (RFC 1321) of `length` bytes.
void netMd5(const std::uint8_t* data, std::size_t length, std::uint8_t digest[16]);
// DES (FIPS 46-3) in CBC mode over `length` bytes in place, a multiple of 8, from `vector`;
// the key's lowest byte is the cipher's first key byte, parity bits are ignored.
void netDesCbc(bool encrypt, std::uint64_t key, const std::uint8_t vector[8], std::uint8_t* data, std::size_t length);

// Length on the wire of an encrypted packet of `length` bytes.
constexpr int netEncryptedLength(int length) { return ((length + 6) & ~7) + 1; }
// The longest enciphered form: a packet of 506 bytes or more makes 513, which no socket sends.
constexpr int netMaxSealed = netEncryptedLength(netMaxPacket);

// Zeroes the digest field and stores the MD5 of the packet's m_Length bytes in it.
void netDigestPacket(netPacket& packet);
// True when the digest matches; on a mismatch the received digest is put back.
bool netCheckDigest(netPacket& packet);
// Writes the enciphered form of a digested packet (byte 0 already 0x80) to `datagram`, which
// holds netMaxSealed bytes, and answers its length. The padding between m_Length and the end of
// the last block is zero, so no stale memory leaves with a packet.
int  netEncryptPacket(const netPacket& packet, std::uint64_t key, std::uint8_t* datagram);
// Deciphers bytes 1 to length - 1 of a datagram in place; `length` - 1 is a multiple of 8 and
// at most 511.
void netDecryptPacket(netPacket& datagram, int length, std::uint64_t key);
