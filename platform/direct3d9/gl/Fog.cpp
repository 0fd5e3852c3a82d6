/*
 * Builds the GLSL text for fog. The vertex lines either work out the visibility or pass the depth
 * on for the fragment line to do so, which is why both must be generated from the same d3dFog.
 */
#include "platform/direct3d9/gl/Fog.h"

#include "platform/direct3d9/Direct3D9.h"
#include "platform/direct3d9/gl/FixedFunction.h"

namespace {

// The visibility f (1 clear, 0 all fog) at depth d, as Direct3D's three formulas.
std::string Formula(std::uint32_t mode, const std::string& d)
{
    const std::string range = "u[" + std::to_string(d3dUniformFogRange) + "]";
    switch (mode) {
    case D3DFOG_EXP: return "exp(-" + range + ".z * " + d + ")";
    case D3DFOG_EXP2: return "exp(-(" + range + ".z * " + d + ") * (" + range + ".z * " + d + "))";
    // With start 10, end 50 and depth 20 the visibility is 30 / 40 = 0.75; the max keeps the
    // divisor above zero when end equals start.
    default: return "(" + range + ".y - " + d + ") / max(" + range + ".y - " + range + ".x, 1e-6)";
    }
}

} // namespace

std::string d3dFogVertexLines(d3dFog fog, const std::string& depth, const std::string& vertexFactor)
{
    if (fog.mode == D3DFOG_NONE)
        return "  vFog = 1.0;\n  vFogDepth = 0.0;\n";
    if (fog.perPixel)
        return "  vFog = 1.0;\n  vFogDepth = " + depth + ";\n";
    // Bracketed because the depth may be a sum, which the formulas subtract or multiply as one
    // term.
    const std::string d = "(" + depth + ")";
    return "  vFog = clamp(" + (vertexFactor.empty() ? Formula(fog.mode, d) : vertexFactor) +
           ", 0.0, 1.0);\n  vFogDepth = 0.0;\n";
}

std::string d3dFogFragmentInputs() { return "in float vFog;\nin float vFogDepth;\n"; }

std::string d3dFogFragmentLine(d3dFog fog, const std::string& colour)
{
    if (fog.mode == D3DFOG_NONE)
        return {};
    const std::string f = fog.perPixel ? "clamp(" + Formula(fog.mode, "vFogDepth") + ", 0.0, 1.0)" : "vFog";
    return "  " + colour + ".rgb = mix(u[" + std::to_string(d3dUniformFogColour) + "].rgb, " + colour + ".rgb, " + f +
           ");\n";
}
