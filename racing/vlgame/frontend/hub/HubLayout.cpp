// Where the front end's window lies on the screen, the projection of a viewport's own window,
// and the colour packing the hub offers.

#include <algorithm>
#include <cmath>

#include "racing/uikit/WindowedRendering.h"
#include "racing/uikit/frame/Backdrop.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Viewport.h"

namespace {
constexpr int kLargeWidth = 800, kLargeHeight = 600;
constexpr int kLargeDrop = 32;   // pixels the shrunk window sits below the centre

// Maps 0..1 to 0..255 by truncation, so 0.5 gives 127. The negated test also sends NaN to 0, as
// casting a NaN to an integer is undefined.
std::uint32_t Channel(float value)
{
    if (!(value > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::min(value * 255.0f, 255.0f));
}
}  // namespace

// Fits the largest 4:3 rectangle into the screen and centres it; the virtual size depends on
// hiresUi alone. At 1920x1080 the fit is 1440x1080, shrunk to 1152x864 at x 384 and y 108 + 32 =
// 140. At 640x480 nothing shrinks and the window fills the screen.
vlFeUiLayout vlFeComputeUiLayout(int screenWidth, int screenHeight, bool hiresUi)
{
    vlFeUiLayout layout;
    layout.virtualWidth = hiresUi ? 1024 : 640;
    layout.virtualHeight = hiresUi ? 768 : 480;
    int w, h;
    // Cross-multiplied, so the aspect test stays in integers: a screen at least as wide as 4:3 is
    // limited by its height, a narrower one by its width.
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

// The rectangle is stored before the m_data test, so m_layout is current even when there is no
// window or background to move yet.
void vlFeHUB::ApplyUiLayout()
{
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    m_layout = vlFeComputeUiLayout(screen.width, screen.height, argIsSet("hiresui"));
    if (!m_data)
        return;
    if (uiWindowedRendering* window = m_data->windowMaster.Get()) {
        window->SetRenderSize(m_layout.virtualWidth, m_layout.virtualHeight);
        window->SetScreenSize(m_layout.width, m_layout.height);
        window->SetScreenPosition(m_layout.x, m_layout.y);
    }
    if (vlUiBackground* background = m_data->background.Get())
        background->SetWindowRect(m_layout.x, m_layout.y, m_layout.width, m_layout.height);
}

void vlFeHUB::OnResolutionChanged(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    // The layout follows the engine's screen size, so that is set first.
    gfxDisplayOptions& screen = gfxGetDisplayOptions();
    screen.width = width;
    screen.height = height;
    screen.invWidth = 1.0f / static_cast<float>(width);
    screen.invHeight = 1.0f / static_cast<float>(height);
    ApplyUiLayout();
    for (gfxViewport* viewport : {PIPE.BaseViewport(), PIPE.DefaultViewport()})
        if (viewport)
            viewport->SetWindow(0, 0, width, height, 0.0f, 1.0f);
    // Comes after SetWindow, because the projection is computed from the viewport's stored
    // position and size.
    SetOrthoToWindow(PIPE.DefaultViewport());
}

// One unit of the projection is one pixel of the viewport's window, offset by the window's own
// position. A null viewport is ignored.
void SetOrthoToWindow(gfxViewport* viewport)
{
    if (!viewport)
        return;
    const auto x = static_cast<float>(static_cast<unsigned>(viewport->x));
    const auto y = static_cast<float>(static_cast<unsigned>(viewport->y));
    const auto w = static_cast<float>(static_cast<unsigned>(viewport->width));
    const auto h = static_cast<float>(static_cast<unsigned>(viewport->height));
    viewport->SetOrtho(x, x + w, y + h, y, -1.0f, 1.0f);
}

// Alpha is fixed at 255 in the top byte: (1, 0.5, 0) packs to 0xFFFF7F00.
std::uint32_t PackColorRGB(float r, float g, float b)
{
    return 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}
