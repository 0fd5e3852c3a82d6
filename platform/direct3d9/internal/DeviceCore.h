#pragma once
// The device's state, shared by the device methods, the resources and the driver. Internal to
// platform/direct3d9.

#include "platform/direct3d9/Direct3D9.h"
#include "platform/direct3d9/Recorder.h"

#include <memory>
#include <set>
#include <vector>

class d3dDriver;

class d3dDeviceCore {
public:
    d3dDeviceCore();
    ~d3dDeviceCore();

    // Settings of the device.
    D3DPRESENT_PARAMETERS parameters{};
    HWND                  window = nullptr;
    std::unique_ptr<d3dDriver> driver;   // null: the memory back end

    // States as set.
    DWORD         renderStates[D3DRS_COUNT] = {};
    DWORD         stageStates[D3D_MAX_STAGES][D3DTSS_COUNT] = {};
    DWORD         samplerStates[D3D_MAX_STAGES][D3DSAMP_COUNT] = {};
    D3DMATRIX     world{}, view{}, projection{}, textureMatrix[D3D_MAX_STAGES]{};
    D3DLIGHT9     lights[8]{};
    bool          lightOn[8] = {};
    D3DMATERIAL9  material{};
    D3DVIEWPORT9  viewport{};
    RECT          scissor{};
    float         vertexConstants[256][4] = {};
    DWORD         fvf = 0;
    IDirect3DVertexBuffer9* streams[2] = {};
    UINT          streamOffsets[2] = {}, streamStrides[2] = {};
    // Null: vertices follow `fvf`.
    IDirect3DVertexDeclaration9* declaration = nullptr;
    bool          softwareVertexProcessing = false;
    // Null: the back buffer; else level 0 of a render-target texture (one reference held).
    IDirect3DSurface9* renderTarget = nullptr;
    // A depth-stencil surface set in place of the automatic one (one reference held); null with
    // noDepth clear: the automatic one; noDepth: drawing has no depth buffer.
    IDirect3DSurface9* depthSurface = nullptr;
    bool               noDepth = false;
    IDirect3DIndexBuffer9*  indices = nullptr;
    IDirect3DTexture9*      textures[D3D_MAX_STAGES] = {};
    // A stage holds a texture or a cube map, never both (each set clears the other).
    IDirect3DCubeTexture9*  cubes[D3D_MAX_STAGES] = {};
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9*  pixelShader = nullptr;
    D3DGAMMARAMP  gamma{};
    // Bumped by every call that changes a state the driver's programs read (everything but the
    // streams), so that a driver can skip rebuilding what depends on them.
    std::uint64_t stateVersion = 0;
    bool          inScene = false;

    // The back buffer (its memory is the memory back end's picture) and the depth buffer.
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* depthStencil = nullptr;
    std::vector<std::uint8_t> backBufferBits;

    // Lost-device state.
    bool lost = false;
    int  lostPolls = 0;

    // Resources alive; a reset needs those of the default pool released.
    std::set<d3dResource*> resources;
    // Managed textures alive (evicting drops the driver's copies).
    std::set<IDirect3DTexture9*> textureSet;

    d3dRecorder& recorder;

    void SetDefaults();
    // Drawing uses this depth-stencil surface from now on: the automatic one, none, or another.
    void SetDepth(IDirect3DSurface9* surface);
    // Makes the back buffer and depth surfaces for the current parameters.
    void MakeSwapChain();
    void DropSwapChain();
    // True when the next resource creation may go ahead (injected failures).
    bool MayCreate();
    // The vertex format the fixed-function pipeline sees: the declaration's equivalent, or fvf.
    DWORD FixedFunctionFvf() const;
    void ResourceBorn(d3dResource* resource);
    void ResourceGone(d3dResource* resource);
    int  DefaultPoolCount() const;
};

// The device that faults are injected into: the last one created and not yet released.
d3dDeviceCore* d3dCurrentDeviceCore();
// Injected faults and settings, read by the device (Control.h sets them).
struct d3dFaults {
    int failResets = 0;
    int failCreationsAfter = -1;
};
d3dFaults& d3dGetFaults();
