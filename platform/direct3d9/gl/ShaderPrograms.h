#pragma once
// The GLSL of the numbered vertex and pixel programs (Direct3D9.h names them). The vertex
// programs read the vertex-shader constant registers as the uniform array `c` and hand the
// fixed-function fragment stages (or the pixel program) the same outputs as the generated
// fixed-function vertex shader. Every program fogs as the render states ask. Internal to
// platform/direct3d9.

#include "platform/direct3d9/gl/Fog.h"

#include <cstdint>
#include <string>

std::string d3dProgramVertexSource(std::uint32_t program, d3dFog fog);
// A pixel program: the fresnel one or the car's projected mask (both after a vertex program), or
// a projected-mask one drawn after the fixed-function vertex stage, which hands it the
// camera-space position. baseBound: stage 0 has a texture. Without one the base reads opaque
// white, as a fixed-function stage does, and never what an earlier draw left on the texture unit.
std::string d3dProgramPixelSource(std::uint32_t program, bool baseBound, d3dFog fog);
