#pragma once
// Colours of four floats packed for drawing, as the game packs its own: each channel times 255,
// truncated to 8 bits, as ARGB. Channels outside 0..1 are held there first (NaN as 0), so an
// overbright colour stays white.

#include <cstdint>

std::uint32_t PackColorARGB(const float colour[4]);
