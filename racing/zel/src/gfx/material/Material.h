#pragma once
// gfxMaterial: the 17 floats of a Direct3D material (diffuse, ambient, specular and emissive
// colours, then the power). A new one has white diffuse and ambient colours and zero elsewhere.

#include "platform/direct3d9/Direct3D9.h"

struct gfxMaterial : D3DMATERIAL9 {
    gfxMaterial() : D3DMATERIAL9{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f} {}
};
