#include "platform/direct3d9/gl/ShaderPrograms.h"

#include "platform/direct3d9/Direct3D9.h"
#include "platform/direct3d9/gl/FixedFunction.h"

namespace {

// Inputs, registers and helpers shared by every vertex program. Registers: 0 - 2 light colours,
// 3 ambient, 4 - 7 the transposed world × view × projection, 11 the material colour, 12 - 14
// the negated light directions, 15 the fog's linear factor (x - depth × y), 16 on three rows a
// bone (or the reflection parameters, then 17 - 19 world × view, 20 - 22 the normals' turn to
// view space, 23 - 30 the headlight's mask and pattern matrices). A bone byte read as a colour
// holds the number of the bone's first register.
std::string Common()
{
    return std::string("#version 330 core\n"
    "layout(location = 0) in vec4 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aDiffuse;\n"
    "layout(location = 3) in vec2 aTex0;\n"
    "layout(location = 6) in vec4 aWeight;\n"
    "uniform vec4 c[256];\n"
    "uniform vec4 u[") + std::to_string(d3dUniformCount) + "];\n"
    "out vec4 vDiffuse;\nout vec2 vTex0;\nout vec2 vTex1;\nout vec3 vReflect;\nout float vSpecularAlpha;\n"
    "out vec4 vTex2;\nout vec4 vTex3;\nout float vFog;\nout float vFogDepth;\n"
    "int reg(float byteValue) { return int(byteValue * 255.0 + 0.5); }\n"
    "vec4 skin(int r, vec4 p) { return vec4(dot(p, c[r]), dot(p, c[r + 1]), dot(p, c[r + 2]), p.w); }\n"
    "vec3 turn(int r, vec3 n) { return vec3(dot(n, c[r].xyz), dot(n, c[r + 1].xyz), dot(n, c[r + 2].xyz)); }\n"
    "vec4 lit(vec3 n) {\n"
    "  vec4 col = c[3];\n"
    "  for (int i = 0; i < 3; ++i) col += max(dot(n, c[12 + i].xyz), 0.0) * c[i];\n"
    "  return vec4(col.rgb * c[11].rgb, c[11].a);\n"
    "}\n"
    // Direct3D clip space to OpenGL's: half a pixel over, rows top first. Answers Direct3D's.
    "vec4 place(vec4 p) {\n"
    "  vec4 k = vec4(dot(p, c[4]), dot(p, c[5]), dot(p, c[6]), dot(p, c[7]));\n"
    "  vec4 vp = u[" + std::to_string(d3dUniformViewport) + "];\n"
    "  gl_Position = vec4(k.x + k.w / vp.z, -k.y + k.w / vp.w, 2.0 * k.z - k.w, k.w);\n"
    "  return k;\n"
    "}\n";
}

// The reflection programs' view-space position v (w = 1 from register 16), reflection vector and
// fog depth; `f` is left for the program's fresnel term.
const char* kReflection =
    "  vec4 k = place(p);\n  vDiffuse = lit(aNormal);\n"
    "  vec4 v = vec4(dot(p, c[17]), dot(p, c[18]), dot(p, c[19]), c[16].x);\n"
    "  vec3 e = normalize(v.xyz);\n"
    "  vec3 n = turn(20, aNormal);\n"
    "  vReflect = e - 2.0 * dot(e, n) * n;\n"
    "  float fogDepth = abs(v.z);\n";

} // namespace

std::string d3dProgramVertexSource(std::uint32_t program, d3dFog fog)
{
    std::string s = Common();
    s += "void main() {\n  vec4 p = vec4(aPos.xyz, 1.0);\n  vTex0 = aTex0;\n  vTex1 = vec2(0.0);\n"
         "  vReflect = vec3(0.0);\n  vSpecularAlpha = 0.0;\n  vTex2 = vec4(0.0);\n  vTex3 = vec4(0.0);\n";
    // The skinned programs fog by the clip-space w, the reflection ones by the view-space depth.
    switch (program) {
    case d3dProgramUnlitSkinned:
        s += "  vec4 k = place(skin(reg(aDiffuse.x), p));\n  vDiffuse = c[8];\n  float fogDepth = abs(k.w);\n";
        break;
    case d3dProgramLitSkinned:
        s += "  int b = reg(aDiffuse.x);\n  vec4 k = place(skin(b, p));\n  vDiffuse = lit(turn(b, aNormal));\n"
             "  float fogDepth = abs(k.w);\n";
        break;
    case d3dProgramLitSkinned3:
        s += "  int bx = reg(aDiffuse.x), by = reg(aDiffuse.y), bz = reg(aDiffuse.z);\n"
             "  float w1 = aWeight.x, w2 = aWeight.y;\n"
             "  vec4 k = place(skin(bx, p) * w1 + skin(by, p) * w2 + skin(bz, p) * (1.0 - w1 - w2));\n"
             "  vDiffuse = lit(turn(bx, aNormal));\n  float fogDepth = abs(k.w);\n";
        break;
    case d3dProgramFresnelHeadlights:
        // The fresnel outputs (the term unscaled) plus the mask's and the pattern's coordinates
        // from the view-space position through registers 23 - 26 and 27 - 30.
        s += kReflection;
        s += "  float f = c[16].x - n.z;\n"
             "  vSpecularAlpha = clamp(f * f, c[16].w, c[16].z);\n"
             "  vTex2 = vec4(dot(v, c[23]), dot(v, c[24]), c[16].x, dot(v, c[26]));\n"
             "  vTex3 = vec4(dot(v, c[27]), dot(v, c[28]), c[16].x, dot(v, c[30]));\n";
        break;
    default:   // cubemap fresnel
        s += kReflection;
        s += "  float f = (c[16].x - n.z) * c[16].y;\n"
             "  vSpecularAlpha = clamp(f * f, c[16].w, c[16].z);\n";
        break;
    }
    return s + d3dFogVertexLines(fog, "fogDepth", "c[15].x - fogDepth * c[15].y") + "}\n";
}

