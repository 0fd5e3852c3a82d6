// Sealing and opening a packet of 512 bytes: ours (Nettle's MD5, a DES key schedule per packet
// and CBC over bytes 1 to 512) against OpenSSL's MD5 and DES-CBC doing the same work on the same
// bytes (digest, key schedule, 512 enciphered bytes; and back).
//
// Counters: bytes_per_second of packet; compare Seal/Ours with Seal/OpenSsl and Open/Ours with
// Open/OpenSsl.

#include "racing/zel/src/net/PacketCrypt.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/md5.h>

#include <cstring>

namespace {

// Runs the same patterned 512-byte packet through two implementations of sealing and opening, all
// under kKey, and registers the four loops as benchmarks. The sealing loops digest first and
// encipher second, because the digest lies inside the enciphered bytes. The opening loops seal
// once up front, then copy the sealed bytes afresh in each pass, decipher from byte 1 and compare
// the digest. OpenSslDes builds its key schedule anew on each call, so that cost is inside the
// measured time.
constexpr std::uint64_t kKey = 0x1122334455667788ull;

netPacket Packet()
{
    netPacket packet{};
    // The cast keeps the low 8 bits: byte 9 is 9 * 31 + 7 = 286, stored as 30.
    for (int i = 0; i < netMaxPacket; ++i)
        *packet.At(i) = static_cast<std::uint8_t>(i * 31 + 7);
    // Type and length are written after the fill, which has just put pattern bytes over the
    // header.
    packet.header.m_PacketType = netEncryptedPacket;
    packet.header.m_Length = netMaxPacket;
    return packet;
}

void SealOurs(benchmark::State& state)
{
    netPacket    packet = Packet();
    std::uint8_t sealed[netMaxSealed];
    for (auto _ : state) {
        bench::Hide(packet);
        netDigestPacket(packet);
        benchmark::DoNotOptimize(netEncryptPacket(packet, kKey, sealed));
        bench::Hide(sealed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * netMaxPacket);
}

void OpenOurs(benchmark::State& state)
{
    netPacket packet = Packet();
    netDigestPacket(packet);
    std::uint8_t sealed[netMaxSealed];
    const int    wire = netEncryptPacket(packet, kKey, sealed);
    // Opened in a buffer as large as the datagram (the 513 bytes of a 512-byte packet).
    alignas(netPacket) std::uint8_t opened[netMaxSealed + 7];
    for (auto _ : state) {
        // Deciphering works in place, so each pass needs the sealed bytes again.
        std::memcpy(opened, sealed, static_cast<std::size_t>(wire));
        // Byte 0 travels in clear; the other 512 bytes are 64 cipher blocks.
        netDesCbc(false, kKey, netCipherVector, opened + 1, static_cast<std::size_t>(wire - 1));
        auto& view = *reinterpret_cast<netPacket*>(opened);
        benchmark::DoNotOptimize(netCheckDigest(view));
        bench::Hide(opened);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * netMaxPacket);
}

void OpenSslDes(bool encrypt, std::uint8_t* data, std::size_t length)
{
    // The key's lowest byte goes first: kKey becomes 88 77 66 55 44 33 22 11.
    DES_cblock key, vector;
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<unsigned char>(kKey >> (8 * i));
    // DES_ncbc_encrypt writes the last cipher block back into the vector it is given, so it gets a
    // copy.
    std::memcpy(vector, netCipherVector, 8);
    DES_key_schedule schedule;
    // The unchecked call accepts any parity; kKey has bytes such as 0x11 with an even number of
    // set bits, which the checked call refuses.
    DES_set_key_unchecked(&key, &schedule);
    DES_ncbc_encrypt(data, data, static_cast<long>(length), &schedule, &vector, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    std::memset(&schedule, 0, sizeof schedule);
}

void SealOpenSsl(benchmark::State& state)
{
    netPacket    packet = Packet();
    std::uint8_t sealed[netMaxSealed];
    for (auto _ : state) {
        bench::Hide(packet);
        // The digest is taken over a zeroed digest field, and from the second pass on the field
        // holds the previous result.
        std::memset(packet.header.m_Digest, 0, 16);
        MD5(packet.Bytes(), netMaxPacket, packet.header.m_Digest);
        std::memcpy(sealed, packet.Bytes(), netMaxPacket);
        // Bytes 1 to 511 are one short of a whole block; this zero pads them to 512.
        sealed[netMaxPacket] = 0;
        OpenSslDes(true, sealed + 1, netMaxSealed - 1);
        bench::Hide(sealed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * netMaxPacket);
}

void OpenOpenSsl(benchmark::State& state)
{
    netPacket packet = Packet();
    netDigestPacket(packet);
    std::uint8_t sealed[netMaxSealed];
    netEncryptPacket(packet, kKey, sealed);
    std::uint8_t opened[netMaxSealed];
    for (auto _ : state) {
        std::memcpy(opened, sealed, netMaxSealed);
        OpenSslDes(false, opened + 1, netMaxSealed - 1);
        std::uint8_t received[16], computed[16];
        // The digest sits in bytes 12 to 27 and has to be saved before the field is zeroed for the
        // recomputation.
        std::memcpy(received, opened + 12, 16);
        std::memset(opened + 12, 0, 16);
        MD5(opened, netMaxPacket, computed);
        benchmark::DoNotOptimize(std::memcmp(received, computed, 16) == 0);
        bench::Hide(opened);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * netMaxPacket);
}

BENCHMARK(SealOurs)->Name("Seal/Ours");
BENCHMARK(SealOpenSsl)->Name("Seal/OpenSsl");
BENCHMARK(OpenOurs)->Name("Open/Ours");
BENCHMARK(OpenOpenSsl)->Name("Open/OpenSsl");

} // namespace
