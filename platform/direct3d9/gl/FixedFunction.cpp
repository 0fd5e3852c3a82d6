#include "platform/direct3d9/gl/FixedFunction.h"

#include "platform/direct3d9/gl/ShaderPrograms.h"
#include "platform/direct3d9/internal/DeviceCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Key fields.
constexpr int kRhw = 0, kDiffuse = 1, kNormal = 2, kTexCount = 3, kLighting = 5, kAlphaFunc = 6, kStages = 10,
              kStageBits = 22, kVertexProgram = 54, kPixelProgram = 57, kPointSize = 58, kPointScale = 59,
              kPointSprite = 60, kFragmentExtra = 61;
constexpr int kStageBound = 20;   // within a stage's bits: a texture is bound
// The last three bits hold either a fog mode (1 to 3) or, from 4 up, a projected-mask pixel
// program drawn over the fixed-function vertex stage. The two never meet: that program replaces
// the whole fragment stage, fog included.
constexpr std::uint64_t kProjectedBase = 4;

std::uint64_t Field(d3dShaderKey key, int shift, int bits) { return (key >> shift) & ((1ull << bits) - 1); }

std::uint64_t FogField(d3dShaderKey key)
{
    const std::uint64_t extra = Field(key, kFragmentExtra, 3);
    return extra < kProjectedBase ? extra : 0;
}

std::uint64_t ProjectedField(d3dShaderKey key)
{
    const std::uint64_t extra = Field(key, kFragmentExtra, 3);
    return extra >= kProjectedBase ? extra - kProjectedBase + d3dProgramProjectedMask : 0;
}

// The fog formula in use: the pixel (table) mode when one is set, else the vertex mode; none
// while fog is off or for pre-transformed vertices, which carry no depth to fog by.
d3dShaderKey FogMode(const DWORD* rs, bool rhw)
{
    if (!rs[D3DRS_FOGENABLE] || rhw)
        return D3DFOG_NONE;
    const DWORD mode = rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
    return mode <= D3DFOG_LINEAR ? mode : D3DFOG_NONE;
}

// The visibility f (1 clear, 0 all fog) at camera-space depth d, as Direct3D's three formulas.
std::string FogFactor(std::uint64_t mode)
{
    const std::string range = "u[" + std::to_string(d3dUniformFogRange) + "]";
    switch (mode) {
    case D3DFOG_EXP: return "exp(-" + range + ".z * d)";
    case D3DFOG_EXP2: return "exp(-(" + range + ".z * d) * (" + range + ".z * d))";
    default: return "(" + range + ".y - d) / max(" + range + ".y - " + range + ".x, 1e-6)";
    }
}

d3dShaderKey StageKey(const DWORD* s, bool bound)
{
    auto op = [](DWORD value) -> d3dShaderKey { return value > 15 ? D3DTOP_MODULATE : value; };
    return op(s[D3DTSS_COLOROP]) | d3dShaderKey(s[D3DTSS_COLORARG1] & 7) << 4 | d3dShaderKey(s[D3DTSS_COLORARG2] & 7) << 7 |
           op(s[D3DTSS_ALPHAOP]) << 10 | d3dShaderKey(s[D3DTSS_ALPHAARG1] & 7) << 14 |
           d3dShaderKey(s[D3DTSS_ALPHAARG2] & 7) << 17 | d3dShaderKey(bound) << kStageBound |
           d3dShaderKey((s[D3DTSS_TEXCOORDINDEX] & 0xFFFF) != 0) << 21;
}

std::string Arg(std::uint64_t arg, int stage, const char* swizzle)
{
    std::string value;
    switch (arg) {
    case D3DTA_DIFFUSE: value = "vDiffuse"; break;
    case D3DTA_TEXTURE: value = 't' + std::to_string(stage); break;
    case D3DTA_TFACTOR: value = "u[" + std::to_string(d3dUniformFactor) + "]"; break;
    case D3DTA_SPECULAR: value = "vec4(1.0)"; break;
    default: value = "cur"; break;
    }
    return value + swizzle;
}

std::string Combine(std::uint64_t op, const std::string& a, const std::string& b)
{
    switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE2X: return "(" + a + " * " + b + " * 2.0)";
    case D3DTOP_MODULATE4X: return "(" + a + " * " + b + " * 4.0)";
    case D3DTOP_ADD: return "(" + a + " + " + b + ")";
    case D3DTOP_ADDSIGNED: return "(" + a + " + " + b + " - 0.5)";
    case D3DTOP_SUBTRACT: return "(" + a + " - " + b + ")";
    default: return "(" + a + " * " + b + ")";
    }
}

