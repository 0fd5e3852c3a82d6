/*
 * Supplies the parts of gfxPipeline that deal with display modes, device resets and brightness.
 * EnumerateAdapters builds the mode table, m_mode picks an entry from the first adapter, and
 * FillPresentParameters turns that entry into m_present, which creating and resetting the device
 * both use. A reset costs the device its states and default-pool resources, so each one is
 * preceded by dropping the tracked resources and followed by rebuilding them and renewing the
 * caches and shader constants. The fade works apart from this, one step per presented frame.
 */
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>

namespace {

std::uint32_t BitsOf(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A2R10G10B10: return 32;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: return 16;
    // Zero matches neither 16 nor 32, so Init does not pick a mode of another format by its depth.
    default: return 0;
    }
}

// Adapters whose vertex shaders are not to be used, by device number.
bool WithoutVertexShaders(DWORD deviceId) { return deviceId >= 0x170 && deviceId <= 0x179; }

} // namespace

// Counts the adapters with hardware capabilities first, to size the table, then fills it in a
// second pass. Entries are packed by filled, not by i, so an adapter that is passed over leaves no
// gap.
void gfxPipeline::EnumerateAdapters()
{
    const UINT count = m_d3d->GetAdapterCount();
    D3DCAPS9 caps;
    m_adapterCount = 0;
    for (UINT i = 0; i < count; ++i)
        m_adapterCount += m_d3d->GetDeviceCaps(i, D3DDEVTYPE_HAL, &caps) == D3D_OK;
    // PIPE outlives every engine heap: the bootstrap heap current here is retired when the
    // program returns, even from a run that ended without shutting the pipeline down, so the
    // tables come from the system heap (plain new) and stay valid until FreeAdapters.
    m_adapters = new Adapter[m_adapterCount];
    int filled = 0;
    for (UINT i = 0; i < count && filled < m_adapterCount; ++i) {
        Adapter& adapter = m_adapters[filled];
        if (m_d3d->GetDeviceCaps(i, D3DDEVTYPE_HAL, &adapter.caps) != D3D_OK)
            continue;
        m_d3d->GetAdapterIdentifier(i, 0, &adapter.identifier);
        // Changes the stored capabilities only; for the first adapter this makes CreateDevice pass
        // over hardware vertex processing.
        if (WithoutVertexShaders(adapter.identifier.DeviceId))
            adapter.caps.VertexShaderVersion = 0;
        const D3DFORMAT formats[2] = {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
        // The sum over both formats is the most entries that can be needed, as the filters below
        // only remove modes.
        const UINT raw = m_d3d->GetAdapterModeCount(i, formats[0]) + m_d3d->GetAdapterModeCount(i, formats[1]);
        adapter.modes = new gfxDisplayMode[std::max(1u, raw)];
        adapter.modeCount = 0;
        for (D3DFORMAT format : formats)
            for (UINT m = 0, n = m_d3d->GetAdapterModeCount(i, format); m < n; ++m) {
                D3DDISPLAYMODE mode;
                if (m_d3d->EnumAdapterModes(i, format, m, &mode) != D3D_OK || mode.Width < 640 || mode.Height < 480)
                    continue;
                const gfxDisplayMode entry{mode.Width, mode.Height, BitsOf(mode.Format), std::uint32_t(mode.Format)};
                // Direct3D lists a size once per refresh rate, and the rate is not stored here, so
                // 800 by 600 at 60 and at 75 Hz becomes one entry.
                const bool known = std::any_of(adapter.modes, adapter.modes + adapter.modeCount, [&](const gfxDisplayMode& e) {
                    return e.width == entry.width && e.height == entry.height && e.format == entry.format;
                });
                // The mode count is asked for again in the loop, so the bound keeps a longer
                // answer from running past the array.
                if (!known && adapter.modeCount < int(raw))
                    adapter.modes[adapter.modeCount++] = entry;
            }
        ++filled;
    }
    // Falls below the first count if an adapter answered then but not in the second pass.
    m_adapterCount = filled;
}

int gfxPipeline::GetModeCount(int adapter) const
{
    return adapter >= 0 && adapter < m_adapterCount ? m_adapters[adapter].modeCount : 0;
}

void gfxPipeline::GetMode(int adapter, int index, int* width, int* height, int* bits) const
{
    // GetModeCount gives 0 for a bad adapter, so this one test covers both arguments. The outputs
    // are then left untouched, and callers need values of their own in them.
    if (index < 0 || index >= GetModeCount(adapter))
        return;
    const gfxDisplayMode& mode = m_adapters[adapter].modes[index];
    *width = int(mode.width);
    *height = int(mode.height);
    *bits = int(mode.bits);
}

// Works from m_mode, so that must be set first. It also writes the chosen size back to the display
// options, keeping them and their reciprocals equal to the back buffer.
void gfxPipeline::FillPresentParameters()
{
    gfxDisplayOptions& display = gfxGetDisplayOptions();
    m_present = {};
    // An adapter without a usable mode keeps the configured size (the device makes it anyway).
    gfxDisplayMode mode{std::uint32_t(display.width), std::uint32_t(display.height), 32, D3DFMT_X8R8G8B8};
    if (GetModeCount(0) > 0)
        mode = m_adapters[0].modes[m_mode];
    m_present.BackBufferWidth = mode.width;
    m_present.BackBufferHeight = mode.height;
    display.width = int(mode.width);
    display.height = int(mode.height);
    display.invWidth = 1.0f / float(mode.width);
    display.invHeight = 1.0f / float(mode.height);
    m_present.BackBufferFormat = mode.bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_A8R8G8B8;
    m_present.BackBufferCount = 1;
    m_present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_present.Windowed = display.windowed;
    m_present.EnableAutoDepthStencil = TRUE;
    m_present.AutoDepthStencilFormat = display.depthBits == 16 ? D3DFMT_D16 : D3DFMT_D24S8;
    // A window can only present at once or at every refresh. Full screen passes 1 or 2 straight
    // through, as they equal D3DPRESENT_INTERVAL_ONE and D3DPRESENT_INTERVAL_TWO; 0 needs its own
    // case because Direct3D reads it as the default interval, not as immediate.
    if (display.windowed)
        m_present.PresentationInterval = display.verticalBlank > 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    else
        m_present.PresentationInterval = display.verticalBlank == 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : UINT(display.verticalBlank);
}

// Both calls add a reference, which DropSurfaces gives back.
void gfxPipeline::FetchSurfaces()
{
    m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_backBuffer);
    m_device->GetDepthStencilSurface(&m_depthStencil);
}

