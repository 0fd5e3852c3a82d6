/*
 * Turns a built packet into what travels, and back. A packet is digested first and enciphered
 * second, so the digest travels inside the ciphertext; on arrival netDecryptPacket therefore has
 * to run before netCheckDigest. Both directions go through netDesCbc, which sets up a PacketCipher
 * for one call and lets Nettle work in place.
 */
#include "racing/zel/src/net/PacketCrypt.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <cstring>

const std::uint8_t netCipherVector[8] = {0x76, 0x6C, 0x32, 0x6E, 0x65, 0x74, 0x49, 0x56};

namespace {

// Takes the length from the packet's own header, so on arrival m_Length must have been checked
// first; the digest field must be zero, as it was when the digest was made.
void ComputeDigest(const netPacket& packet, std::uint8_t out[16]) { netMd5(packet.Bytes(), packet.header.m_Length, out); }

// DES under the cipher-function type that Nettle's CBC mode calls.
void DesEncrypt(const void* schedule, std::size_t length, std::uint8_t* out, const std::uint8_t* in)
{
    des_encrypt(static_cast<const des_ctx*>(schedule), length, out, in);
}

void DesDecrypt(const void* schedule, std::size_t length, std::uint8_t* out, const std::uint8_t* in)
{
    des_decrypt(static_cast<const des_ctx*>(schedule), length, out, in);
}

// One packet's DES context: the key schedule and the chaining value, wiped when it goes.
struct PacketCipher {
    PacketCipher(std::uint64_t key, const std::uint8_t vector[8])
    {
        std::uint8_t bytes[DES_KEY_SIZE];
        for (int i = 0; i < DES_KEY_SIZE; ++i)
            bytes[i] = static_cast<std::uint8_t>(key >> (8 * i));
        // A weak key is scheduled all the same; the peer at the other end does as much.
        des_set_key(&schedule, bytes);
        // Nettle advances the chaining value as it goes, so it works on this copy and the caller's
        // vector stays as it was.
        std::memcpy(chain, vector, sizeof chain);
        explicit_bzero(bytes, sizeof bytes);
    }
    ~PacketCipher()
    {
        explicit_bzero(&schedule, sizeof schedule);
        explicit_bzero(chain, sizeof chain);
    }
    PacketCipher(const PacketCipher&) = delete;
    PacketCipher& operator=(const PacketCipher&) = delete;

    des_ctx      schedule;
    std::uint8_t chain[DES_BLOCK_SIZE];
};

} // namespace

void netMd5(const std::uint8_t* data, std::size_t length, std::uint8_t digest[16])
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, data);
    md5_digest(&context, MD5_DIGEST_SIZE, digest);
}

void netDesCbc(bool encrypt, std::uint64_t key, const std::uint8_t vector[8], std::uint8_t* data, std::size_t length)
{
    PacketCipher cipher(key, vector);
    if (encrypt)
        cbc_encrypt(&cipher.schedule, DesEncrypt, DES_BLOCK_SIZE, cipher.chain, length, data, data);
    else
        cbc_decrypt(&cipher.schedule, DesDecrypt, DES_BLOCK_SIZE, cipher.chain, length, data, data);
}

void netDigestPacket(netPacket& packet)
{
    std::memset(packet.header.m_Digest, 0, sizeof packet.header.m_Digest);
    std::uint8_t digest[16];
    ComputeDigest(packet, digest);
    std::memcpy(packet.header.m_Digest, digest, sizeof digest);
}

bool netCheckDigest(netPacket& packet)
{
    std::uint8_t received[16], computed[16];
    std::memcpy(received, packet.header.m_Digest, sizeof received);
    std::memset(packet.header.m_Digest, 0, sizeof packet.header.m_Digest);
    ComputeDigest(packet, computed);
    // The field was zeroed only for the computation; the received bytes go back whether or not
    // they match.
    std::memcpy(packet.header.m_Digest, received, sizeof received);
    return std::memcmp(received, computed, sizeof received) == 0;
}

int netEncryptPacket(const netPacket& packet, std::uint64_t key, std::uint8_t* datagram)
{
    const int plain = packet.header.m_Length;
    // A 28-byte packet becomes (34 & ~7) + 1 = 33 bytes: byte 0 plain, then four blocks of 8,
    // whose last 5 bytes are padding.
    const int length = netEncryptedLength(plain);
    std::memcpy(datagram, packet.Bytes(), static_cast<std::size_t>(plain));
    std::memset(datagram + plain, 0, static_cast<std::size_t>(length - plain));
    netDesCbc(true, key, netCipherVector, datagram + 1, static_cast<std::size_t>(length - 1));
    return length;
}

void netDecryptPacket(netPacket& datagram, int length, std::uint64_t key)
{
    // A 33-byte datagram has 32 bytes deciphered, padding included; m_Length is readable only
    // after this.
    netDesCbc(false, key, netCipherVector, datagram.At(1), static_cast<std::size_t>(length - 1));
}