const char* Compare(std::uint64_t func)
{
    switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "a < r";
    case D3DCMP_EQUAL: return "abs(a - r) < 0.5 / 255.0";
    case D3DCMP_LESSEQUAL: return "a <= r";
    case D3DCMP_GREATER: return "a > r";
    case D3DCMP_NOTEQUAL: return "abs(a - r) >= 0.5 / 255.0";
    case D3DCMP_GREATEREQUAL: return "a >= r";
    default: return "true";
    }
}

void Colour(D3DCOLOR colour, float* out)
{
    out[0] = float((colour >> 16) & 255) / 255.0f;
    out[1] = float((colour >> 8) & 255) / 255.0f;
    out[2] = float(colour & 255) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

} // namespace

d3dShaderKey d3dMakeShaderKey(const d3dDeviceCore& core, bool texture0Bound, bool texture1Bound)
{
    const DWORD fvf = core.FixedFunctionFvf();
    const bool rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const auto texCount = std::min<DWORD>(2, (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    d3dShaderKey key = d3dShaderKey(rhw) << kRhw | d3dShaderKey((fvf & D3DFVF_DIFFUSE) != 0) << kDiffuse |
                       d3dShaderKey((fvf & D3DFVF_NORMAL) != 0) << kNormal | d3dShaderKey(texCount) << kTexCount |
                       d3dShaderKey(!rhw && core.renderStates[D3DRS_LIGHTING]) << kLighting;
    if (core.renderStates[D3DRS_ALPHATESTENABLE])
        key |= d3dShaderKey(core.renderStates[D3DRS_ALPHAFUNC] & 15) << kAlphaFunc;
    key |= StageKey(core.stageStates[0], texture0Bound) << kStages;
    key |= StageKey(core.stageStates[1], texture1Bound) << (kStages + kStageBits);
    if (core.vertexShader)
        key |= d3dShaderKey(core.vertexShader->program & 7) << kVertexProgram;
    if (core.pixelShader && core.vertexShader)
        key |= d3dShaderKey(1) << kPixelProgram;
    if (fvf & D3DFVF_PSIZE)
        key |= d3dShaderKey(1) << kPointSize | d3dShaderKey(core.renderStates[D3DRS_POINTSCALEENABLE] != 0) << kPointScale;
    key |= d3dShaderKey(core.renderStates[D3DRS_POINTSPRITEENABLE] != 0) << kPointSprite;
    // The numbered vertex programs fog through their own constants, which are not built here.
    if (core.pixelShader && !core.vertexShader && core.pixelShader->program >= d3dProgramProjectedMask &&
        core.pixelShader->program <= d3dProgramProjectedMaskDetail)
        key |= (core.pixelShader->program - d3dProgramProjectedMask + kProjectedBase) << kFragmentExtra;
    else
        key |= FogMode(core.renderStates, rhw || core.vertexShader) << kFragmentExtra;
    return key;
}

std::uint32_t d3dKeyVertexProgram(d3dShaderKey key) { return std::uint32_t(Field(key, kVertexProgram, 3)); }

std::uint32_t d3dKeyProjectedProgram(d3dShaderKey key) { return std::uint32_t(ProjectedField(key)); }

std::string d3dVertexShaderSource(d3dShaderKey key)
{
    if (const auto program = Field(key, kVertexProgram, 3))
        return d3dProgramVertexSource(std::uint32_t(program));
    std::string s = "#version 330 core\n"
                    "layout(location = 0) in vec4 aPos;\n"
                    "layout(location = 1) in vec3 aNormal;\n"
                    "layout(location = 2) in vec4 aDiffuse;\n"
                    "layout(location = 3) in vec2 aTex0;\n"
                    "layout(location = 4) in vec2 aTex1;\n"
                    "layout(location = 5) in float aPointSize;\n"
                    "uniform vec4 u[" + std::to_string(d3dUniformCount) + "];\n"
                    "out vec4 vDiffuse;\nout vec2 vTex0;\nout vec2 vTex1;\nout float vFog;\nout vec4 vView;\n"
                    "void main() {\n"
                    "  vec4 vp = u[" + std::to_string(d3dUniformViewport) + "];\n";
    if (ProjectedField(key)) {
        const std::string r = std::to_string(d3dUniformWorldView);
        s += "  vView = mat4(u[" + r + "], u[" + r + " + 1], u[" + r + " + 2], u[" + r + " + 3]) * vec4(aPos.xyz, 1.0);\n";
    }
    // Direct3D puts pixel centres on whole coordinates and row 0 at the top; the frame buffer is
    // drawn upside down so that its first row is the top one, and everything moves half a pixel.
    if (Field(key, kRhw, 1)) {
        s += "  float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n"
             "  vec2 ndc = (aPos.xy + 0.5 - vp.xy) / vp.zw * 2.0 - 1.0;\n"
             "  gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);\n";
    } else {
        s += "  vec4 c = mat4(u[0], u[1], u[2], u[3]) * vec4(aPos.xyz, 1.0);\n"
             "  gl_Position = vec4(c.x + c.w / vp.z, -c.y + c.w / vp.w, 2.0 * c.z - c.w, c.w);\n";
    }
    const std::string material = Field(key, kDiffuse, 1) ? "aDiffuse" : "u[" + std::to_string(d3dUniformMaterial) + "]";
    if (Field(key, kLighting, 1)) {
        s += "  vec4 m = " + material + ";\n  vec3 lit = u[" + std::to_string(d3dUniformAmbient) + "].rgb;\n";
        if (Field(key, kNormal, 1))
            s += "  vec3 n = normalize(mat3(u[4].xyz, u[5].xyz, u[6].xyz) * aNormal);\n"
                 "  for (int i = 0; i < 4; ++i)\n"
                 "    lit += u[16 + i].rgb * m.rgb * max(dot(n, u[12 + i].xyz), 0.0) * u[12 + i].w;\n";
        s += "  vDiffuse = vec4(clamp(lit, 0.0, 1.0), m.a);\n";
    } else {
        s += "  vDiffuse = " + std::string(Field(key, kDiffuse, 1) ? "aDiffuse" : "vec4(1.0)") + ";\n";
    }
    // Point sizes in pixels; scaled ones shrink with the distance d: height × size / sqrt(A + B d + C d²).
    if (Field(key, kPointSize, 1)) {
        const std::string point = "u[" + std::to_string(d3dUniformPoint) + "]";
        if (Field(key, kPointScale, 1))
            s += "  float d = gl_Position.w;\n  gl_PointSize = vp.w * aPointSize * inversesqrt(max(" + point + ".x + " +
                 point + ".y * d + " + point + ".z * d * d, 1e-6));\n";
        else
            s += "  gl_PointSize = aPointSize;\n";
    }
    // Fog runs by the distance along the view axis, whichever way the view looks: the racing
    // game's views look down -z, the desktop game's down +z.
    if (const auto fog = FogField(key)) {
        s += "  float d = abs(dot(vec4(aPos.xyz, 1.0), u[" + std::to_string(d3dUniformFogDepth) + "]));\n"
             "  vFog = clamp(" + FogFactor(fog) + ", 0.0, 1.0);\n";
    } else {
        s += "  vFog = 1.0;\n";
    }
    s += "  vTex0 = aTex0;\n  vTex1 = aTex1;\n}\n";
    return s;
}

std::string d3dFragmentShaderSource(d3dShaderKey key)
{
    if (Field(key, kPixelProgram, 1))
        return d3dProgramPixelSource(d3dProgramFresnelPixel, Field(key, kStages + kStageBound, 1) != 0);
    if (const auto projected = ProjectedField(key))
        return d3dProgramPixelSource(std::uint32_t(projected), Field(key, kStages + kStageBound, 1) != 0);
    // A point sprite spreads the whole texture over the point.
    const std::string tex0 = Field(key, kPointSprite, 1) ? "gl_PointCoord" : "vTex0";
    std::string s = "#version 330 core\n"
                    "in vec4 vDiffuse;\nin vec2 vTex0;\nin vec2 vTex1;\nin float vFog;\n"
                    "uniform vec4 u[" + std::to_string(d3dUniformCount) + "];\n"
                    "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\n"
                    "out vec4 fragColour;\n"
                    "void main() {\n  vec4 cur = vDiffuse;\n";
    const auto texCount = Field(key, kPointSprite, 1) ? std::max<std::uint64_t>(1, Field(key, kTexCount, 2))
                                                    : Field(key, kTexCount, 2);
    for (int stage = 0; stage < 2; ++stage) {
        const d3dShaderKey st = Field(key, kStages + stage * kStageBits, kStageBits);
        const auto colourOp = Field(st, 0, 4);
        if (colourOp == D3DTOP_DISABLE || colourOp == 0)
            break;
        const std::string t = 't' + std::to_string(stage);
        if (Field(st, kStageBound, 1) && texCount > 0) {
            const bool second = Field(st, 21, 1) && texCount > 1;
            s += "  vec4 " + t + " = texture(uTex" + std::to_string(stage) + ", " + (second ? "vTex1" : tex0) + ");\n";
        } else {
            s += "  vec4 " + t + " = vec4(1.0);\n";
        }
        s += "  cur.rgb = " + Combine(colourOp, Arg(Field(st, 4, 3), stage, ".rgb"), Arg(Field(st, 7, 3), stage, ".rgb")) + ";\n";
        const auto alphaOp = Field(st, 10, 4);
        if (alphaOp != D3DTOP_DISABLE && alphaOp != 0)
            s += "  cur.a = " + Combine(alphaOp, Arg(Field(st, 14, 3), stage, ".a"), Arg(Field(st, 17, 3), stage, ".a")) + ";\n";
    }
    s += "  cur = clamp(cur, 0.0, 1.0);\n";
    if (const auto func = Field(key, kAlphaFunc, 4))
        s += "  float a = floor(cur.a * 255.0 + 0.5) / 255.0;\n  float r = u[" + std::to_string(d3dUniformAlphaRef) +
             "].x;\n  if (!(" + Compare(func) + ")) discard;\n";
    if (FogField(key))
        s += "  cur.rgb = mix(u[" + std::to_string(d3dUniformFogColour) + "].rgb, cur.rgb, vFog);\n";
    s += "  fragColour = cur;\n}\n";
    return s;
}

void d3dFillUniforms(const d3dDeviceCore& core, float (*u)[4])
{
    D3DMATRIX worldView, all;
    Multiply(core.world, core.view, worldView);
    Multiply(worldView, core.projection, all);
    std::memcpy(u[d3dUniformMatrix], all.m, sizeof all.m);
    std::memcpy(u[d3dUniformWorldView], worldView.m, sizeof worldView.m);
    for (int stage = 1; stage < 4; ++stage)
        std::memcpy(u[d3dUniformTexture1 + 4 * (stage - 1)], core.textureMatrix[stage].m, sizeof worldView.m);
    for (int row = 0; row < 3; ++row) {
        std::memcpy(u[d3dUniformWorld + row], core.world.m[row], 3 * sizeof(float));
        u[d3dUniformWorld + row][3] = 0.0f;
    }
    const D3DVIEWPORT9& v = core.viewport;
    const float viewport[4] = {float(v.X), float(v.Y), float(std::max(1u, v.Width)), float(std::max(1u, v.Height))};
    std::memcpy(u[d3dUniformViewport], viewport, sizeof viewport);
    float ambient[4];
    Colour(core.renderStates[D3DRS_AMBIENT], ambient);
    const D3DMATERIAL9& m = core.material;
    u[d3dUniformAmbient][0] = m.Emissive.r + m.Ambient.r * ambient[0];
    u[d3dUniformAmbient][1] = m.Emissive.g + m.Ambient.g * ambient[1];
    u[d3dUniformAmbient][2] = m.Emissive.b + m.Ambient.b * ambient[2];
    u[d3dUniformAmbient][3] = 1.0f;
    std::memcpy(u[d3dUniformMaterial], &m.Diffuse, sizeof m.Diffuse);
    Colour(core.renderStates[D3DRS_TEXTUREFACTOR], u[d3dUniformFactor]);
    u[d3dUniformAlphaRef][0] = float(core.renderStates[D3DRS_ALPHAREF] & 255) / 255.0f;
    u[d3dUniformAlphaRef][1] = u[d3dUniformAlphaRef][2] = u[d3dUniformAlphaRef][3] = 0.0f;
    const DWORD* rs = core.renderStates;
    for (int i = 0; i < 4; ++i)
        std::memcpy(&u[d3dUniformPoint][i], &rs[i < 3 ? D3DRS_POINTSCALE_A + i : D3DRS_POINTSIZE], 4);
    Colour(rs[D3DRS_FOGCOLOR], u[d3dUniformFogColour]);
    std::memcpy(&u[d3dUniformFogRange][0], &rs[D3DRS_FOGSTART], 4);
    std::memcpy(&u[d3dUniformFogRange][1], &rs[D3DRS_FOGEND], 4);
    std::memcpy(&u[d3dUniformFogRange][2], &rs[D3DRS_FOGDENSITY], 4);
    u[d3dUniformFogRange][3] = 0.0f;
    for (int row = 0; row < 4; ++row)
        u[d3dUniformFogDepth][row] = worldView.m[row][2];
    for (int i = 0; i < 4; ++i) {
        const D3DLIGHT9& light = core.lights[i];
        const D3DVECTOR& d = light.Direction;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const bool on = core.lightOn[i] && light.Type == D3DLIGHT_DIRECTIONAL && length > 0.0f;
        const float scale = on ? -1.0f / length : 0.0f;
        const float direction[4] = {d.x * scale, d.y * scale, d.z * scale, on ? 1.0f : 0.0f};
        std::memcpy(u[d3dUniformLightDir + i], direction, sizeof direction);
        std::memcpy(u[d3dUniformLightColour + i], &light.Diffuse, sizeof light.Diffuse);
    }
}
