/*
 * Turns the device's fixed-function state into GLSL shaders and the uniforms they read.
 * d3dMakeShaderKey packs what changes the source text into a small key, the two source functions
 * write vertex and fragment shaders from that key alone, and d3dFillUniforms supplies the values
 * that may change without a new shader. A key that names a numbered program gets its source from
 * the program functions instead. The bit positions below are shared by the code that packs the key
 * and the code that unpacks it, so both must change together.
 */
#include "platform/direct3d9/gl/FixedFunction.h"

#include "platform/direct3d9/gl/ShaderPrograms.h"
#include "platform/direct3d9/internal/DeviceCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Fields of the key's states.
constexpr int kRhw = 0, kDiffuse = 1, kNormal = 2, kTexCount = 3, kLighting = 5, kAlphaFunc = 6, kStages = 10,
              kStageBits = 22, kPointSize = 54, kPointScale = 55, kPointSprite = 56;
constexpr int kStageBound = 20;   // within a stage's bits: a texture is bound
// Fields of the key's programs: the numbered vertex and pixel programs, the fog's formula and
// whether it runs per pixel.
constexpr int kVertexProgram = 0, kPixelProgram = 3, kFogMode = 6, kFogPerPixel = 8;

// Takes count bits starting at shift: Field(bits, kTexCount, 2) reads bits 3 and 4.
std::uint64_t Field(std::uint64_t bits, int shift, int count) { return (bits >> shift) & ((1ull << count) - 1); }

d3dFog FogOf(d3dShaderKey key)
{
    return {std::uint32_t(Field(key.programs, kFogMode, 2)), Field(key.programs, kFogPerPixel, 1) != 0};
}

bool StageBound0(d3dShaderKey key) { return Field(key.states, kStages + kStageBound, 1) != 0; }

// How the render states fog a draw. The table mode runs per pixel on every path. Otherwise
// pre-transformed vertices fog per pixel by their depth in the vertex mode; a numbered vertex
// program fogs per vertex by its own linear factor, whatever the vertex mode; the
// fixed-function vertex stage per vertex in the vertex mode.
d3dFog FogFor(const DWORD* rs, bool rhw, bool vertexProgram)
{
    if (!rs[D3DRS_FOGENABLE])
        return {};
    // D3DFOG_LINEAR is 3, so a known mode fits the key's two bits; anything larger turns fog off
    // rather than spilling into the next field.
    const auto known = [](DWORD mode) { return mode <= D3DFOG_LINEAR ? mode : D3DFOG_NONE; };
    // A table mode wins even when it is unknown: the draw then has no fog and does not fall back
    // to the vertex mode.
    if (rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE)
        return {known(rs[D3DRS_FOGTABLEMODE]), true};
    if (rhw)
        return {known(rs[D3DRS_FOGVERTEXMODE]), true};
    if (vertexProgram)
        return {D3DFOG_LINEAR, false};
    return {known(rs[D3DRS_FOGVERTEXMODE]), false};
}

// The pixel program a draw runs: after a vertex program, the fresnel one or the car's projected
// mask; after the fixed-function vertex stage, one of the other projected-mask programs (the
// fresnel and car programs need a vertex program's outputs and are not run without one).
std::uint32_t PixelProgram(const d3dDeviceCore& core)
{
    if (!core.pixelShader)
        return 0;
    const DWORD program = core.pixelShader->program;
    if (core.vertexShader)
        return program == d3dProgramProjectedMaskCar ? program : d3dProgramFresnelPixel;
    // Relies on the projected-mask programs being numbered in one run, with the car's inside it.
    const bool projected = program >= d3dProgramProjectedMask && program <= d3dProgramProjectedMaskDetail &&
                           program != d3dProgramProjectedMaskCar;
    // 0 makes d3dFragmentShaderSource build the shader from the texture stages.
    return projected ? program : 0;
}

