// The race editor's map of the demo city: the city's bounds on the map ("losangeles_dim") and the
// map picture, the streets light on dark ground, 64 texels for the 500 m the bounds span.

#include "racing/vlgame/demo/DemoContent.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr float kFrom = -50.0f, kTo = 450.0f;   // metres the map spans along x and z
constexpr int   kSide = 64;                     // texels

// Whether the texel lies on one of the streets (x or z a multiple of 100 m from 0 to 400).
bool OnStreet(int texel)
{
    const float metres = kFrom + (static_cast<float>(texel) + 0.5f) * (kTo - kFrom) / kSide;
    for (int street = 0; street <= 400; street += 100)
        if (std::abs(metres - static_cast<float>(street)) < 8.0f)
            return true;
    return false;
}

} // namespace

void vlAddDemoRaceEditor(vlDemoFiles& files)
{
    files["tune/raceed/" + std::string(kDemoCity) + "_dim.dim"] =
        "cityMinX: -50\ncityMinZ: -50\ncityMaxX: 450\ncityMaxZ: 450\n";
    files["texture_x/ui_re_mapla.tga"] = vlDemoTarga(kSide, kSide, [](int x, int y) -> std::uint32_t {
        const bool street = (OnStreet(x) && y >= 3 && y < 61) || (OnStreet(y) && x >= 3 && x < 61);
        return street ? 0xFF8C96A0u : 0xFF1E2832u;
    });
}