namespace {

std::string PixelHeader(const std::string& inputs)
{
    return "#version 330 core\n" + inputs + d3dFogFragmentInputs() + "uniform vec4 u[" +
           std::to_string(d3dUniformCount) + "];\n"
           "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\nuniform sampler2D uTex2;\nuniform sampler2D uTex3;\n"
           "uniform samplerCube uCube1;\n"
           "out vec4 fragColour;\n"
           "void main() {\n";
}

std::string BaseTexture(bool baseBound)
{
    return std::string("  vec4 t0 = ") + (baseBound ? "texture(uTex0, vTex0)" : "vec4(1.0)") + ";\n";
}

// The headlight's light F = pattern x mask.a + mask: stage 2's mask at `mask`.xy, stage 3's
// pattern at `pattern`.xy divided by its `divisor` component (none behind the lamp).
std::string Light(const std::string& mask, const std::string& pattern, const std::string& divisor)
{
    const std::string w = pattern + "." + divisor;
    return "  vec4 mask = texture(uTex2, " + mask + ".xy);\n"
           "  vec4 pattern = " + w + " > 0.0 ? texture(uTex3, " + pattern + ".xy / " + w + ") : vec4(0.0);\n"
           "  vec4 light = pattern * mask.a + mask;\n";
}

std::string Finish(d3dFog fog) { return d3dFogFragmentLine(fog, "colour") + "  fragColour = colour;\n}\n"; }

// The projected-mask programs over the fixed-function vertex stage: the mask and the pattern at
// the camera-space position through the texture matrices of stages 2 and 3 (the pattern's
// projective one divided by its third coordinate), and the program's base lit by 4 F.
std::string ProjectedSource(std::uint32_t program, bool baseBound, d3dFog fog)
{
    const auto matrix = [](int slot) {
        const std::string r = std::to_string(slot);
        return "mat4(u[" + r + "], u[" + r + " + 1], u[" + r + " + 2], u[" + r + " + 3]) * vView";
    };
    std::string s = PixelHeader("in vec4 vDiffuse;\nin vec2 vTex0;\nin vec2 vTex1;\nin vec4 vView;\n") +
                    "  vec4 m = " + matrix(d3dUniformTexture2) + ";\n"
                    "  vec4 q = " + matrix(d3dUniformTexture3) + ";\n" +
                    Light("m", "q", "z") + BaseTexture(baseBound);
    switch (program) {
    case d3dProgramProjectedMaskWindows:
        s += "  vec4 base = vec4(t0.a * (vDiffuse.rgb * t0.rgb) + (1.0 - t0.a) * texture(uTex1, vTex1).rgb, vDiffuse.a);\n";
        break;
    case d3dProgramProjectedMaskDetail:
        s += "  vec4 d = " + matrix(d3dUniformTexture1) + ";\n  vec4 base = vDiffuse * t0 * texture(uTex1, d.xy);\n";
        break;
    default:
        s += "  vec4 base = vDiffuse * t0;\n";
        break;
    }
    return s + "  vec4 colour = clamp(vec4(base.rgb * light.rgb * 4.0, base.a), 0.0, 1.0);\n" + Finish(fog);
}

// The car bodies' program after the headlight vertex program: the reflected base (the base
// texture lit by the vertex colour plus stage 1's cube map weighted by the fresnel term) lit by
// 4 F, the mask at coordinate 2, the pattern at coordinate 3 divided by its fourth component; the
// alpha is the base texture's.
std::string CarSource(bool baseBound, d3dFog fog)
{
    return PixelHeader("in vec4 vDiffuse;\nin vec2 vTex0;\nin vec3 vReflect;\nin float vSpecularAlpha;\n"
                       "in vec4 vTex2;\nin vec4 vTex3;\n") +
           Light("vTex2", "vTex3", "w") + BaseTexture(baseBound) +
           "  vec3 base = clamp(vDiffuse.rgb * t0.rgb + vSpecularAlpha * texture(uCube1, vReflect).rgb, 0.0, 1.0);\n"
           "  vec4 colour = clamp(vec4(base * light.rgb * 4.0, t0.a), 0.0, 1.0);\n" +
           Finish(fog);
}

} // namespace

std::string d3dProgramPixelSource(std::uint32_t program, bool baseBound, d3dFog fog)
{
    if (program == d3dProgramProjectedMaskCar)
        return CarSource(baseBound, fog);
    if (program >= d3dProgramProjectedMask)
        return ProjectedSource(program, baseBound, fog);
    // Fresnel: the base texture lit by the vertex colour plus the reflection weighted by the
    // fresnel term; the alpha is the lit base's.
    return PixelHeader("in vec4 vDiffuse;\nin vec2 vTex0;\nin vec3 vReflect;\nin float vSpecularAlpha;\n") +
           "  vec4 base = vDiffuse" + (baseBound ? " * texture(uTex0, vTex0)" : "") + ";\n"
           "  vec4 colour = clamp(vec4(base.rgb + vSpecularAlpha * texture(uCube1, vReflect).rgb, base.a), 0.0, 1.0);\n" +
           Finish(fog);
}
