/*
 * Implements a growable byte string whose constructors and copies all go through Append, the one
 * place that allocates. Moves and assignments only pass buffers around. The hash and size-table
 * functions at the end work on plain values and need no String.
 */
#include "racing/zel/src/text/String.h"

#include "racing/zel/src/memory/New.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr std::uint32_t kMapSizes[] = {11,   29,   59,   107,  191,   331,   563,   953,
                                       1609, 2729, 4621, 7841, 13297, 22571, 38351, 65167};

constexpr int kLargestCapacity = 0xFFF0;   // the largest multiple of 16 a 16-bit capacity holds

} // namespace

String::String(const char* text)
{
    if (text)
        Append(text, static_cast<int>(std::strlen(text)));
}

String::String(const String& other)
{
    if (other.m_length)
        Append(other.m_data, other.m_length);
}

String::String(String&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_length(std::exchange(other.m_length, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

String& String::operator=(const String& other)
{
    if (this != &other) {
        String copy(other);
        *this = std::move(copy);
    }
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    // The old buffer goes to other, whose destructor frees it. Copy assignment relies on this to
    // release the old text through its local copy.
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
    std::swap(m_capacity, other.m_capacity);
    return *this;
}

String::~String() { delete[] m_data; }

// The text must not point into this string's own buffer, because growing deletes that buffer
// before the text is copied.
int String::Append(const char* text, int n)
{
    if (n < 0)
        return 0;
    if (m_length + n + 1 > m_capacity) {
        // Rounds up to 16 bytes with room for the terminator: a total of 15 characters gives 16,
        // and 16 characters give 32.
        const int capacity = (m_length + n + 16) & ~15;
        if (capacity > kLargestCapacity)
            return 0;
        char* grown = new ("string", __LINE__) char[capacity];
        if (m_data)
            std::memcpy(grown, m_data, m_capacity);
        delete[] m_data;
        m_data = grown;
        m_capacity = static_cast<std::uint16_t>(capacity);
    }
    std::memcpy(m_data + m_length, text, n);
    m_length = static_cast<std::uint16_t>(m_length + n);
    m_data[m_length] = '\0';
    return n;
}

std::uint32_t String::Hash() const { return StringHash(c_str()); }

bool String::operator==(const String& other) const
{
    return m_length == other.m_length && std::memcmp(c_str(), other.c_str(), m_length) == 0;
}

std::uint32_t StringHash(const char* text)
{
    std::uint32_t h = 0;
    for (const char* p = text; *p; ++p) {
        // Bytes count as signed, so 0xE9 adds -23. Any bits that reach the top four are folded
        // into bits 4 to 7 and cleared, which keeps the hash below 2^28. "ab" gives 97 * 16 + 98 =
        // 1650.
        h = (h << 4) + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
        if (const std::uint32_t g = h & 0xF0000000u) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h;
}

std::uint32_t NextMapSize(std::uint32_t size)
{
    for (std::size_t i = 0; i + 1 < std::size(kMapSizes); ++i)
        if (kMapSizes[i] == size)
            return kMapSizes[i + 1];
    return 0;
}
