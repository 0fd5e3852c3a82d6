#pragma once
// DrawBevel: the toolkit's raised and sunken borders. u = font base height / 5 nested
// one-pixel rings inside the rectangle, each one pixel further in, on the chosen edges; the
// left and top in the first colour, the right and bottom in the second. Sunken: shadow first,
// light second; raised: the other way round; strong uses the strong shadow and light.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFont;
class CFrameInterface;

inline constexpr std::uint32_t kBevelLeft = 1, kBevelTop = 2, kBevelRight = 4, kBevelBottom = 8;
inline constexpr std::uint32_t kBevelAllEdges = 15;

void DrawBevel(CFont* font, CFrameInterface& frame, const RECT& rect, bool raised, std::uint32_t edges, bool strong);
