// Where the front end's window lies on the screen, and the colour packing the hub offers.

#include <algorithm>
#include <cmath>

#include "racing/vlgame/frontend/FrontEndHub.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/DisplayOptions.h"

namespace {
constexpr int kLargeWidth = 800, kLargeHeight = 600;
constexpr int kLargeDrop = 32;   // pixels the shrunk window sits below the centre

std::uint32_t Channel(float value)
{
    // Negating the test also sends NaN to 0, which a plain "value <= 0" would let through to the
    // integer cast.
    if (!(value > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::min(value * 255.0f, 255.0f));
}
}  // namespace

// Fits the largest 4:3 window into the screen, then takes 80% of it on screens of at least 800 x
// 600. 1920 x 1080 gives 1440 x 1080, shrunk to 1152 x 864, at x = 384 and y = 108 + 32 = 140.
vlFeUiLayout vlFeComputeUiLayout(int screenWidth, int screenHeight, bool hiresUi)
{
    vlFeUiLayout layout;
    layout.virtualWidth = hiresUi ? 1024 : 640;
    layout.virtualHeight = hiresUi ? 768 : 480;
    int w, h;
    // Cross-multiplying compares the aspect ratio with 4:3 in whole numbers, without rounding.
    if (3 * screenWidth >= 4 * screenHeight) {
        h = screenHeight;
        w = 4 * screenHeight / 3;
    } else {
        w = screenWidth;
        h = 3 * screenWidth / 4;
    }
    int drop = 0;
    if (screenWidth >= kLargeWidth && screenHeight >= kLargeHeight) {
        w = static_cast<int>(static_cast<float>(w) * 0.8f);
        h = static_cast<int>(static_cast<float>(h) * 0.8f);
        drop = kLargeDrop;
    }
    layout.width = w;
    layout.height = h;
    layout.x = (screenWidth - w) / 2;
    layout.y = (screenHeight - h) / 2 + drop;
    return layout;
}

void vlFeHUB::ApplyUiLayout()
{
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    m_layout = vlFeComputeUiLayout(screen.width, screen.height, argIsSet("hiresui"));
}

std::uint32_t PackColorRGB(float r, float g, float b)
{
    // Alpha is fixed at opaque. Channel caps its result at 255, so no colour spills into the byte
    // above it.
    return 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}
