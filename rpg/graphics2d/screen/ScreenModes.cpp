// The screen frame's table of display modes, and the auto-animation clock.

#include "rpg/graphics2d/screen/ScreenFrame.h"

#include "platform/directdraw/DirectDraw.h"
#include "platform/win32/system/Clock.h"

#include <cmath>

// Width decides first and height only breaks ties, so 640 x 480 sorts before 800 x 600 and equal
// sizes end up side by side, which RemoveDuplicateModes and FindMode both lean on. Depth is not
// compared.
int CompareDisplayModes(const void* a, const void* b)
{
    const auto& x = *static_cast<const DisplayMode*>(a);
    const auto& y = *static_cast<const DisplayMode*>(b);
    if (x.width != y.width)
        return x.width < y.width ? -1 : 1;
    if (x.height != y.height)
        return x.height < y.height ? -1 : 1;
    return 0;
}

// Keeps modes of the requested depth whose shape is near 4:3 or 5:4, from 640 x 480 up.
HRESULT CScreenFrame::AddDisplayMode(DDSURFACEDESC* mode, void* context)
{
    auto& screen = *static_cast<CScreenFrame*>(context);
    const std::uint32_t width = mode->dwWidth, height = mode->dwHeight;
    // 1280 x 1024 gives 1.25 and 1024 x 768 gives 1.333, so both pass the shape test; 1280 x 720
    // gives 1.778 and is dropped.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (mode->ddpfPixelFormat.dwRGBBitCount == screen.m_RequestedDepth && ratio > 1.233333f && ratio < 1.433333f &&
        width >= 640 && height >= 480 && width <= 999999 && height <= 999999 && screen.m_ModeCount < kMaxModes)
        screen.m_Modes[screen.m_ModeCount++] = DisplayMode{width, height, mode->ddpfPixelFormat.dwRGBBitCount};
    // Enumeration goes on after a dropped mode or a full table.
    return DDENUMRET_OK;
}

// Compares a mode only with the last one kept, so equal sizes must be adjacent: sort the table
// before this runs.
void CScreenFrame::RemoveDuplicateModes()
{
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < m_ModeCount; ++i)
        if (kept == 0 || m_Modes[i].width != m_Modes[kept - 1].width || m_Modes[i].height != m_Modes[kept - 1].height)
            m_Modes[kept++] = m_Modes[i];
    m_ModeCount = kept;
}

// The request itself when listed, else the first mode at least as wide and as high, else 0 x 0.
void CScreenFrame::FindMode(std::int32_t* width, std::int32_t* height) const
{
    for (std::uint32_t i = 0; i < m_ModeCount; ++i) {
        const auto w = static_cast<std::int32_t>(m_Modes[i].width), h = static_cast<std::int32_t>(m_Modes[i].height);
        if (w == *width && h == *height)
            return;
        // In a sorted table an exact match comes before any larger mode, so returning here cannot
        // hide one.
        if (w >= *width && h >= *height) {
            *width = w;
            *height = h;
            return;
        }
    }
    *width = *height = 0;
}

std::uint32_t GetAutoAnimationFrame(float framesPerSecond, std::uint32_t frameCount, std::int32_t phase)
{
    const std::uint32_t t = GetTickCount() & 0xFFFFFF;
    // At 10 frames per second, t = 1250 and phase 3 give 12.5 + 3 = 15.5, which rounds to 16; with
    // 8 frames that is frame 0.
    const float v = static_cast<float>(static_cast<double>(t) * framesPerSecond * 0.001 + (phase & 0x7FFF));
    return static_cast<std::uint32_t>(std::nearbyint(v)) % frameCount;
}
