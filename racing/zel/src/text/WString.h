#pragma once
// WString: the engine's owned 16-bit string (tag "wstring"), zero-terminated, with a 16-bit
// length and capacity in units and growth in steps of 8 units. An append that would pass the
// 16-bit capacity is refused. Copies are deep. Not thread-safe.

#include <cstdint>

class WString {
public:
    WString() = default;
    WString(const WString& other);
    WString(WString&& other) noexcept;
    WString& operator=(const WString& other);
    WString& operator=(WString&& other) noexcept;
    ~WString();

    // Appends n units and a zero unit; answers n (0 when refused).
    int Append(const std::uint16_t* text, int n);
    // Appends n bytes, each widened as a signed 8-bit value (0x80 becomes 0xFF80).
    int AppendNarrow(const char* text, int n);

    const std::uint16_t* Data() const { return m_data; }
    std::uint16_t        Length() const { return m_length; }
    std::uint16_t        Capacity() const { return m_capacity; }

private:
    bool Reserve(int n);

    std::uint16_t* m_data = nullptr;  // owned
    std::uint16_t  m_length = 0;
    std::uint16_t  m_capacity = 0;
};

// Copies a zero-terminated byte string into `out` as 16-bit units, each byte taken as Latin-1,
// cut to fit `capacity` units with the terminating zero; answers the units written before it.
int WidenLatin1(std::uint16_t* out, int capacity, const char* text);
