/*
 * Copies zero-terminated 8-bit and 16-bit texts, terminator included, into arrays from the tagged
 * form of new.
 */
#include "racing/zel/src/dat/StringDup.h"

#include "racing/zel/src/memory/New.h"

#include <cstring>

char* coreStrDup(const char* text, const char* source, int line)
{
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (source, line) char[size];
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

std::uint16_t* coreWStrDup(const std::uint16_t* text)
{
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length])
        ++length;
    // Allocated in units but copied in bytes: a text of 3 units takes 4 units, 8 bytes.
    auto* copy = new ("unicode.cpp", 15) std::uint16_t[length + 1];
    if (copy)
        std::memcpy(copy, text, (length + 1) * sizeof(std::uint16_t));
    return copy;
}
