#pragma once
// The fixed-function pipeline as generated GLSL: a key made of the states that change the
// shaders' code (and the numbered vertex and pixel programs in use, ShaderPrograms.h), and the
// vertex and fragment source for a key. Every other state reaches the
// shaders as the uniform array `u` (see FixedFunctionUniforms). Internal to platform/direct3d9.

#include <cstddef>
#include <cstdint>
#include <string>

class d3dDeviceCore;

struct d3dShaderKey {
    std::uint64_t states = 0;     // the fixed-function states that change code
    std::uint32_t programs = 0;   // the numbered programs in use and the fog
    bool operator==(const d3dShaderKey&) const = default;
};
struct d3dShaderKeyHash {
    std::size_t operator()(const d3dShaderKey& key) const;
};

// Vertex attribute locations.
enum : unsigned { d3dAttribPosition = 0, d3dAttribNormal = 1, d3dAttribDiffuse = 2, d3dAttribTex0 = 3,
                  d3dAttribTex1 = 4, d3dAttribPointSize = 5, d3dAttribWeight = 6, d3dAttribCount = 7 };

// Slots of the uniform array.
enum : int {
    d3dUniformMatrix = 0,      // 4 slots: world × view × projection, one D3D row each
    d3dUniformWorld = 4,       // 3 slots: the world matrix's rotation rows
    d3dUniformViewport = 7,    // x, y, width, height in pixels
    d3dUniformAmbient = 8,     // emissive + material ambient × ambient render state
    d3dUniformMaterial = 9,    // material diffuse
    d3dUniformFactor = 10,     // texture factor
    d3dUniformAlphaRef = 11,   // x: alpha reference / 255
    d3dUniformLightDir = 12,   // 4 slots: negated unit direction, w = 1 when the light is on
    d3dUniformLightColour = 16,// 4 slots: diffuse colour
    d3dUniformPoint = 20,      // point scale A, B, C and the point size
    d3dUniformFogColour = 21,  // the fog colour
    d3dUniformFogRange = 22,   // fog start, end, density
    d3dUniformFogDepth = 23,   // world × view's third column: a point's camera-space depth
    d3dUniformWorldView = 24,  // 4 slots: world × view, one D3D row each (camera-space positions)
    d3dUniformTexture1 = 28,   // 4 slots each: the texture matrices of stages 1, 2 and 3
    d3dUniformTexture2 = 32,
    d3dUniformTexture3 = 36,
    d3dUniformCount = 40,
};

d3dShaderKey d3dMakeShaderKey(const d3dDeviceCore& core, bool texture0Bound, bool texture1Bound);
std::string  d3dVertexShaderSource(d3dShaderKey key);
std::string  d3dFragmentShaderSource(d3dShaderKey key);
// The numbered vertex program of a key (0: none).
std::uint32_t d3dKeyVertexProgram(d3dShaderKey key);
// The headlight's projected-mask pixel program of a key (0: none), over the fixed-function vertex
// stage or, for car bodies, over the headlight vertex program; it samples stages 2 and 3 on
// texture units 3 and 4.
std::uint32_t d3dKeyProjectedProgram(d3dShaderKey key);
// The uniform array for the device's current state.
void         d3dFillUniforms(const d3dDeviceCore& core, float (*u)[4]);
