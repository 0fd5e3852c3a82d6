#include "racing/vleffects/PackColor.h"

#include <algorithm>

std::uint32_t PackColorARGB(const float colour[4])
{
    // NaN packs as 0.
    auto byte = [](float v) { return v > 0.0f ? static_cast<std::uint32_t>(std::min(v, 1.0f) * 255.0f) : 0u; };
    return byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
}
