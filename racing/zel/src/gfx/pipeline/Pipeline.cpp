/*
 * Runs the life of the graphics device in nested pairs. Init makes the interface, window, device
 * and shaders, and Shutdown takes them down; between them Begin and End hold the viewports and the
 * vgl buffers, and within those BeginFrame and EndFrame enclose each scene. End must come before
 * Shutdown, because it releases resources that belong to the device. While m_textureTarget is set,
 * a frame is only a scene: nothing is presented and the steps tied to the screen are skipped.
 */
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/draw2d/TextServices.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/gfx/screenshot/ScreenShot.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/input/Input.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Cursor.h"

gfxPipeline PIPE;

gfxPipeline::gfxPipeline() : m_shutdown("PIPE shutdown list", 32), m_afterPresent("PIPE after-present list", 16) {}

gfxPipeline::~gfxPipeline() = default;

// Leaves a null table and a zero count, so calling it again does nothing.
void gfxPipeline::FreeAdapters()
{
    for (int i = 0; i < m_adapterCount; ++i)
        delete[] m_adapters[i].modes;
    delete[] m_adapters;
    m_adapters = nullptr;
    m_adapterCount = 0;
}

// Tries hardware, then mixed, then software vertex processing and keeps the first device that is
// made. "mixedmode" skips the first step, "nohwtnl" the first two. It reads m_adapters[0], so the
// caller must make sure there is an adapter. m_hardwareVertexProcessing stays false for a mixed
// device.
bool gfxPipeline::CreateDevice()
{
    const D3DCAPS9& caps = m_adapters[0].caps;
    const bool mixedOnly = argIsSet("mixedmode");
    const bool noHardware = argIsSet("nohwtnl");
    HWND window = gfxGetWindow();
    m_hardwareVertexProcessing = false;
    if (caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && !mixedOnly && !noHardware) {
        const DWORD pure = (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) ? D3DCREATE_PUREDEVICE : 0;
        if (m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING | pure, &m_present,
                                &m_device) == D3D_OK) {
            m_hardwareVertexProcessing = true;
            return true;
        }
    }
    if (!noHardware &&
        m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &m_present, &m_device) == D3D_OK)
        return true;
    return m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &m_present,
                               &m_device) == D3D_OK;
}

bool gfxPipeline::Init()
{
    if (m_d3d)
        Shutdown();   // a second start begins afresh
    m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_d3d)
        return false;
    FreeAdapters();
    EnumerateAdapters();
    // Entries are forgotten without a release, since any left here belong to an earlier device.
    for (Tracked& entry : m_tracker)
        entry = {};
    gfxCreateWindow("D3D9 Pipeline");
    gfxDisplayOptions& display = gfxGetDisplayOptions();
    if (!display.windowed) {
        ShowCursor(FALSE);
    } else {
        // In a window the desktop sets the colour depth, replacing the "cdepth" option before
        // modes are compared.
        D3DDISPLAYMODE desktop;
        if (m_d3d->GetAdapterDisplayMode(0, &desktop) == D3D_OK)
            display.colourDepth = desktop.Format == D3DFMT_X8R8G8B8 || desktop.Format == D3DFMT_A8R8G8B8 ? 32 : 16;
    }
    // Without an exact match mode 0 stays chosen, and FillPresentParameters then replaces the
    // requested size with that mode's.
    m_mode = 0;
    if (m_adapterCount > 0)
        for (int i = 0; i < m_adapters[0].modeCount; ++i) {
            const gfxDisplayMode& mode = m_adapters[0].modes[i];
            if (int(mode.width) == display.width && int(mode.height) == display.height && int(mode.bits) == display.colourDepth)
                m_mode = i;
        }
    FillPresentParameters();
    // The count is tested first because CreateDevice reads the first adapter's entry.
    if (m_adapterCount == 0 || !CreateDevice()) {
        FreeAdapters();
        m_d3d->Release();
        m_d3d = nullptr;
        gfxDestroyWindow();
        return false;
    }
    FetchSurfaces();
    D3DGAMMARAMP identity;
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i)
        identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 257);
    m_device->SetGammaRamp(0, D3DSGR_CALIBRATE, &identity);
    FadeBrightness(1.0f, 1.0f, 0.0f);
    // Full brightness is level 256, so -1 makes the first ApplyBrightness count as a change.
    m_appliedLevel = -1;
    gfxResetStateCaches();
    const D3DCAPS9& caps = m_adapters[0].caps;
    m_pixelShader11 = caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
    m_simultaneousTextures = int(caps.MaxSimultaneousTextures);
    gfxCreateShaders();
    m_paletted = m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8) == D3D_OK;
    ioInit(gfxGetWindow());
    gfxInstallTextServices();
    return true;
}

