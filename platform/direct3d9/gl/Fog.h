#pragma once
// Render-state fog as GLSL, shared by the generated fixed-function shaders and the numbered
// programs. Fog runs by the distance along the view axis, whichever way the view looks (the
// racing game's views look down -z, the desktop game's down +z), and blends the finished colour
// towards the fog colour, after any pixel program. Internal to platform/direct3d9.

#include <cstdint>
#include <string>

// How a draw is fogged: the formula (D3DFOG_EXP, D3DFOG_EXP2, D3DFOG_LINEAR; D3DFOG_NONE for no
// fog) and where it runs: per pixel from the interpolated depth (the table mode, and
// pre-transformed vertices), else per vertex.
struct d3dFog {
    std::uint32_t mode = 0;
    bool          perPixel = false;
};

// Vertex shader lines that hand the fragment stage the fog at `depth`, a GLSL expression of the
// distance along the view axis. `vertexFactor`, when given, is the visibility per vertex in place
// of the formula (the numbered vertex programs' own linear factor).
std::string d3dFogVertexLines(d3dFog fog, const std::string& depth, const std::string& vertexFactor = {});
// The fragment shader's fog inputs, and the line that fogs the vec4 variable `colour`.
std::string d3dFogFragmentInputs();
std::string d3dFogFragmentLine(d3dFog fog, const std::string& colour);
