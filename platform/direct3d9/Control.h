#pragma once
// Settings and injected faults of the Direct3D 9 stand-in, for tests and for the choice of
// driver, and what a device holds, for tests. Each setting takes effect for devices and
// interfaces made afterwards unless it says otherwise.

#include "platform/direct3d9/Direct3D9.h"

#include <vector>

// "gl" (OpenGL on an EGL context; the default, falling back to "memory" when no context can be
// made) or "memory" (states and resources kept, clears fill the back buffer in memory, draws are
// only recorded). False for another name.
bool d3dSelectDriver(const char* name);
// The driver the next device gets: "gl" or "memory".
const char* d3dDriverName();

// The adapter's display modes (default: 640 × 480 to 1600 × 1200 in R5G6B5 and X8R8G8B8) and
// its device number (default 0x1234).
void d3dSetAdapterModes(const std::vector<D3DDISPLAYMODE>& modes);
std::vector<D3DDISPLAYMODE> d3dDefaultAdapterModes();
void d3dSetAdapterDeviceId(DWORD deviceId);
// The next `count` CreateDevice calls fail whatever their flags (and `Direct3DCreate9` fails
// while `failCreate` is set).
void d3dFailDeviceCreations(int count);
void d3dFailDirect3DCreate(bool failCreate);

// Loses the current device: Present answers D3DERR_DEVICELOST; TestCooperativeLevel answers
// D3DERR_DEVICELOST `lostPolls` times, then D3DERR_DEVICENOTRESET until a Reset succeeds.
void d3dInjectDeviceLost(int lostPolls);
// The device's current values.
DWORD            d3dGetRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
const float*     d3dGetVertexConstant(IDirect3DDevice9* device, UINT reg);
const D3DMATRIX& d3dGetTransform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE state);
const D3DLIGHT9& d3dGetLight(IDirect3DDevice9* device, DWORD index);
bool             d3dIsLightOn(IDirect3DDevice9* device, DWORD index);
// The 2-D texture on a stage (none for a cube map or an empty stage).
IDirect3DTexture9* d3dGetTexture(IDirect3DDevice9* device, DWORD stage);

// The next `count` Reset calls fail (and leave the device lost).
void d3dFailResets(int count);
// Resource creations fail from the `afterCount`th next one on (-1: never).
void d3dFailCreationsAfter(int afterCount);
