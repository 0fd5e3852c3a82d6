#pragma once
// Small text helpers of the racing engine that never allocate.

#include <cstddef>

// printf into a buffer; the last byte of the buffer is always NUL. Answers the length written.
int coreFormatf(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Copies at most size - 1 characters and terminates.
void coreStrCopy(char* buffer, const char* text, std::size_t size);
// Lower-cases letters and turns "/" into backslashes, in place.
void coreNormalizePath(char* path);