// Packs one texture stage into kStageBits bits: the colour operation at 0, its arguments at 4 and
// 7, the alpha operation at 10, its arguments at 14 and 17, then the bound flag and the coordinate
// set. Modulate (4) of texture (2) with diffuse (0) gives 4 + (2 << 4) = 36 for the colour part.
std::uint64_t StageKey(const DWORD* s, bool bound)
{
    using Bits = std::uint64_t;
    // Operations have four bits in the key; a larger one is treated as a plain modulate.
    auto op = [](DWORD value) -> Bits { return value > 15 ? D3DTOP_MODULATE : value; };
    // The & 7 keeps an argument's source and drops its modifier flags. Of the coordinate index
    // only zero or not zero is kept, since the shaders have just two sets.
    return op(s[D3DTSS_COLOROP]) | Bits(s[D3DTSS_COLORARG1] & 7) << 4 | Bits(s[D3DTSS_COLORARG2] & 7) << 7 |
           op(s[D3DTSS_ALPHAOP]) << 10 | Bits(s[D3DTSS_ALPHAARG1] & 7) << 14 | Bits(s[D3DTSS_ALPHAARG2] & 7) << 17 |
           Bits(bound) << kStageBound | Bits((s[D3DTSS_TEXCOORDINDEX] & 0xFFFF) != 0) << 21;
}

// Writes a stage argument as GLSL. The texture's value is the local t0 or t1, which the fragment
// shader must declare before the stage's combine line. The shader has no specular input, so that
// argument reads as white; D3DTA_CURRENT falls to the default, cur.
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
    // Modulate, and also what an operation not listed above becomes.
    default: return "(" + a + " * " + b + ")";
    }
}

// Gives the GLSL condition for a pixel to pass, in terms of the shader's locals a (alpha) and r
// (reference). Both are multiples of 1/255, so equality allows half a step for float error.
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

