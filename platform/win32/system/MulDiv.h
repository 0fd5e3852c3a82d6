#pragma once
// Win32's MulDiv: a × b / c with a 64-bit product, rounded half away from zero; -1 when c
// is 0 or the result does not fit 32 bits.

int MulDiv(int a, int b, int c);
