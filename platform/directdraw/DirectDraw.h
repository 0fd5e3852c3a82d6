#pragma once
// DirectDraw stand-in: the display object, a primary surface with a flip chain of back buffers
// in system memory, and an 8-bit palette. The game's screen frame is written against these
// names and argument orders.
//
// Surfaces are CPU memory in the depth of the display mode (8, 16, 24 or 32 bits) and keep
// their contents across flips: a flip rotates the chain, so the back buffer is afterwards the
// buffer shown longest ago. Presenting converts the shown buffer (through the palette in 8-bit
// modes, from 5-6-5 in 16-bit ones), whole or where it changed (see the extensions below), into
// the picture shown in the window given to SetCooperativeLevel: the window's own pixels on the
// `sdl` back end, or memory on the `headless` one (DirectDrawTesting.h). Setting a display mode never changes the desktop's mode: it sizes the
// window to the mode instead. Objects are reference counted and freed by their last Release.
// Main thread only.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/Com.h"

#include <cstdint>

constexpr HRESULT DD_OK                  = S_OK;
constexpr HRESULT DDENUMRET_OK           = 1;
constexpr HRESULT DDENUMRET_CANCEL       = 0;
constexpr HRESULT DDERR_GENERIC          = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS    = E_INVALIDARG;
constexpr HRESULT DDERR_INVALIDMODE      = static_cast<HRESULT>(0x88760078);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4);
constexpr HRESULT DDERR_NOTFOUND         = static_cast<HRESULT>(0x887600FF);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
constexpr HRESULT DDERR_SURFACEBUSY      = static_cast<HRESULT>(0x887601AE);
constexpr HRESULT DDERR_SURFACELOST      = static_cast<HRESULT>(0x887601C2);
constexpr HRESULT DDERR_NOTLOCKED        = static_cast<HRESULT>(0x887602A0);

// SetCooperativeLevel.
constexpr DWORD DDSCL_FULLSCREEN    = 0x1;
constexpr DWORD DDSCL_ALLOWREBOOT   = 0x2;
constexpr DWORD DDSCL_NORMAL        = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE     = 0x10;
constexpr DWORD DDSCL_ALLOWMODEX    = 0x40;

// EnumDisplayModes.
constexpr DWORD DDEDM_STANDARDVGAMODES = 0x2;

// Surface description fields and capabilities.
constexpr DWORD DDSD_CAPS            = 0x1;
constexpr DWORD DDSD_HEIGHT          = 0x2;
constexpr DWORD DDSD_WIDTH           = 0x4;
constexpr DWORD DDSD_PITCH           = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_PIXELFORMAT     = 0x1000;
constexpr DWORD DDSCAPS_BACKBUFFER     = 0x4;
constexpr DWORD DDSCAPS_COMPLEX        = 0x8;
constexpr DWORD DDSCAPS_FLIP           = 0x10;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY   = 0x800;
constexpr DWORD DDSCAPS_VIDEOMEMORY    = 0x4000;

// Lock, Flip, Blt.
constexpr DWORD DDLOCK_WAIT     = 0x1;
constexpr DWORD DDFLIP_WAIT     = 0x1;
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_WAIT      = 0x1000000;

// Palettes.
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPF_RGB     = 0x40;
constexpr BYTE  PC_RESERVED  = 0x1;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD         dwSize;
    DWORD         dwFlags;
    DWORD         dwHeight;
    DWORD         dwWidth;
    LONG          lPitch;             // bytes from one row to the next
    DWORD         dwBackBufferCount;
    DWORD         dwRefreshRate;
    void*         lpSurface;          // the pixels while locked
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS       ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;   // the raw pixel value of the surface's depth
};

class IDirectDrawPalette : public IUnknown {
public:
    virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) = 0;
    virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;
};

class IDirectDrawSurface : public IUnknown {
public:
    // Whole surface only (rect must be null).
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(void* pixels) = 0;
    // Primary surface only; the override surface must be null.
    virtual HRESULT Flip(IDirectDrawSurface* overrideSurface, DWORD flags) = 0;
    // Colour fills only (DDBLT_COLORFILL, no source); a null rect fills the whole surface.
    virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) = 0;
    virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
};

using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* mode, void* context);

class IDirectDraw : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // Calls back once per mode (width, height, depth, refresh rate) until it answers
    // DDENUMRET_CANCEL; `filter` must be null.
    virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context, LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    // A primary surface (with DDSCAPS_FLIP | DDSCAPS_COMPLEX and a back-buffer count of 1 or 2
    // for a flip chain) in the mode's size and depth.
    virtual HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) = 0;
};

// The display object of the default driver (guid null).
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** directDraw, IUnknown* outer);

// ---- Extensions of the stand-in: presenting only what changed ----
// A program that knows where it draws can have a flip present only the parts of the new front
// buffer that may differ from the picture shown, instead of the whole buffer. After
// DirectDrawTrackWrites(primary, true) the program reports every write into the chain's buffers
// other than Blt fills (which the surfaces note themselves) with DirectDrawAddWrittenRect on the
// surface it wrote (a null rectangle: all of it); a flip then presents what was written into the
// new front buffer since it was last shown and what the picture took from the other buffers
// meanwhile. A write left unreported may not show. Without tracking (the default, and after
// DirectDrawTrackWrites(primary, false)) every flip presents the whole buffer. Both answer
// DDERR_INVALIDPARAMS for a null surface, TrackWrites also for a surface that is not a primary.
HRESULT DirectDrawTrackWrites(IDirectDrawSurface* primary, bool on);
HRESULT DirectDrawAddWrittenRect(IDirectDrawSurface* surface, const RECT* rect);
