#pragma once
// Integer rectangles (right and bottom exclusive) as the window base's dirty rectangles and the
// map combine them.

#include "platform/win32/Win32Types.h"

// Grows `into` to cover `other`; an all-zero `into` counts as empty and becomes `other`.
void UnionRectInPlace(RECT& into, const RECT& other);
// True when the rectangles share a pixel; touching edges do not overlap.
bool RectsOverlap(const RECT& a, const RECT& b);
