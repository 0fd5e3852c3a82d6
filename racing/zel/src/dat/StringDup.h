#pragma once
// Duplicates of texts on the engine heap, tagged with the caller's source and line.
// Both answer null for null; free the result with delete[].

#include <cstdint>

char*          coreStrDup(const char* text, const char* source, int line);
// A copy of a zero-terminated 16-bit text (tag "unicode.cpp", line 15).
std::uint16_t* coreWStrDup(const std::uint16_t* text);
