/*
 * Holds the state behind a Direct3D 9 device: render, stage and sampler states, matrices, bindings
 * and the swap chain surfaces, together with test hooks and read-only lookups. MakeSwapChain
 * settles the back buffer size and SetDefaults reads that size, so the swap chain has to be made
 * first. A null render target or depth surface stands for the automatic one, with a separate flag
 * for no depth at all. The hooks reach the newest device through one global pointer and keep their
 * fault counters outside any device. Changes are passed on to the driver only when there is one.
 */
#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/Formats.h"

#include <algorithm>

namespace {
d3dDeviceCore* g_current = nullptr;

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}
} // namespace

d3dDeviceCore* d3dCurrentDeviceCore() { return g_current; }

d3dFaults& d3dGetFaults()
{
    // One set of counters serves the whole process, so a fault armed before a device exists still
    // applies to it, and destroying a device does not clear it.
    static d3dFaults faults;
    return faults;
}

void d3dInjectDeviceLost(int lostPolls)
{
    // Without a live device the call does nothing and is not remembered for a device made later.
    if (d3dDeviceCore* core = g_current) {
        core->lost = true;
        core->lostPolls = lostPolls;
    }
}

void d3dFailResets(int count) { d3dGetFaults().failResets = count; }
void d3dFailCreationsAfter(int afterCount) { d3dGetFaults().failCreationsAfter = afterCount; }

// The newest device becomes the current one, replacing an older one that may still be alive.
d3dDeviceCore::d3dDeviceCore() : recorder(d3dGetRecorder()) { g_current = this; }

d3dDeviceCore::~d3dDeviceCore()
{
    if (renderTarget)
        renderTarget->Release();
    if (depthSurface)
        depthSurface->Release();
    DropSwapChain();
    // Resources can outlive the device, so their back pointers are cleared to keep them from
    // reaching a destroyed core.
    for (d3dResource* resource : resources)
        resource->m_device = nullptr;
    for (IDirect3DTexture9* texture : textureSet)
        if (driver)
            driver->ForgetTexture(texture);
    // A newer device may have taken over as current; only the device still registered clears the
    // pointer.
    if (g_current == this)
        g_current = nullptr;
}

void d3dDeviceCore::SetDefaults()
{
    // The version goes up whenever state changes, so a holder of an older number can tell that its
    // copy is stale.
    ++stateVersion;
    std::fill(std::begin(renderStates), std::end(renderStates), 0u);
    renderStates[D3DRS_ZENABLE] = 1;
    renderStates[D3DRS_ZWRITEENABLE] = 1;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_LIGHTING] = 1;
    renderStates[D3DRS_CLIPPING] = 1;
    renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    // Render states are DWORDs, so float values are stored as their bit patterns.
    renderStates[D3DRS_FOGEND] = renderStates[D3DRS_FOGDENSITY] = 0x3F800000u;   // 1.0f
    renderStates[D3DRS_STENCILFAIL] = renderStates[D3DRS_STENCILZFAIL] = renderStates[D3DRS_STENCILPASS] =
        D3DSTENCILOP_KEEP;
    renderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    renderStates[D3DRS_STENCILMASK] = renderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    for (DWORD stage = 0; stage < D3D_MAX_STAGES; ++stage) {
        DWORD* s = stageStates[stage];
        std::fill(s, s + D3DTSS_COUNT, 0u);
        // Only stage 0 starts enabled: it modulates colour and takes alpha from the texture. The
        // other stages start disabled.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        DWORD* sampler = samplerStates[stage];
        std::fill(sampler, sampler + D3DSAMP_COUNT, 0u);
        sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
        textureMatrix[stage] = Identity();
        textures[stage] = nullptr;
        cubes[stage] = nullptr;
    }
    world = view = projection = Identity();
    for (D3DLIGHT9& light : lights)
        light = {D3DLIGHT_DIRECTIONAL, {1, 1, 1, 0}, {}, {}, {}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0};
    std::fill(std::begin(lightOn), std::end(lightOn), false);
    material = {{1, 1, 1, 1}, {}, {}, {}, 0};
    // The size comes from the parameters, so zeros must already have been replaced by
    // MakeSwapChain or the viewport and scissor would be empty.
    viewport = {0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    scissor = {0, 0, LONG(parameters.BackBufferWidth), LONG(parameters.BackBufferHeight)};
    fvf = 0;
    declaration = nullptr;
    for (int i = 0; i < 2; ++i) {
        streams[i] = nullptr;
        streamOffsets[i] = streamStrides[i] = 0;
    }
    indices = nullptr;
    softwareVertexProcessing = false;
    // A bound target holds a reference taken in SetRenderTarget, which is given back here. Null
    // then means the back buffer, for the driver as well.
    if (renderTarget) {
        renderTarget->Release();
        renderTarget = nullptr;
        if (driver)
            driver->SetRenderTarget(nullptr);
    }
    // Back to the automatic depth buffer.
    if (depthSurface || noDepth) {
        if (depthSurface)
            depthSurface->Release();
        depthSurface = nullptr;
        noDepth = false;
        if (driver)
            driver->SetDepthStencil(nullptr, false);
    }
    vertexShader = nullptr;
    pixelShader = nullptr;
    // Multiplying by 257 spreads 0..255 evenly over the full 16-bit range: 0 stays 0, 128 becomes
    // 32896 and 255 becomes 65535, a ramp that leaves colours unchanged.
    for (int i = 0; i < 256; ++i)
        gamma.red[i] = gamma.green[i] = gamma.blue[i] = WORD(i * 257);
}

