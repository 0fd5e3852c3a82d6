#pragma once
// String: the engine's owned 8-bit string, used inside its array and map containers.
//
// The buffer (tag "string") is NUL-terminated when present; an empty string may have none.
// Length and capacity are 16-bit and the buffer grows in steps of 16 bytes. An append that
// would pass the 16-bit capacity is refused (nothing appended, answer 0). Copies are deep.
// Not thread-safe. The module also holds the string hash of string-keyed maps and the table of
// map sizes through which those maps grow.

#include <cstdint>

class String {
public:
    String() = default;
    explicit String(const char* text);
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String();

    // Appends n bytes of text (no terminator is looked for) and terminates; answers n.
    int Append(const char* text, int n);
    std::uint32_t Hash() const;

    const char*   c_str() const { return m_data ? m_data : ""; }
    std::uint16_t Length() const { return m_length; }
    std::uint16_t Capacity() const { return m_capacity; }
    bool operator==(const String& other) const;

private:
    char*         m_data = nullptr;  // owned
    std::uint16_t m_length = 0;
    std::uint16_t m_capacity = 0;
};

// The 32-bit key hash of an 8-bit text (PJW style over signed bytes; "" gives 0).
std::uint32_t StringHash(const char* text);
// The map size after `size` in the table of map sizes; 0 after the last and for sizes not in it.
std::uint32_t NextMapSize(std::uint32_t size);
