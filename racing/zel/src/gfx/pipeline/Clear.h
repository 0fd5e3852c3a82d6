#pragma once
// Clearing the render target.

#include "platform/direct3d9/Direct3D9.h"

// Nothing for flags 0; with the 32-bit depth option (a D24S8 buffer) the stencil is cleared too.
void gfxClear(DWORD flags, D3DCOLOR colour, float depth, DWORD stencil);
