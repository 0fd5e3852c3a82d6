#pragma once
// What the scalar property kinds (integers, enumerations, floats, booleans, bit flags and named
// flags) share: number parsing with the C library's meaning, exact text of reals, and the ranged network code of the
// integer kinds.
//
// Text numbers read like `atoi` and `atof` of the 32-bit program: leading blanks and a sign are
// accepted, reading stops at the first other character, text that is no number reads as 0, and
// integers beyond 32 bits saturate. Ranged integers travel as the offset from the minimum in the
// message block's truncated code of the range (all bits for a range of 2^n - 1, one bit fewer for
// the middle values otherwise), or as a plain 32-bit value when there is no range.

#include <cstdint>

class CMessageBlock;

std::int32_t ParseIntText(const char* text);     // atoi, saturating at the 32-bit limits
double       ParseFloatText(const char* text);   // atof

// Text of a real number that reads back to exactly the same value: printf's `style` ("%g", or
// "%f" for the pairs) when that is exact, else "%g" with as many significant digits as it takes
// (at most 9 for a float, 17 for a double). The value is finite.
const char*  FormatExactReal(float value, const char* style, char (&text)[40]);
const char*  FormatExactReal(double value, const char* style, char (&text)[40]);

// The value clamped to [minimum, maximum] (signed) and sent in the range's code.
void         WriteRangedInt(CMessageBlock& message, std::int32_t value, std::int32_t minimum, std::int32_t maximum);
// Mirrors WriteRangedInt: minimum + the offset read (always within the range).
std::int32_t ReadRangedInt(CMessageBlock& message, std::int32_t minimum, std::int32_t maximum);
