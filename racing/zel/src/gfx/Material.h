#pragma once
// The least form of the material record that the render-state setters take, until the material
// library exists: the 17 floats of a Direct3D material (diffuse, ambient, specular, emissive
// colours and the power).

#include "platform/direct3d9/Direct3D9.h"

struct gfxMaterial : D3DMATERIAL9 {};