void gfxPipeline::Shutdown()
{
    // Goes backwards through Init: the users of the device and window first, then the surfaces,
    // the device, the interface and the window. The null tests let it run without a device.
    gfxRemoveTextServices();
    ioShutdown();
    gfxReleaseShaders();
    if (m_device) {
        D3DGAMMARAMP identity;
        for (int i = 0; i < 256; ++i)
            identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 257);
        // Undoes the last brightness ramp while there is still a device to do it with.
        m_device->SetGammaRamp(0, D3DSGR_CALIBRATE, &identity);
    }
    DropSurfaces();
    if (m_device)
        m_device->Release();
    m_device = nullptr;
    if (m_d3d)
        m_d3d->Release();
    m_d3d = nullptr;
    FreeAdapters();
    gfxDestroyWindow();
    // ShowCursor keeps a count, so this show balances the hide that Init did for full screen.
    if (!gfxGetDisplayOptions().windowed)
        ShowCursor(TRUE);
}

bool gfxPipeline::Begin()
{
    gfxResetRenderStates();
    m_defaultViewport = gfxCreateViewport();
    if (m_defaultViewport) {
        gfxViewport& v = *m_defaultViewport;
        // A 640 by 480 viewport at the origin gets (0, 640, 480, 0): one unit per pixel, with y
        // growing downwards.
        v.SetOrtho(float(v.x), float(v.x + v.width), float(v.y + v.height), float(v.y), -1.0f, 1.0f);
    }
    m_baseViewport = gfxCreateViewport();
    vglSetFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 2, 1024);
    return true;
}

void gfxPipeline::End()
{
    vglShutdown();
    // The base viewport also serves as the sign that Begin has run.
    if (!m_baseViewport) {
        coreErrorf("PIPE.End called without PIPE.Begin!");
    } else {
        m_baseViewport->Release();
        m_baseViewport = nullptr;
    }
    if (m_defaultViewport) {
        m_defaultViewport->Release();
        m_defaultViewport = nullptr;
    }
    // Runs before the sweep below, so tracked resources that the callbacks release are not
    // reported as leaks. Passing true empties the list, and a second End does not call them again.
    m_shutdown.CallAll(true);
    int leaks = 0;
    for (Tracked& entry : m_tracker)
        if (entry.kind != kFree) {
            // The entry points at the caller's own variable, which is nulled before the release so
            // that no stale pointer stays behind. An entry whose variable is already null still
            // counts as a leak.
            if (auto* resource = static_cast<d3dUnknown*>(*entry.variable)) {
                *entry.variable = nullptr;
                resource->Release();
            }
            entry = {};
            ++leaks;
        }
    if (leaks > 0)
        coreErrorf("Cleaned up %d D3D resource leaks for you!", leaks);
    gfxClearCurrentViewport();
}

void gfxPipeline::AtShutdown(void (*callback)()) { m_shutdown.AddUnique(datCallback(callback)); }

void gfxPipeline::BeginFrame()
{
    m_device->BeginScene();
    // Drawing into a texture keeps the viewport and render states that are already set.
    if (m_textureTarget)
        return;
    gfxSetViewport(m_baseViewport);
    gfxResetRenderStates();
}

// Blocks the main thread until the device is back. Direct3D 9 refuses a Reset while default-pool
// resources exist, so the tracked ones go first and AfterReset rebuilds them.
void gfxPipeline::RecoverLostDevice()
{
    DropTrackedResources();
    for (;;) {
        // D3DERR_DEVICENOTRESET means that a Reset may now be tried; until then it asks once a
        // second. A Reset that fails returns to this wait.
        while (m_device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET)
            Sleep(1000);
        if (m_device->Reset(&m_present) == D3D_OK)
            break;
    }
    AfterReset();
}

void gfxPipeline::EndFrame()
{
    vglEndFrame();
    if (!m_textureTarget)
        gfxDrawScreenEffect();
    // The device holds a reference to whatever is bound, so unbinding lets resources released
    // between frames really go.
    m_device->SetTexture(0, static_cast<IDirect3DTexture9*>(nullptr));
    m_device->SetTexture(1, static_cast<IDirect3DTexture9*>(nullptr));
    m_device->SetIndices(nullptr);
    m_device->SetStreamSource(0, nullptr, 0, 0);
    m_device->EndScene();
    if (m_textureTarget)
        return;
    if (m_device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
        RecoverLostDevice();
    // gfxEndDraw updates wholeFrame only after this call returns, so the fade advances by the
    // previous frame's time: 20 milliseconds become 0.02 seconds.
    ApplyBrightness(gfxGetFrameStatistics().wholeFrame / 1000.0f);
    // Passing false keeps the list, so the same callbacks run after the next present too.
    if (m_afterPresentOn)
        m_afterPresent.CallAll(false);
    gfxUpdateScreenShot();
    ++m_frames;
    gfxClearCurrentViewport();
}
