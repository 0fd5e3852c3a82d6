/*
 * Keeps a copy of the presented picture in headless runs, so that the screenshot writer registered
 * here can save it later, whatever the device has drawn since.
 */
#include "platform/direct3d9/internal/Screenshot.h"

#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"

#include "platform/win32/Backend.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/headless/ScreenshotFile.h"

#include <cstring>
#include <vector>

namespace {

std::vector<std::uint32_t> g_pixels;   // B, G, R, A bytes read as little-endian words
std::uint32_t              g_width = 0, g_height = 0;

bool WriteLastPresented(const char* path)
{
    // False until a first picture has been kept.
    return !g_pixels.empty() && WriteScreenshotFile(path, g_pixels.data(), g_width, g_height);
}

} // namespace

void d3dKeepPresented(d3dDeviceCore& core)
{
    if (!IsHeadlessBackend())
        return;
    SetHeadlessScreenshotWriter(&WriteLastPresented);
    // Reading back and copying a whole frame is costly, so it is skipped unless a screenshot is
    // still to come.
    if (!HeadlessScreenshotsAhead())
        return;
    const std::uint32_t width = core.parameters.BackBufferWidth, height = core.parameters.BackBufferHeight;
    // Without a driver, backBufferBits is taken as it stands.
    if (core.driver)
        core.driver->ReadBackBuffer(core.backBufferBits.data(), int(width * 4));
    g_width = width;
    g_height = height;
    g_pixels.resize(std::size_t(width) * height);
    std::memcpy(g_pixels.data(), core.backBufferBits.data(), g_pixels.size() * 4);
}
