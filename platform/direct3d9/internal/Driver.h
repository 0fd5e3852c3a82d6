#pragma once
// A driver turns the device's clears and draws into pixels. Internal to platform/direct3d9.

#include "platform/direct3d9/Direct3D9.h"

class d3dDeviceCore;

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
    // The whole back buffer as B, G, R, A bytes, top row first.
    virtual void ReadBackBuffer(std::uint8_t* bgra, int pitch) = 0;
    // Shows the back buffer in the window (when the window is a real one). The frame is over:
    // the driver assumes nothing about the context's state afterwards.
    virtual void Present(HWND window) = 0;
    // A texture is going away, or its copy must be dropped (eviction).
    virtual void ForgetTexture(IDirect3DTexture9* texture) = 0;
};

// OpenGL on an EGL context; null when no context can be made.
d3dDriver* d3dCreateGlDriver();
// True when the window is shown by the sdl back end, so that presenting must copy the picture.
bool d3dFrameWanted(HWND window);
// Shows a frame of B, G, R, A rows in the window when the Windows stand-in runs its sdl back
// end; nothing for headless windows.
void d3dShowFrame(HWND window, const std::uint8_t* bgra, int width, int height, int pitch);
