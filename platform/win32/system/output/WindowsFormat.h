#pragma once
// wvsprintfA: Windows' own small formatter (user32), not the C library's printf.
//
// Contract: writes at most 1024 bytes into output, the terminating zero included, so output must
// hold 1024 bytes; longer results are cut at 1023 characters. Answers the number of characters
// stored, the terminating zero not counted. Thread-safe (no shared state).
//
// Format subset: %[-][#][0][width][.precision][size]type
//   flags   '-' left-aligns, '0' pads numbers with zeros (ignored with '-'), '#' prefixes a
//           non-zero x/X value with 0x/0X
//   width, precision  decimal digits only ('*' is not supported); precision is the largest
//           number of characters of a string and the least number of digits of a number
//   size    'h' short, 'l' 32-bit long (as on Windows), "I64" 64-bit
//   type    c, d, i, u, x, X, s ("(null)" for a null pointer), p (all pointer digits, upper
//           case), % (a percent sign)
// Floating point and the wide-character types are not part of it: an unknown type letter is
// copied as it stands and takes no argument, as Windows does.

#include <cstdarg>

int wvsprintfA(char* output, const char* format, std::va_list arguments);
