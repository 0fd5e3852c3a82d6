// The packet seal: the ciphers against their published vectors, the key exchange, the length
// rule of encrypted packets and the digest's hold on every byte.

#include "racing/zel/src/net/KeyExchange.h"
#include "racing/zel/src/net/PacketCrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the seal from the bottom up: MD5 and DES-CBC against known results, then the key
// exchange, then whole packets that are digested, enciphered, deciphered and checked. Hex and
// FromHex translate between bytes and the text in the tables. PlainPacket builds the packets for
// the sealing tests with an empty digest, so netDigestPacket has to run after the last change to a
// packet and before netEncryptPacket.
std::string Hex(const std::uint8_t* bytes, std::size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // High half first: 0xd4 becomes "d4".
    for (std::size_t i = 0; i < count; ++i)
        text += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
    return text;
}

// Reads two digits per byte. Testing i + 1 against the size skips an odd last digit and handles
// empty text without wrapping below zero; a pair that starts with no hex digit makes std::stoi
// throw.
std::vector<std::uint8_t> FromHex(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(PacketCrypt, Md5GivesTheDigestsOfItsStandardsTestSuite)
{
    // The lengths matter: 62 bytes leave no room for the padding in the first 64-byte block and
    // force a second one, and 80 bytes span two blocks with text alone.
    const struct {
        const char* text;
        const char* digest;
    } kCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : kCases) {
        std::uint8_t digest[16];
        netMd5(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text), digest);
        EXPECT_EQ(Hex(digest, 16), c.digest) << '"' << c.text << '"';
    }
}

TEST(PacketCrypt, DesCbcGivesThePublishedCiphertextsAndBack)
{
    // Keys are written as the cipher's bytes, first byte first; the key number takes them
    // lowest byte first.
    const struct {
        const char* key;
        const char* vector;
        const char* plain;
        const char* cipher;
    } kCases[] = {
        // The CBC example of the DES modes of operation standard ("Now is the time for all ").
        {"0123456789abcdef", "1234567890abcdef", "4e6f77206973207468652074696d6520666f7220616c6c20",
         "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"},
        // The worked single-block example of the algorithm's description, parity bits set.
        {"133457799bbcdff1", "0000000000000000", "0123456789abcdef", "85e813540f0ab405"},
        // The same key with every parity bit flipped enciphers alike.
        {"123556789abddef0", "0000000000000000", "0123456789abcdef", "85e813540f0ab405"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        std::uint64_t key = 0;
        const auto    keyBytes = FromHex(c.key);
        // Going from byte 7 down leaves byte 0 lowest: 01 23 45 67 89 ab cd ef becomes
        // 0xefcdab8967452301.
        for (int i = 7; i >= 0; --i)
            key = key << 8 | keyBytes[static_cast<std::size_t>(i)];
        const auto vector = FromHex(c.vector);
        auto       data = FromHex(c.plain);
        // Both calls work in place, the second on the output of the first. The 24-byte case covers
        // chaining over three blocks; the 8-byte cases with a zero vector come down to the bare
        // cipher.
        netDesCbc(true, key, vector.data(), data.data(), data.size());
        EXPECT_EQ(Hex(data.data(), data.size()), c.cipher);
        netDesCbc(false, key, vector.data(), data.data(), data.size());
        EXPECT_EQ(Hex(data.data(), data.size()), c.plain);
    }
}

TEST(KeyExchange, ThePowerFollowsItsRulesAndTheGeneratorSpansTheGroup)
{
    constexpr std::uint64_t M = netKeyExchange::kModulus;
    EXPECT_EQ(netKeyExchange::PowerMod(12345, 0), 1u);
    // A base above the modulus has to be reduced even when the exponent is 1 and nothing is
    // multiplied: M + 3 gives 3.
    EXPECT_EQ(netKeyExchange::PowerMod(M + 3, 1), 3u);
    EXPECT_EQ(netKeyExchange::PowerMod(~0ull, 1), ~0ull % M);
    // Fermat: the modulus is prime; half the group's order does not bring g back to 1, so g
    // generates the whole group of the safe prime.
    EXPECT_EQ(netKeyExchange::PowerMod(netKeyExchange::kGenerator, M - 1), 1u);
    // M - 1 is -1 modulo M, the square root of 1 other than 1 itself.
    EXPECT_EQ(netKeyExchange::PowerMod(netKeyExchange::kGenerator, (M - 1) / 2), M - 1);
    // The full 128-bit product: (2^64 - 1)^2 mod M, worked out by hand from 2^64 mod M.
    const unsigned __int128 square = static_cast<unsigned __int128>(~0ull) * ~0ull;
    // The compiler's 128-bit remainder is the reference. A product cut to 64 bits would be caught,
    // since the low half of (2^64 - 1)^2 is just 1.
    EXPECT_EQ(netKeyExchange::MultiplyMod(~0ull, ~0ull), static_cast<std::uint64_t>(square % M));
}

TEST(KeyExchange, BothEndsOfAnExchangeGetTheSameKeyFromFreshExponents)
{
    std::uint64_t hostPrivate = 0, joinerPrivate = 0;
    const std::uint64_t hostPublic = netKeyExchange::MakeKeyPair(hostPrivate);
    const std::uint64_t joinerPublic = netKeyExchange::MakeKeyPair(joinerPrivate);
    EXPECT_NE(hostPrivate, joinerPrivate);
    // The shift leaves exactly 1 only for values from 2^55 to 2^56 - 1.
    for (std::uint64_t exponent : {hostPrivate, joinerPrivate}) {
        EXPECT_EQ(exponent >> 55, 1u) << "bit 55 set, bits 56-63 clear";
    }
    // Each end combines its own private exponent with the other's public value; both arrive at the
    // generator raised to the product of the two exponents.
    const std::uint64_t key = netKeyExchange::SharedKey(joinerPublic, hostPrivate);
    EXPECT_EQ(netKeyExchange::SharedKey(hostPublic, joinerPrivate), key);
    EXPECT_NE(key, 0u);
    EXPECT_LT(key, netKeyExchange::kModulus);
}

// Fills everything past the header with a pattern and leaves the digest zero. The type says
// encrypted, but the bytes are still plain. The length must not exceed netMaxPacket.
netPacket PlainPacket(int length)
{
    netPacket packet{};
    packet.header.m_PacketType = netEncryptedPacket;
    packet.header.m_Command = netCmdQuit;
    packet.header.m_Length = static_cast<std::uint16_t>(length);
    packet.header.m_Ack = 7;
    packet.header.m_Sequence = 0x80000003u;
    for (int i = netHeaderBytes; i < length; ++i)
        *packet.At(i) = static_cast<std::uint8_t>(i * 13);
    return packet;
}

TEST(PacketCrypt, EncryptedPacketsTravelAsEightKPlusOneBytesAndOpenIntact)
{
    // Byte 0 stays outside the cipher and the rest is rounded up to blocks of 8. For 28 that is 1
    // + 27, rounded to 1 + 32 = 33; 505 is 1 + 504 and fits exactly; 506 needs 1 + 512 = 513, more
    // than a datagram may hold.
    const struct {
        int length, wire;
    } kCases[] = {{28, 33}, {29, 33}, {35, 41}, {36, 41}, {37, 41}, {505, 505}, {506, 513}};
    constexpr std::uint64_t key = 0x0123456789ABCDEFull;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        netPacket packet = PlainPacket(c.length);
        netDigestPacket(packet);
        ASSERT_EQ(netEncryptedLength(c.length), c.wire);
        if (c.wire > netMaxPacket)
            continue;   // never sent
        std::uint8_t sealed[netMaxSealed];
        ASSERT_EQ(netEncryptPacket(packet, key, sealed), c.wire);
        // The type byte stays readable, so a receiver can tell an encrypted packet before it
        // deciphers anything.
        EXPECT_EQ(sealed[0], netEncryptedPacket);
        EXPECT_NE(std::memcmp(sealed + 1, packet.At(1), 8), 0);
        netPacket opened{};
        std::memcpy(opened.Bytes(), sealed, static_cast<std::size_t>(c.wire));
        netDecryptPacket(opened, c.wire, key);
        // Only the packet's own bytes are compared; the padding behind them is not part of it.
        EXPECT_EQ(std::memcmp(opened.Bytes(), packet.Bytes(), static_cast<std::size_t>(c.length)), 0);
        EXPECT_TRUE(netCheckDigest(opened));
        // Another key opens it into noise that the digest refuses.
        std::memcpy(opened.Bytes(), sealed, static_cast<std::size_t>(c.wire));
        // DES ignores the lowest bit of each key byte, so a wrong key must differ elsewhere.
        // Adding 1 turns the low byte 0xEF into 0xF0, which changes bits that count.
        netDecryptPacket(opened, c.wire, key + 1);
        // The length is compared first because the digest check depends on the header's length,
        // which is noise after a wrong key.
        EXPECT_FALSE(opened.header.m_Length == c.length && netCheckDigest(opened));
    }
}

