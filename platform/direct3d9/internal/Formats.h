#pragma once
// Sizes of the stand-in's pixel formats. Internal to platform/direct3d9.

#include "platform/direct3d9/Direct3D9.h"

#include <cstddef>

// Bytes per pixel, or per 4 × 4 block for the DXT formats.
UINT d3dFormatBytes(D3DFORMAT format);
bool d3dIsBlockFormat(D3DFORMAT format);
// Bytes of one row (one row of blocks for DXT) and of a whole level.
int         d3dRowPitch(D3DFORMAT format, UINT width);
std::size_t d3dLevelSize(D3DFORMAT format, UINT width, UINT height);
