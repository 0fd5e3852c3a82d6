#pragma once
// A driver turns the device's clears and draws into pixels. Internal to platform/direct3d9.

#include "platform/direct3d9/Direct3D9.h"

class d3dDeviceCore;

// One indexed draw: each stream's vertex 0 (in a buffer, or in memory with no buffer) and the
// 16-bit indices drawn, each plus baseVertex, all within minIndex .. minIndex + vertexCount.
struct d3dIndexedDraw {
    IDirect3DVertexBuffer9* buffers[2];
    const std::uint8_t*     vertices[2];
    UINT                    offsets[2];      // of vertex 0 in the buffer
    UINT                    strides[2];
    IDirect3DIndexBuffer9*  indexBuffer;     // null: indices in memory
    const std::uint16_t*    indices;         // the first index drawn
    UINT                    startIndex;      // its place in the index buffer
    UINT                    indexCount;
    INT                     baseVertex;
    UINT                    minIndex, vertexCount;
};

class d3dDriver {
public:
    virtual ~d3dDriver() = default;
    // The back buffer gets this size; false when it cannot be made.
    virtual bool Resize(UINT width, UINT height) = 0;
    // Clears the rectangle (null: the whole viewport) of the targets named by the flags.
    virtual void Clear(const d3dDeviceCore& core, const D3DRECT* rect, DWORD flags, D3DCOLOR colour, float z,
                       DWORD stencil) = 0;
    // Draws vertexCount vertices of the device's format, stride bytes apart.
    virtual void Draw(const d3dDeviceCore& core, D3DPRIMITIVETYPE type, const std::uint8_t* vertices,
                      UINT vertexCount, UINT stride) = 0;
    virtual void DrawIndexed(const d3dDeviceCore& core, D3DPRIMITIVETYPE type, const d3dIndexedDraw& draw) = 0;
    // Drawing and clears go to this texture's level 0 from now on (null: the back buffer).
    virtual void SetRenderTarget(IDirect3DTexture9* texture) = 0;
    // The depth-stencil surface drawing uses from now on: a surface of its own, or (null) the
    // automatic one (with `none`: no depth buffer at all). The automatic one of a render-target
    // texture is a depth buffer of the texture's size.
    virtual void SetDepthStencil(IDirect3DSurface9* surface, bool none) = 0;
    // A depth-stencil surface is going away.
    virtual void ForgetSurface(IDirect3DSurface9* surface) = 0;
    // The rectangle at (x, y) of a texture level changed on the CPU side (rows of its format).
    virtual void WriteTexture(IDirect3DTexture9* texture, UINT level, int x, int y, int width, int height,
                              const std::uint8_t* bits, int pitch) = 0;
    // Writes B, G, R, A rows into the back buffer at (x, y).
    virtual void WriteBackBuffer(int x, int y, int width, int height, const std::uint8_t* bgra, int pitch) = 0;
    // The whole back buffer as B, G, R, A bytes, top row first.
    virtual void ReadBackBuffer(std::uint8_t* bgra, int pitch) = 0;
    // Shows the back buffer in the window (when the window is a real one). The frame is over:
    // the driver assumes nothing about the context's state afterwards.
    virtual void Present(HWND window) = 0;
    // A texture is going away, or its copy must be dropped (eviction).
    virtual void ForgetTexture(IDirect3DTexture9* texture) = 0;
    // A cube texture is going away (before its faces).
    virtual void ForgetCube(IDirect3DCubeTexture9* cube) = 0;
    // A vertex or index buffer is going away.
    virtual void ForgetBuffer(void*& driverData) = 0;
};

// OpenGL on an EGL context; null when no context can be made.
d3dDriver* d3dCreateGlDriver();
// True when the window is shown by the sdl back end, so that presenting must copy the picture.
bool d3dFrameWanted(HWND window);
// Shows a frame of B, G, R, A rows in the window when the Windows stand-in runs its sdl back
// end; nothing for headless windows. Only `changed` differs from the frame shown last (empty:
// nothing), unless the window needs the whole frame again (new, resized or exposed).
void d3dShowFrame(HWND window, const std::uint8_t* bgra, int width, int height, int pitch, const RECT& changed);
