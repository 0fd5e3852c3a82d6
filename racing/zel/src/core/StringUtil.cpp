/*
 * Bounded formatting and copying that cut text to fit, plus an in-place path normaliser.
 */
#include "racing/zel/src/core/StringUtil.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

int coreFormatf(char* buffer, std::size_t size, const char* format, ...)
{
    if (size == 0)
        return 0;
    std::va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    buffer[size - 1] = '\0';
    if (length < 0) {
        // A failed format leaves an empty string, not partial output.
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf answers the uncut length: "abcdefgh" into 5 bytes gives 8, reported as the 4
    // characters kept.
    return static_cast<std::size_t>(length) < size ? length : static_cast<int>(size - 1);
}

void coreStrCopy(char* buffer, const char* text, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t length = text ? strnlen(text, size - 1) : 0;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

void coreNormalizePath(char* path)
{
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (char* p = path; *p; ++p)
        *p = *p == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}
