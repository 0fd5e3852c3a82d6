#pragma once
// PIPE, the engine's one Direct3D 9 pipeline: the interface and the device with its fall-back
// from hardware to mixed to software vertex processing, the display modes, the frame bracket
// with presentation and lost-device recovery, the tracker of default-pool resources that are
// rebuilt after a reset, mode switches, the brightness fade and the graphics shut-down list.
// Main thread only.

#include "platform/direct3d9/Direct3D9.h"
#include "racing/zel/src/gfx/pipeline/CallbackTable.h"

#include <cstdint>

class gfxImage;
class gfxViewport;

struct gfxDisplayMode {
    std::uint32_t width, height, bits, format;
};

class gfxPipeline {
public:
    static constexpr int kTrackerSize = 128;
    enum ResourceKind : int { kFree = 0, kDepthStencil = 1, kTexture = 3, kCubeTexture = 5, kVertexBuffer = 6,
                              kIndexBuffer = 7 };

    gfxPipeline();
    ~gfxPipeline();

    // Starts afresh when it was started before.
    bool Init();
    bool Begin();
    void End();
    void Shutdown();
    void BeginFrame();
    void EndFrame();

    int  GetModeCount(int adapter) const;
    void GetMode(int adapter, int index, int* width, int* height, int* bits) const;
    int  GetCurrentMode() const { return m_mode; }
    bool SetMode(int index);

    // Each answers the device's result; default-pool resources are tracked in the caller's
    // variable, so that a rebuilt one lands there after a reset.
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture);
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      IDirect3DSurface9** surface);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer);
    // Frees every tracker entry that holds the resource, then releases it; null is ignored.
    void    ReleaseResource(d3dUnknown* resource);
    int     TrackedCount() const;

    // An RGBA32 image of the screen width and the given height (the screen height for 0).
    gfxImage* CreateScreenImage(int height);
    // Copies the top-left width × height pixels of the front buffer into the image, top-down.
    HRESULT   GrabFrontBuffer(gfxImage* image, int width, int height);

    void  FadeBrightness(float start, float target, float seconds);
    float Brightness() const { return m_brightness; }

    // The graphics shut-down list (run once by End) and the after-present list.
    void AtShutdown(void (*callback)());
    gfxCallbackTable& AfterPresent() { return m_afterPresent; }
    void SetAfterPresentOn(bool on) { m_afterPresentOn = on; }

    IDirect3DDevice9* Device() const { return m_device; }
    IDirect3DSurface9* BackBuffer() const { return m_backBuffer; }
    // The back buffer's depth-stencil surface.
    IDirect3DSurface9* DepthStencil() const { return m_depthStencil; }
    gfxViewport* BaseViewport() const { return m_baseViewport; }
    gfxViewport* DefaultViewport() const { return m_defaultViewport; }
    bool HardwareVertexProcessing() const { return m_hardwareVertexProcessing; }
    bool PixelShader11() const { return m_pixelShader11; }
    int  SimultaneousTextures() const { return m_simultaneousTextures; }
    bool PalettedTexturesSupported() const { return m_paletted; }
    unsigned FrameCount() const { return m_frames; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_present; }
    // A texture is the render target: frames are not presented.
    void SetTextureTarget(bool on) { m_textureTarget = on; }

private:
    struct Tracked {
        void**       variable;  // borrowed: the caller's variable
        int          kind;
        std::uint32_t parameters[5];
    };
    struct Adapter {
        D3DADAPTER_IDENTIFIER9 identifier;
        D3DCAPS9               caps;
        int                    modeCount;
        gfxDisplayMode*        modes;  // owned
    };

    void EnumerateAdapters();
    void FreeAdapters();
    void FillPresentParameters();
    bool CreateDevice();
    void FetchSurfaces();
    void DropSurfaces();
    void Track(void** variable, int kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
               std::uint32_t e, HRESULT& result);
    void DropTrackedResources();
    bool RebuildTrackedResources();
    void AfterReset();
    void RecoverLostDevice();
    void ApplyBrightness(float frameSeconds);

    IDirect3D9*           m_d3d = nullptr;  // owned: one reference
    IDirect3DDevice9*     m_device = nullptr;  // owned: one reference
    IDirect3DSurface9*    m_backBuffer = nullptr;  // owned: one reference
    IDirect3DSurface9*    m_depthStencil = nullptr;  // owned: one reference
    Adapter*              m_adapters = nullptr;  // owned
    int                   m_adapterCount = 0;
    int                   m_mode = 0;
    D3DPRESENT_PARAMETERS m_present{};
    bool                  m_hardwareVertexProcessing = false;
    bool                  m_pixelShader11 = false;
    int                   m_simultaneousTextures = 0;
    bool                  m_paletted = false;
    Tracked               m_tracker[kTrackerSize] = {};
    float                 m_fadeStart = 1.0f, m_fadeTarget = 1.0f, m_fadeRate = 1.0f, m_fadeProgress = 1.0f;
    float                 m_brightness = 1.0f;
    int                   m_appliedLevel = -1;
    unsigned              m_frames = 0;
    gfxViewport*          m_baseViewport = nullptr;  // owned: one reference
    gfxViewport*          m_defaultViewport = nullptr;  // owned: one reference
    gfxCallbackTable      m_shutdown;
    gfxCallbackTable      m_afterPresent;
    bool                  m_afterPresentOn = true;
    bool                  m_textureTarget = false;
};

extern gfxPipeline PIPE;
