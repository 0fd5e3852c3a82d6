/*
 * Appending goes through Reserve, which either makes room for the new units plus a terminator or
 * refuses and leaves the string as it was. The copying members build on Append, while the moving
 * ones pass buffer ownership by pointer. WidenLatin1 stands apart and writes into the caller's
 * array.
 */
#include "racing/zel/src/text/WString.h"

#include "racing/zel/src/memory/New.h"

#include <cstring>
#include <utility>

namespace {
constexpr int kLargestCapacity = 0xFFF8;   // the largest multiple of 8 a 16-bit capacity holds
}

WString::WString(const WString& other)
{
    // An empty source is skipped, so its copy owns no buffer either.
    if (other.m_length)
        Append(other.m_data, other.m_length);
}

WString::WString(WString&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_length(std::exchange(other.m_length, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

WString& WString::operator=(const WString& other)
{
    if (this != &other) {
        WString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Swapping hands the old buffer to `other`, whose destructor frees it; self-assignment changes
// nothing.
WString& WString::operator=(WString&& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
    std::swap(m_capacity, other.m_capacity);
    return *this;
}

WString::~WString() { delete[] m_data; }

bool WString::Reserve(int n)
{
    if (n < 0)
        return false;
    if (m_length + n + 1 <= m_capacity)
        return true;
    // Rounds length + n + 1 up to a multiple of 8: 0 + 7 gives 15 & ~7 = 8, and 7 + 1 gives 16.
    const int capacity = (m_length + n + 8) & ~7;
    if (capacity > kLargestCapacity)
        return false;
    auto* grown = new ("wstring", __LINE__) std::uint16_t[capacity];
    if (m_data)
        std::memcpy(grown, m_data, m_capacity * sizeof(std::uint16_t));
    delete[] m_data;
    m_data = grown;
    m_capacity = static_cast<std::uint16_t>(capacity);
    return true;
}

int WString::Append(const std::uint16_t* text, int n)
{
    if (!Reserve(n))
        return 0;
    std::memcpy(m_data + m_length, text, n * sizeof(std::uint16_t));
    m_length = static_cast<std::uint16_t>(m_length + n);
    m_data[m_length] = 0;
    return n;
}

int WString::AppendNarrow(const char* text, int n)
{
    if (!Reserve(n))
        return 0;
    for (int i = 0; i < n; ++i)
        m_data[m_length + i] = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(text[i])));
    m_length = static_cast<std::uint16_t>(m_length + n);
    m_data[m_length] = 0;
    return n;
}

int WidenLatin1(std::uint16_t* out, int capacity, const char* text)
{
    // Without room for the terminator nothing is written.
    if (capacity <= 0)
        return 0;
    int n = 0;
    for (; text && text[n] && n < capacity - 1; ++n)
        out[n] = static_cast<unsigned char>(text[n]);
    out[n] = 0;
    return n;
}
