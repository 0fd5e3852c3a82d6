/*
 * Presents one display adapter and creates devices on it, drawing through OpenGL or into memory
 * only. The answers come from one process-wide settings object that the free functions change, so
 * IDirect3D9 objects hold no state of their own and share the same modes, device id and forced
 * failures. The usual path is Direct3DCreate9, then the adapter queries, then CreateDevice, which
 * builds the device core and wraps it in an IDirect3DDevice9. Driver choice and forced failures
 * are read at creation, so set them beforehand.
 */
#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"

#include <cstdio>
#include <cstring>

namespace {

struct Settings {
    bool                        memoryDriver = false;
    // Latched when no OpenGL driver could be made. Nothing here clears it, so later devices go
    // straight to memory, even after "gl" is selected again.
    bool                        glFailed = false;
    std::vector<D3DDISPLAYMODE> modes;
    DWORD                       deviceId = 0x1234;
    // Counts down by one for each refused CreateDevice; zero or less lets creation proceed.
    int                         failDevices = 0;
    bool                        failCreate = false;
};

// Built on first use, so the default modes are in place whichever function is called first. The
// reference is to the shared object, and writes through it persist.
Settings& Config()
{
    static Settings settings = [] {
        Settings s;
        s.modes = d3dDefaultAdapterModes();
        return s;
    }();
    return settings;
}

} // namespace

std::vector<D3DDISPLAYMODE> d3dDefaultAdapterModes()
{
    std::vector<D3DDISPLAYMODE> modes;
    const UINT sizes[][2] = {{640, 480}, {720, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1600, 1200}};
    // Gives twelve modes, the six R5G6B5 ones first; EnumAdapterModes keeps this order.
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
        for (const auto& size : sizes)
            modes.push_back({size[0], size[1], 60, format});
    return modes;
}

// An unknown name returns false and leaves the earlier choice as it was.
bool d3dSelectDriver(const char* name)
{
    if (std::strcmp(name, "memory") == 0)
        Config().memoryDriver = true;
    else if (std::strcmp(name, "gl") == 0)
        Config().memoryDriver = false;
    else
        return false;
    return true;
}

const char* d3dDriverName() { return Config().memoryDriver || Config().glFailed ? "memory" : "gl"; }
void d3dSetAdapterModes(const std::vector<D3DDISPLAYMODE>& modes) { Config().modes = modes; }
void d3dSetAdapterDeviceId(DWORD deviceId) { Config().deviceId = deviceId; }
void d3dFailDeviceCreations(int count) { Config().failDevices = count; }
void d3dFailDirect3DCreate(bool failCreate) { Config().failCreate = failCreate; }

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || Config().failCreate)
        return nullptr;
    // The reference count starts at 1, so the caller owns the object and must Release it.
    return new IDirect3D9;
}

UINT IDirect3D9::GetAdapterCount() { return 1; }

HRESULT IDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (adapter != 0 || !identifier)
        return D3DERR_INVALIDCALL;
    *identifier = {};
    // The suffix can change during a run: "d3d9-gl" becomes "d3d9-memory" once OpenGL has failed.
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "d3d9-%s", d3dDriverName());
    std::snprintf(identifier->Description, sizeof identifier->Description, "Direct3D 9 stand-in");
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY1");
    identifier->DeviceId = Config().deviceId;
    return D3D_OK;
}

// Adds one for each mode whose format matches exactly; another adapter gives 0.
UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    UINT count = 0;
    for (const D3DDISPLAYMODE& mode : Config().modes)
        count += adapter == 0 && mode.Format == format;
    return count;
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode)
{
    for (const D3DDISPLAYMODE& entry : Config().modes)
        if (adapter == 0 && entry.Format == format && index-- == 0) {
            *mode = entry;
            return D3D_OK;
        }
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    *mode = {1600, 1200, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    *caps = {};
    caps->DeviceType = type;
    caps->DevCaps = D3DDEVCAPS_PUREDEVICE;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxSimultaneousTextures = 4;
    caps->MaxActiveLights = 8;
    caps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps->PixelShaderVersion = D3DPS_VERSION(1, 1);
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                      D3DFORMAT format)
{
    // Palettised textures are not offered: the renderer expands palettes itself.
    if (adapter != 0 || format == D3DFMT_P8)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    *device = nullptr;
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !parameters)
        return D3DERR_INVALIDCALL;
    if (!(behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                       D3DCREATE_MIXED_VERTEXPROCESSING)))
        return D3DERR_INVALIDCALL;
    // Checked after the arguments, so an invalid call does not use up a forced failure.
    if (Config().failDevices > 0) {
        --Config().failDevices;
        return D3DERR_NOTAVAILABLE;
    }
    auto* core = new d3dDeviceCore;
    core->parameters = *parameters;
    core->window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focus;
    // Leaving core->driver empty selects drawing into memory; a failed OpenGL start therefore
    // still yields a working device and D3D_OK.
    if (!Config().memoryDriver && !Config().glFailed) {
        core->driver.reset(d3dCreateGlDriver());
        if (!core->driver) {
            Config().glFailed = true;
            std::fprintf(stderr, "Direct3D 9: no OpenGL context, drawing into memory only\n");
        }
    }
    core->MakeSwapChain();
    core->SetDefaults();
    core->recorder.Add("CreateDevice", behaviour);
    *device = new IDirect3DDevice9(core);
    return D3D_OK;
}

// Sums the parts named by the format bits. For XYZ, NORMAL, DIFFUSE and TEX2 (0x252) that is 12 +
// 12 + 4 + 2 x 8 = 44 bytes.
UINT d3dVertexSize(DWORD fvf)
{
    static const UINT positionSizes[8] = {0, 12, 16, 16, 20, 24, 28, 32};
    // Bits 1 to 3 hold the position type, so the shift turns them into a table index from 0 to 7.
    UINT size = positionSizes[(fvf & 0xE) >> 1];
    size += (fvf & D3DFVF_NORMAL) ? 12 : 0;
    size += (fvf & D3DFVF_PSIZE) ? 4 : 0;
    size += (fvf & D3DFVF_DIFFUSE) ? 4 : 0;
    size += (fvf & D3DFVF_SPECULAR) ? 4 : 0;
    // Every texture coordinate set counts as two floats.
    return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}