// Whether the alpha test can change the picture. One that always passes cannot; nor can one that
// drops only the pixels whose alpha is 0 where the blend leaves the picture as it was for those
// and they would write no depth or stencil. Left out, it costs a software renderer nothing.
bool AlphaTestNeeded(const DWORD* rs)
{
    if (!rs[D3DRS_ALPHATESTENABLE])
        return false;
    const DWORD func = rs[D3DRS_ALPHAFUNC] & 15;
    if (func == 0 || func >= D3DCMP_ALWAYS)   // passes as Compare reads it
        return false;
    const bool dropsOnlyTransparent = (func == D3DCMP_NOTEQUAL || func == D3DCMP_GREATER) && (rs[D3DRS_ALPHAREF] & 255) == 0;
    // With this blend a pixel of alpha 0 gives 0 * source + 1 * picture, so dropping it or drawing
    // it comes to the same.
    const bool transparentLeavesThePicture = rs[D3DRS_ALPHABLENDENABLE] && rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                                             rs[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA &&
                                             rs[D3DRS_BLENDOP] == D3DBLENDOP_ADD;
    // A transparent pixel that is drawn would still update depth or stencil, so the test has to
    // stay when either can be written.
    const bool writesNothingElse = (!rs[D3DRS_ZENABLE] || !rs[D3DRS_ZWRITEENABLE]) && !rs[D3DRS_STENCILENABLE];
    return !(dropsOnlyTransparent && transparentLeavesThePicture && writesNothingElse);
}

// Unpacks A, R, G, B bytes into red, green, blue, alpha floats: 0x80FF0000 becomes 1, 0, 0, 0.502.
void Colour(D3DCOLOR colour, float* out)
{
    out[0] = float((colour >> 16) & 255) / 255.0f;
    out[1] = float((colour >> 8) & 255) / 255.0f;
    out[2] = float(colour & 255) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

// Direct3D multiplies row vectors, so the product applies a first and then b. out must be neither
// a nor b, since it is written while both are still being read.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

} // namespace

std::size_t d3dShaderKeyHash::operator()(const d3dShaderKey& key) const
{
    // The multiplication spreads the program bits over the whole word. Without it vertex program 1
    // would fall on the pre-transformed bit, and keys differing just in those two would collide.
    return std::hash<std::uint64_t>()(key.states ^ std::uint64_t(key.programs) * 0x9E3779B97F4A7C15ull);
}

// Builds the key for the next draw from the device's state. What can go in a uniform, such as
// colours, matrices and the alpha reference, must stay out of it, or each new value would ask for
// another shader.
d3dShaderKey d3dMakeShaderKey(const d3dDeviceCore& core, bool texture0Bound, bool texture1Bound)
{
    using Bits = std::uint64_t;
    const DWORD fvf = core.FixedFunctionFvf();
    const bool rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    // The shaders have two coordinate sets, so further ones in the vertex are ignored.
    const auto texCount = std::min<DWORD>(2, (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    d3dShaderKey key;
    Bits& states = key.states;
    // Pre-transformed vertices are never lit, whatever the lighting state says.
    states = Bits(rhw) << kRhw | Bits((fvf & D3DFVF_DIFFUSE) != 0) << kDiffuse |
             Bits((fvf & D3DFVF_NORMAL) != 0) << kNormal | Bits(texCount) << kTexCount |
             Bits(!rhw && core.renderStates[D3DRS_LIGHTING]) << kLighting;
    // The field stays 0 when the test cannot matter, so such draws share the shader of draws
    // without a test. D3DCMP_NOTEQUAL (6) would be stored as 6 << 6.
    if (AlphaTestNeeded(core.renderStates))
        states |= Bits(core.renderStates[D3DRS_ALPHAFUNC] & 15) << kAlphaFunc;
    states |= StageKey(core.stageStates[0], texture0Bound) << kStages;
    states |= StageKey(core.stageStates[1], texture1Bound) << (kStages + kStageBits);
    if (fvf & D3DFVF_PSIZE)
        states |= Bits(1) << kPointSize | Bits(core.renderStates[D3DRS_POINTSCALEENABLE] != 0) << kPointScale;
    states |= Bits(core.renderStates[D3DRS_POINTSPRITEENABLE] != 0) << kPointSprite;
    const std::uint32_t vertexProgram = core.vertexShader ? core.vertexShader->program & 7 : 0;
    const d3dFog fog = FogFor(core.renderStates, rhw, vertexProgram != 0);
    // The vertex program is masked and the fog mode limited, but the pixel program goes in as it
    // is: its numbers must stay below 8 or they would run into the fog's bits.
    key.programs = vertexProgram << kVertexProgram | PixelProgram(core) << kPixelProgram | fog.mode << kFogMode |
                   std::uint32_t(fog.perPixel) << kFogPerPixel;
    return key;
}

std::uint32_t d3dKeyVertexProgram(d3dShaderKey key) { return std::uint32_t(Field(key.programs, kVertexProgram, 3)); }

std::uint32_t d3dKeyProjectedProgram(d3dShaderKey key)
{
    const auto program = std::uint32_t(Field(key.programs, kPixelProgram, 3));
    // Relies on the projected-mask programs being numbered above the fresnel one.
    return program >= d3dProgramProjectedMask ? program : 0;
}

std::string d3dVertexShaderSource(d3dShaderKey key)
{
    const d3dFog fog = FogOf(key);
    if (const auto program = d3dKeyVertexProgram(key))
        return d3dProgramVertexSource(program, fog);
    const std::uint64_t states = key.states;
    std::string s = "#version 330 core\n"
                    "layout(location = 0) in vec4 aPos;\n"
                    "layout(location = 1) in vec3 aNormal;\n"
                    "layout(location = 2) in vec4 aDiffuse;\n"
                    "layout(location = 3) in vec2 aTex0;\n"
                    "layout(location = 4) in vec2 aTex1;\n"
                    "layout(location = 5) in float aPointSize;\n"
                    "uniform vec4 u[" + std::to_string(d3dUniformCount) + "];\n"
                    "out vec4 vDiffuse;\nout vec2 vTex0;\nout vec2 vTex1;\nout float vFog;\nout float vFogDepth;\n"
                    "out vec4 vView;\n"
                    "void main() {\n"
                    "  vec4 vp = u[" + std::to_string(d3dUniformViewport) + "];\n";
    // vView, the position in view space, is written just for the projected-mask programs.
    if (d3dKeyProjectedProgram(key)) {
        const std::string r = std::to_string(d3dUniformWorldView);
        s += "  vView = mat4(u[" + r + "], u[" + r + " + 1], u[" + r + " + 2], u[" + r + " + 3]) * vec4(aPos.xyz, 1.0);\n";
    }
    // Direct3D puts pixel centres on whole coordinates and row 0 at the top; the frame buffer is
    // drawn upside down so that its first row is the top one, and everything moves half a pixel.
    // A pre-transformed vertex's depth along the view axis is its w, 1 / rhw.
    if (Field(states, kRhw, 1)) {
        // The position is scaled by w so that the divide by w gives it back while texture
        // coordinates are still interpolated in perspective. In a viewport 640 wide starting at 0,
        // x = 319.5 gives (319.5 + 0.5) / 640 * 2 - 1 = 0, the centre. Depth goes from 0..1 to
        // -1..1, and an rhw of 0 counts as w = 1 to avoid dividing by zero.
        s += "  float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;\n"
             "  vec2 ndc = (aPos.xy + 0.5 - vp.xy) / vp.zw * 2.0 - 1.0;\n"
             "  gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);\n"
             "  float fogDepth = abs(w);\n";
    } else {
        // The matrix rows are loaded as GLSL columns, which makes matrix * vector equal Direct3D's
        // row vector * matrix. A pixel is 2 / width wide in clip space, so half of one is 1 /
        // width, multiplied by w here because the divide comes later.
        s += "  vec4 c = mat4(u[0], u[1], u[2], u[3]) * vec4(aPos.xyz, 1.0);\n"
             "  gl_Position = vec4(c.x + c.w / vp.z, -c.y + c.w / vp.w, 2.0 * c.z - c.w, c.w);\n"
             "  float fogDepth = abs(dot(vec4(aPos.xyz, 1.0), u[" + std::to_string(d3dUniformFogDepth) + "]));\n";
    }
    // A colour in the vertex takes the place of the material's diffuse colour.
    const std::string material = Field(states, kDiffuse, 1) ? "aDiffuse" : "u[" + std::to_string(d3dUniformMaterial) + "]";
    if (Field(states, kLighting, 1)) {
        s += "  vec4 m = " + material + ";\n  vec3 lit = u[" + std::to_string(d3dUniformAmbient) + "].rgb;\n";
        // Without normals just the ambient part lights the vertex. The uniform numbers in this
        // text (4 to 6 world, 12 on directions, 16 on colours) must agree with the d3dUniform
        // constants d3dFillUniforms writes by. A direction's w is 0 for a light that is off, which
        // cancels its term.
        if (Field(states, kNormal, 1))
            s += "  vec3 n = normalize(mat3(u[4].xyz, u[5].xyz, u[6].xyz) * aNormal);\n"
                 "  for (int i = 0; i < 4; ++i)\n"
                 "    lit += u[16 + i].rgb * m.rgb * max(dot(n, u[12 + i].xyz), 0.0) * u[12 + i].w;\n";
        s += "  vDiffuse = vec4(clamp(lit, 0.0, 1.0), m.a);\n";
    } else {
        // Unlit vertices without a colour are white, so a modulate leaves the texture unchanged.
        s += "  vDiffuse = " + std::string(Field(states, kDiffuse, 1) ? "aDiffuse" : "vec4(1.0)") + ";\n";
    }
    // Point sizes in pixels; scaled ones shrink with the distance d: height × size / sqrt(A + B d + C d²).
    if (Field(states, kPointSize, 1)) {
        const std::string point = "u[" + std::to_string(d3dUniformPoint) + "]";
        // With A = 1 and B = C = 0 a size of 0.1 in a viewport 480 high gives 48 pixels. The 1e-6
        // floor keeps the root defined when the factors are all zero.
        if (Field(states, kPointScale, 1))
            s += "  float d = gl_Position.w;\n  gl_PointSize = vp.w * aPointSize * inversesqrt(max(" + point + ".x + " +
                 point + ".y * d + " + point + ".z * d * d, 1e-6));\n";
        else
            s += "  gl_PointSize = aPointSize;\n";
    }
    // Names the local fogDepth, which both position branches above must declare.
    s += d3dFogVertexLines(fog, "fogDepth");
    s += "  vTex0 = aTex0;\n  vTex1 = aTex1;\n}\n";
    return s;
}

std::string d3dFragmentShaderSource(d3dShaderKey key)
{
    const d3dFog fog = FogOf(key);
    if (const auto program = std::uint32_t(Field(key.programs, kPixelProgram, 3)))
        return d3dProgramPixelSource(program, StageBound0(key), fog);
    const std::uint64_t states = key.states;
    // A point sprite spreads the whole texture over the point.
    const std::string tex0 = Field(states, kPointSprite, 1) ? "gl_PointCoord" : "vTex0";
    std::string s = "#version 330 core\n"
                    "in vec4 vDiffuse;\nin vec2 vTex0;\nin vec2 vTex1;\n" + d3dFogFragmentInputs() +
                    "uniform vec4 u[" + std::to_string(d3dUniformCount) + "];\n"
                    "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\n"
                    "out vec4 fragColour;\n"
                    "void main() {\n  vec4 cur = vDiffuse;\n";
    // A sprite takes its coordinates from gl_PointCoord, so it can be textured even when its
    // vertices carry none.
    const auto texCount = Field(states, kPointSprite, 1) ? std::max<std::uint64_t>(1, Field(states, kTexCount, 2))
                                                       : Field(states, kTexCount, 2);
    for (int stage = 0; stage < 2; ++stage) {
        const std::uint64_t st = Field(states, kStages + stage * kStageBits, kStageBits);
        const auto colourOp = Field(st, 0, 4);
        // The first disabled stage ends the chain, and the stages after it are ignored. If that is
        // stage 0, the pixel is the vertex colour.
        if (colourOp == D3DTOP_DISABLE || colourOp == 0)
            break;
        const std::string t = 't' + std::to_string(stage);
        if (Field(st, kStageBound, 1) && texCount > 0) {
            // An index that asks for a second set falls back to the first when the vertex has just
            // one.
            const bool second = Field(st, 21, 1) && texCount > 1;
            s += "  vec4 " + t + " = texture(uTex" + std::to_string(stage) + ", " + (second ? "vTex1" : tex0) + ");\n";
        } else {
            // White stands in for a texture that is missing or has no coordinates, so a modulate
            // passes the other argument through.
            s += "  vec4 " + t + " = vec4(1.0);\n";
        }
        // For modulate of texture with diffuse at stage 0 this writes cur.rgb = (t0.rgb *
        // vDiffuse.rgb). It leaves cur.a alone, so the alpha line below still reads the alpha of
        // the stage before.
        s += "  cur.rgb = " + Combine(colourOp, Arg(Field(st, 4, 3), stage, ".rgb"), Arg(Field(st, 7, 3), stage, ".rgb")) + ";\n";
        const auto alphaOp = Field(st, 10, 4);
        // A disabled alpha operation keeps the alpha so far.
        if (alphaOp != D3DTOP_DISABLE && alphaOp != 0)
            s += "  cur.a = " + Combine(alphaOp, Arg(Field(st, 14, 3), stage, ".a"), Arg(Field(st, 17, 3), stage, ".a")) + ";\n";
    }
    // Adding, subtracting and the 2x and 4x operations can leave 0..1; the alpha test and fog
    // below work on the clamped colour.
    s += "  cur = clamp(cur, 0.0, 1.0);\n";
    // Alpha is first rounded to a step of 1/255, the scale of the reference: 0.5 becomes 128/255.
    if (const auto func = Field(states, kAlphaFunc, 4))
        s += "  float a = floor(cur.a * 255.0 + 0.5) / 255.0;\n  float r = u[" + std::to_string(d3dUniformAlphaRef) +
             "].x;\n  if (!(" + Compare(func) + ")) discard;\n";
    s += d3dFogFragmentLine(fog, "cur");
    s += "  fragColour = cur;\n}\n";
    return s;
}

// Fills the array both shaders declare as u, so the caller must provide d3dUniformCount rows of
// four floats.
void d3dFillUniforms(const d3dDeviceCore& core, float (*u)[4])
{
    D3DMATRIX worldView, all;
    Multiply(core.world, core.view, worldView);
    Multiply(worldView, core.projection, all);
    std::memcpy(u[d3dUniformMatrix], all.m, sizeof all.m);
    std::memcpy(u[d3dUniformWorldView], worldView.m, sizeof worldView.m);
    // Stages 1 to 3 take four rows each, so stage 3 starts eight rows after d3dUniformTexture1.
    for (int stage = 1; stage < 4; ++stage)
        std::memcpy(u[d3dUniformTexture1 + 4 * (stage - 1)], core.textureMatrix[stage].m, sizeof worldView.m);
    // Just the upper 3 x 3 part is copied: normals turn with the world matrix but must not move
    // with it.
    for (int row = 0; row < 3; ++row) {
        std::memcpy(u[d3dUniformWorld + row], core.world.m[row], 3 * sizeof(float));
        u[d3dUniformWorld + row][3] = 0.0f;
    }
    const D3DVIEWPORT9& v = core.viewport;
    // The shaders divide by width and height, so an empty viewport counts as 1 x 1.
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
    // These states hold the bits of a float in a DWORD, so they are copied and not converted: 1.0
    // is stored as 0x3F800000, which a cast would turn into 1065353216. The scale factors A, B, C
    // land in x, y, z and the size in w.
    for (int i = 0; i < 4; ++i)
        std::memcpy(&u[d3dUniformPoint][i], &rs[i < 3 ? D3DRS_POINTSCALE_A + i : D3DRS_POINTSIZE], 4);
    Colour(rs[D3DRS_FOGCOLOR], u[d3dUniformFogColour]);
    std::memcpy(&u[d3dUniformFogRange][0], &rs[D3DRS_FOGSTART], 4);
    std::memcpy(&u[d3dUniformFogRange][1], &rs[D3DRS_FOGEND], 4);
    std::memcpy(&u[d3dUniformFogRange][2], &rs[D3DRS_FOGDENSITY], 4);
    u[d3dUniformFogRange][3] = 0.0f;
    // The third column of world-view: its dot product with a position is the view-space z the fog
    // uses.
    for (int row = 0; row < 4; ++row)
        u[d3dUniformFogDepth][row] = worldView.m[row][2];
    for (int i = 0; i < 4; ++i) {
        const D3DLIGHT9& light = core.lights[i];
        const D3DVECTOR& d = light.Direction;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Other light types, and directions of zero length, count as off; the length test also
        // guards the division below.
        const bool on = core.lightOn[i] && light.Type == D3DLIGHT_DIRECTIONAL && length > 0.0f;
        // Reverses and normalises the direction so that it points towards the light, as the
        // shader's dot product needs: (0, -2, 0) has scale -0.5 and becomes (0, 1, 0).
        const float scale = on ? -1.0f / length : 0.0f;
        const float direction[4] = {d.x * scale, d.y * scale, d.z * scale, on ? 1.0f : 0.0f};
        std::memcpy(u[d3dUniformLightDir + i], direction, sizeof direction);
        std::memcpy(u[d3dUniformLightColour + i], &light.Diffuse, sizeof light.Diffuse);
    }
}