// Three cases are kept apart: the automatic surface is stored as null, another surface is stored
// with a reference, and a null argument sets noDepth. The new reference is taken before the old
// one is released, so setting the bound surface again cannot destroy it.
void d3dDeviceCore::SetDepth(IDirect3DSurface9* surface)
{
    const bool automatic = surface == depthStencil;
    if (surface && !automatic)
        surface->AddRef();
    if (depthSurface)
        depthSurface->Release();
    depthSurface = automatic ? nullptr : surface;
    noDepth = surface == nullptr;
    if (driver)
        driver->SetDepthStencil(depthSurface, noDepth);
}

// Fills in missing sizes and writes them back to the parameters, so 0 x 0 becomes 640 x 480 with
// 640 * 480 * 4 = 1228800 bytes of pixels. The surface pointers are overwritten without a release,
// so an earlier chain must go through DropSwapChain first.
void d3dDeviceCore::MakeSwapChain()
{
    UINT& width = parameters.BackBufferWidth;
    UINT& height = parameters.BackBufferHeight;
    width = std::max(1u, width ? width : 640u);
    height = std::max(1u, height ? height : 480u);
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN)
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    // The picture is kept as 32-bit pixels whatever the format asked for.
    backBufferBits.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // The surface points straight into backBufferBits, so that vector must not be resized while
    // the surface is in use.
    backBuffer = new IDirect3DSurface9(nullptr, width, height, parameters.BackBufferFormat, D3DPOOL_DEFAULT,
                                       D3DUSAGE_RENDERTARGET, backBufferBits.data(), int(width * 4), false);
    if (parameters.EnableAutoDepthStencil)
        depthStencil = new IDirect3DSurface9(nullptr, width, height, parameters.AutoDepthStencilFormat,
                                             D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, nullptr, 0, false);
    if (driver)
        driver->Resize(width, height);
}

void d3dDeviceCore::DropSwapChain()
{
    if (backBuffer)
        backBuffer->Release();
    if (depthStencil)
        depthStencil->Release();
    // Clearing both pointers makes a second call harmless, such as the one in the destructor after
    // an earlier drop.
    backBuffer = depthStencil = nullptr;
}

// Counts down the creations still allowed. A negative count means no limit; 2 allows two more, and
// then the count stays at 0 and each later creation fails until it is set again.
bool d3dDeviceCore::MayCreate()
{
    int& left = d3dGetFaults().failCreationsAfter;
    if (left < 0)
        return true;
    if (left == 0)
        return false;
    --left;
    return true;
}

DWORD d3dDeviceCore::FixedFunctionFvf() const { return declaration ? declaration->EquivalentFvf() : fvf; }

void d3dDeviceCore::ResourceBorn(d3dResource* resource) { resources.insert(resource); }
void d3dDeviceCore::ResourceGone(d3dResource* resource) { resources.erase(resource); }

int d3dDeviceCore::DefaultPoolCount() const
{
    return static_cast<int>(std::count_if(resources.begin(), resources.end(),
                                          [](const d3dResource* r) { return r->Pool() == D3DPOOL_DEFAULT; }));
}

DWORD d3dGetRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    // States outside the table read as 0 instead of running past the array.
    return state < D3DRS_COUNT ? device->Core().renderStates[state] : 0;
}

// The register number wraps at 256, so 256 reads register 0. The pointer leads into the live table
// and shows later changes.
const float* d3dGetVertexConstant(IDirect3DDevice9* device, UINT reg) { return device->Core().vertexConstants[reg & 255]; }

const D3DMATRIX& d3dGetTransform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE state)
{
    d3dDeviceCore& core = device->Core();
    if (state == D3DTS_VIEW)
        return core.view;
    if (state == D3DTS_PROJECTION)
        return core.projection;
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + D3D_MAX_STAGES)
        return core.textureMatrix[state - D3DTS_TEXTURE0];
    // A state that is neither view, projection nor a texture stage in range gets the world matrix.
    return core.world;
}

// The index wraps at eight, so light 9 reads light 1; d3dIsLightOn wraps the same way.
const D3DLIGHT9& d3dGetLight(IDirect3DDevice9* device, DWORD index) { return device->Core().lights[index & 7]; }

IDirect3DTexture9* d3dGetTexture(IDirect3DDevice9* device, DWORD stage)
{
    return stage < D3D_MAX_STAGES ? device->Core().textures[stage] : nullptr;
}
bool             d3dIsLightOn(IDirect3DDevice9* device, DWORD index) { return device->Core().lightOn[index & 7]; }