TEST(PacketCrypt, ThePaddingOfAnEncryptedPacketIsZeroWhateverTheBufferHeld)
{
    netPacket packet = PlainPacket(29);
    // Bytes 29 to 68 are dirtied, well past the 33 bytes that go on the wire, so leftovers would
    // show up in padding bytes 29 to 32.
    std::memset(packet.At(29), 0xAB, 40);
    netDigestPacket(packet);
    std::uint8_t sealed[netMaxSealed];
    const int    wire = netEncryptPacket(packet, 99, sealed);
    // Deciphered in place with the bare cipher, so the padding can be inspected directly.
    netDesCbc(false, 99, netCipherVector, sealed + 1, static_cast<std::size_t>(wire - 1));
    for (int i = 29; i < wire; ++i)
        EXPECT_EQ(sealed[i], 0) << i;
}

TEST(PacketCrypt, AnyChangedByteOfAPacketFailsItsDigestWhichComesBackUnchanged)
{
    netPacket packet = PlainPacket(40);
    // The type is changed before digesting because the digest covers byte 0 as well.
    packet.header.m_PacketType = netPlainPacket;
    netDigestPacket(packet);
    EXPECT_TRUE(netCheckDigest(packet));
    // Flips one bit in each byte in turn, the stored digest in bytes 12 to 27 included.
    for (int i = 0; i < 40; ++i) {
        if (i == 2 || i == 3)
            continue;   // the length bytes change what is digested; below
        netPacket changed = packet;
        *changed.At(i) ^= 0x10;
        // netCheckDigest gets a packet it could write to; the copy proves that all 40 bytes,
        // digest field included, are as before when it returns, even after a refusal.
        const netPacket before = changed;
        EXPECT_FALSE(netCheckDigest(changed)) << "byte " << i;
        EXPECT_EQ(std::memcmp(changed.Bytes(), before.Bytes(), 40), 0) << "byte " << i;
    }
    // Here the other bytes stay as they were and only the stated length moves by one, down and up.
    for (int length : {39, 41}) {
        netPacket changed = packet;
        changed.header.m_Length = static_cast<std::uint16_t>(length);
        EXPECT_FALSE(netCheckDigest(changed)) << length;
    }
}

} // namespace
