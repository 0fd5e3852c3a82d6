// The lobby kit's wire: bounded writing and reading of datagrams, and their MAC.
#include "platform/lobbykit/internal/LobbyWire.h"

#include <nettle/hmac.h>

#include <cstring>

namespace lobbywire {

// m_Size never passes m_Capacity, so the subtraction cannot wrap. Once a write has failed, later
// ones are dropped too, even if they would fit, so a caller can check Ok() once at the end.
void Writer::Bytes(const void* bytes, std::size_t count)
{
    if (!m_Ok || count > m_Capacity - m_Size) {
        m_Ok = false;
        return;
    }
    // An empty text may have a null data pointer, which memcpy must not be given.
    if (count)
        std::memcpy(m_Buffer + m_Size, bytes, count);
    m_Size += count;
}

void Writer::U16(std::uint16_t value)
{
    // Shifts fix the byte order whatever the host's: 0x1234 is written as 34 12.
    const std::uint8_t bytes[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    Bytes(bytes, 2);
}

void Writer::U32(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    Bytes(bytes, 4);
}

void Writer::Text(std::string_view text)
{
    // The length must fit its single byte: a text of 300 bytes is sent as 255.
    const std::size_t length = text.size() > 255 ? 255 : text.size();
    U8(std::uint8_t(length));
    Bytes(text.data(), length);
}

void Writer::Mac(std::string_view key)
{
    std::uint8_t mac[kMacBytes];
    // Hashes what is in the buffer before the MAC itself is appended, so this must be the last
    // write. After a failure nothing is hashed and Bytes drops the result.
    ComputeMac(key, m_Buffer, m_Ok ? m_Size : 0, mac);
    Bytes(mac, kMacBytes);
}

bool Reader::Skip(std::size_t count)
{
    // Compares with what is left rather than adding to the position, which a huge count could
    // overflow.
    if (!m_Ok || count > m_Size - m_Position) {
        m_Ok = false;
        return false;
    }
    m_Position += count;
    return true;
}

std::uint8_t Reader::U8()
{
    // Kept because Skip moves the position past the byte.
    const std::size_t at = m_Position;
    return Skip(1) ? m_Bytes[at] : 0;
}

std::uint16_t Reader::U16()
{
    const std::size_t at = m_Position;
    return Skip(2) ? std::uint16_t(m_Bytes[at] | m_Bytes[at + 1] << 8) : 0;
}

std::uint32_t Reader::U32()
{
    const std::size_t at = m_Position;
    if (!Skip(4))
        return 0;
    // Each byte is widened before its shift; a plain byte becomes an int, whose sign bit a shift
    // by 24 could reach.
    return std::uint32_t(m_Bytes[at]) | std::uint32_t(m_Bytes[at + 1]) << 8 | std::uint32_t(m_Bytes[at + 2]) << 16 |
           std::uint32_t(m_Bytes[at + 3]) << 24;
}

std::string Reader::Text()
{
    // On a failed reader U8 gives 0 and Skip(0) still answers false. An empty result may also be a
    // valid empty text; Ok() tells them apart.
    const std::size_t length = U8();
    const std::size_t at = m_Position;
    if (!Skip(length))
        return {};
    return std::string(reinterpret_cast<const char*>(m_Bytes + at), length);
}

bool Reader::CheckMac(std::string_view key)
{
    // Call after every field is read: exactly the MAC must remain.
    if (!m_Ok || m_Size - m_Position != kMacBytes)
        return false;
    std::uint8_t expected[kMacBytes];
    ComputeMac(key, m_Bytes, m_Position, expected);
    unsigned difference = 0;   // compared in full, so the time says nothing of the key
    for (std::size_t i = 0; i < kMacBytes; ++i)
        difference |= unsigned(expected[i] ^ m_Bytes[m_Position + i]);
    m_Position = m_Size;
    return difference == 0;
}

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const std::uint8_t* prefix, std::size_t prefixSize)
{
    // The size is tested first so that memcmp stays inside the datagram.
    return size >= prefixSize && std::memcmp(bytes, prefix, prefixSize) == 0;
}

void ComputeMac(std::string_view key, const std::uint8_t* bytes, std::size_t size, std::uint8_t out[kMacBytes])
{
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    hmac_sha256_update(&context, size, bytes);
    hmac_sha256_digest(&context, kMacBytes, out);
}

}  // namespace lobbywire