void gfxPipeline::DropSurfaces()
{
    if (m_backBuffer)
        m_backBuffer->Release();
    if (m_depthStencil)
        m_depthStencil->Release();
    m_backBuffer = m_depthStencil = nullptr;
}

// Reset returns the device to its default states, so cached values from before it no longer
// describe the device.
void gfxPipeline::AfterReset()
{
    gfxResetStateCaches();
    RebuildTrackedResources();
    gfxResetShaderConstants();
}

// Switches the first adapter's mode, or returns to the old one. False can mean a bad index, with
// nothing touched, or a failed switch after which the previous mode was set again.
bool gfxPipeline::SetMode(int index)
{
    if (index == m_mode)
        return true;
    if (index < 0 || index >= GetModeCount(0))
        return false;
    const int previous = m_mode;
    m_mode = index;
    // Must follow the change of m_mode, which it reads, and come before the Reset that uses
    // m_present.
    FillPresentParameters();
    DropTrackedResources();
    // The rebuild is tried only when the Reset succeeded; failure of either leads to the way back
    // below.
    if (m_device->Reset(&m_present) == D3D_OK && RebuildTrackedResources()) {
        gfxResetStateCaches();
        gfxResetShaderConstants();
        return true;
    }
    // Back to the mode that worked. Whatever the first rebuild made goes before the reset.
    m_mode = previous;
    FillPresentParameters();
    DropTrackedResources();
    m_device->Reset(&m_present);
    RebuildTrackedResources();
    gfxResetStateCaches();
    gfxResetShaderConstants();
    return false;
}

// Only records the fade; ApplyBrightness carries it out. Progress runs from 0 to 1 whatever the
// length, so 2 seconds give a rate of 0.5 per second.
void gfxPipeline::FadeBrightness(float start, float target, float seconds)
{
    m_fadeStart = start;
    m_fadeTarget = target;
    m_fadeProgress = seconds == 0.0f ? 1.0f : 0.0f;   // no time: at the target at once
    m_fadeRate = seconds == 0.0f ? 1.0f : 1.0f / seconds;
}

void gfxPipeline::ApplyBrightness(float frameSeconds)
{
    // At that rate a frame of 0.02 seconds adds 0.01. The limit of 1 keeps a long frame from
    // overshooting the target.
    m_fadeProgress = std::min(1.0f, m_fadeProgress + frameSeconds * m_fadeRate);
    m_brightness = m_fadeStart + (m_fadeTarget - m_fadeStart) * m_fadeProgress;
    // Fading from 1 to 0, a progress of 0.25 gives brightness 0.75 and level 192. Steps too small
    // to change the level send no new ramp.
    const int level = int(m_brightness * 256.0f);
    if (level == m_appliedLevel)
        return;
    m_appliedLevel = level;
    if (gfxGetDisplayOptions().windowed)
        return;
    // Levels above 1 saturate at the ramp's top instead of wrapping round.
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        // Level 256 leaves the identity ramp. At level 128 the top entry is 65535 * 128 >> 8 =
        // 32767, at 512 it would be 131070 and is held at 65535; a negative level counts as 0,
        // which is black.
        const long value = (long(i) * 257 * std::max(0, level)) >> 8;
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(std::min(65535L, value));
    }
    m_device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}
